// The controller of the lobby. Opened behind a loading overlay with [completion action?]: it fetches
// the user (a guest is set up locally), hands that fetch to the overlay, then loads the lobby scene,
// reports a failed fetch with a toast, runs the opener's completion action and sets the analytics user.
// The daily notice opens 0.3 s after the open. Each time the page's object becomes active the asset
// cache is emptied and the lobby music starts. Features with downloadable content check their asset
// label first. The back key asks whether to quit (once: a second press finds the question open). The lobby does not reload when it is uncovered.
#pragma once

#include <functional>
#include <string>

#include "app/framework/Controller.h"
#include "app/screens/lobby/Model_LobbyStart.h"
#include "app/screens/lobby/Page_LobbyStart.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"

namespace KIVO {

class Controller_LobbyStart : public Controller {
 public:
  static constexpr const char* LOBBY_SCENE_ADDRESS = "Scenes/Lobby";
  static constexpr const char* NOT_SHOW_DATE_KEY = "notShowDate";
  static constexpr const char* SELECTED_COURSE_KEY = "SelectedCourseId";
  static constexpr float NOTICE_DELAY_SECONDS = 0.3f;

  std::function<void()> completeTask;

  Page_LobbyStart* page_LobbyStart() const { return dynamic_cast<Page_LobbyStart*>(GetFrame()); }
  Model_LobbyStart* model_lobbyStart() const { return dynamic_cast<Model_LobbyStart*>(GetModel()); }

  void OnEnable() override;
  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnRefresh() override {}

  // Runs the continuation at once when the label is on the device, else offers its download. A failing
  // size query is logged, then onSizeUnknown (if any) runs.
  static engine::Task<> CheckResourceDownload(std::string label, std::function<void()> continuation,
                                              std::function<void()> onSizeUnknown = {});

  void OnClickIntegratedMenu();
  void OnClickExploring();
  void OnClickProject();
  void OnClickCodingGame();
  void OnClickLearning();
  void OnClickRallo();
  void OnClickLearningCourse();
  void OnClickVoltiad();
  void OnClickFreeCircuitAssemble();
  void OnClickAndroidBackButton();

 private:
  engine::Task<> OpenExitAlert();
  // Whether the exit alert of an earlier back key is opening or still on screen.
  bool IsExitAlertShown() const;
  bool exitAlertOpening_ = false;
  engine::Ref<Frame> exitAlert_;

  void FetchTask();
  engine::Task<> CompleteFetch();
  void OpenNotice();
  void OpenSignInPrompt();
};

}  // namespace KIVO
