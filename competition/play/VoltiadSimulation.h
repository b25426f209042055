// The competition play screen PAGE_VOLTIAD_SIMULATION (56): the block editor in the shared web view
// (coding tab) and the task map with the robot, the mission list and the run clock (simulation tab).
// A start window (after a three-window tutorial on a first play) opens the run record and starts the
// clock; the editor's "simulate" message fetches the compiled sketch, releases it and runs it on the
// robot's board; the last card closes the record with the elapsed seconds and opens the result popup.
// Cards count only while a run record is open; the run ends once. Work that ends after the page was
// destroyed touches nothing. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/common/VoltiadMatchData.h"
#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "competition/api/CompetitionModels.h"
#include "competition/map/VoltiadControllers.h"
#include "competition/match/VoltiadRandomNumber.h"
#include "competition/widgets/VoltiadWidgets.h"
#include "device/upload/CodeUploader.h"
#include "platform/core/events/Event.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/widgets/Toggle.h"
#include "platform/web/WebView.h"

namespace Voltiad {

class Page_VoltiadSimulation : public KIVO::Frame {
 public:
  engine::Ref<::DesignSystem::CustomButton> btn_back, btn_stop, btn_help, btn_matchStart, btn_tutorialDone_001,
      btn_tutorialDone_002, btn_tutorialDone_003;
  engine::Ref<KIVO::Typography> txt_title;
  engine::Ref<engine::RectTransform> webViewContainer, tr_missionList;
  engine::Ref<engine::Transform> tr_tutorialUpperTabBackground, tr_upperTab;
  engine::Ref<engine::Toggle> toggle_coding, toggle_simulation;
  engine::Ref<engine::ToggleGroup> toggleGroup;
  engine::Ref<engine::GameObject> gmo_startWindow;
  std::vector<engine::Ref<engine::GameObject>> gmo_tutorialWindow_001, gmo_tutorialWindow_002, gmo_tutorialWindow_003;
  engine::Ref<engine::Image> img_coding, img_simulation;

  std::function<void()> OnClickBack, OnClickStop, OnClickHelp, OnClickMatchStart, OnClickTutorialDone1,
      OnClickTutorialDone2, OnClickTutorialDone3;
  std::function<void(bool)> OnClickSimulationToggle;

  void Initialize() override;
  bool IsCoding() const { return toggle_coding && toggle_coding->isOn(); }
  void SetTitle(const std::string& key);
  void SetStopButton(bool interactable);
  void SetStartWindow(bool shown);
  void NotifyToggle(bool coding);
  void SetToggleColor(bool simulation);
  // The list's width becomes size less the part of the screen outside the safe area.
  void SetMissionListWidth(float size);
  void SetTutorialWindow1(bool shown);
  void SetTutorialWindow2(bool shown);
  void SetTutorialWindow3(bool shown);
  void Fields(engine::FieldVisitor& v) override;
};

class Controller_VoltiadSimulation : public KIVO::Controller, public engine::Serializable {
 public:
  static constexpr const char* SCENE = "Scenes/Voltiad";
  static constexpr const char* LOBBY_SCENE = "Scenes/Lobby";
  static constexpr const char* VIEWED_TRAINING_EVENT = "viewed_practiceMatchMap";
  static constexpr const char* NETWORK_UNSTABLE = "message_signIn_network_unstable";
  static constexpr double FETCH_TIMEOUT_SECONDS = 10;

  engine::Ref<engine::Transform> tr_taskGroup;
  engine::Ref<VoltiadTimer> timer;
  engine::Ref<KIVO::CodeUploader> codeUploader;

  bool isSimulate = true;
  bool isSimulating = false;
  bool isAllFinished = false;
  bool showSurvey = false;
  bool isWebviewReady = false;
  int missionId = 0;
  VoltiadMatchData matchData;
  std::shared_ptr<Common::VoltiadTaskGroup> taskGroup;
  engine::Ref<Common::VoltiadMapController> mapController;
  engine::Ref<Common::VoltiadTaskController> taskController;
  VoltiadMatchProgress progress;
  bool isRunOpen = false;  // a record was opened and the run has not ended: cards count
  bool isRunEnding = false;  // the end of run has begun (once per page)
  bool isPosting = false;    // the start or window 3 request runs

  Page_VoltiadSimulation* page_VoltiadSimulation() const { return page_.Get(); }
  Model_VoltiadSimulation* model_VoltiadSimulation() const { return model_.Get(); }
  KIVO::Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(KIVO::Frame* frame) override { page_ = dynamic_cast<Page_VoltiadSimulation*>(frame); }
  KIVO::Model* GetModel() const override { return model_.Get(); }
  void SetModel(KIVO::Model* model) override { model_ = dynamic_cast<Model_VoltiadSimulation*>(model); }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;

  // "{blockEditorUrl}/?lang={code}&competition=fc1".
  static std::string GetRemoteURL();
  static std::string GetLocalizedTitle(const std::string& type);
  engine::Task<> LoadSceneAsync();
  void OpenWebView();
  void InitGame();

  engine::Task<> OnClickMatchStart();
  void OnClickTutorialDone1();
  void OnClickTutorialDone2();
  engine::Task<> OnClickTutorialDone3();
  void OnClickSimulationToggle(bool simulation);
  void OnWebViewMessageReceived(engine::web::WebView* view, const engine::web::Message& message);
  engine::Task<> SimulateAsync(std::string fileName);
  void OnClickStop();
  void OnTaskComplete(int id);
  engine::Task<> SetTaskCardComplete(int id);
  void OnClickBack();
  void OnClickHelp();
  bool OnShouldClose(engine::web::WebView* view);
  void Leave();

  void Fields(engine::FieldVisitor& v) override;

 private:
  void OnLoaded();
  // Opens the run record and starts the clock; a refusal shows the warning (an error only when
  // warnOnError). Whether it opened.
  engine::Task<bool> OpenRunRecord(bool warnOnError);
  void OpenRankingBoard();
  void OpenSurvey(std::function<void()> afterSubmit);
  void ShowNetworkUnstable();

  engine::Ref<Page_VoltiadSimulation> page_;
  engine::Ref<Model_VoltiadSimulation> model_;
  engine::ListenerId titleListener_ = 0;
};

}  // namespace Voltiad
