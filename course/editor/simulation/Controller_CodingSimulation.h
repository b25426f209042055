// The coding simulation controller: opened only by the coding mission page with its board, it sets the
// board up beside the page (pose, input panels, touched modules, the run loop's board), hosts the web
// block editor and answers its messages: "simulate" fetches the sketch the editor generated from the
// compiled-file server, releases it on the compile service and runs it on the board; uploads and
// "serial" go through the editor page messages; "frame" opens the mission done page above. Opening a
// page over this one runs OnClose, which destroys the board: the mission page builds a new one when it
// is refreshed, and a later "simulate" here runs nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ads/AdMob.h"
#include "board/core/BoardEnum.h"
#include "app/framework/Controller.h"
#include "app/framework/Model.h"
#include "board/inputs/sources/InputSource.h"
#include "course/editor/simulation/Page_CodingSimulation.h"
#include "course/mission/taps/TouchedInputModule.h"
#include "device/upload/CodeUploader.h"
#include "device/upload/EditorPageMessages.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Transform.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Fields.h"
#include "platform/web/WebView.h"

namespace LearningCourse {

class Model_CodingSimulation : public KIVO::Model {
 public:
  void Initialize() override {}
  // The practice form: "{blockEditorUrl}/?isStep=true&projectId={mission}&practiceId={practice}&userId={uid}&lang={code}".
  std::string GetRemoteURL(int practiceId, int missionId) const;
  // The exploring form, without practiceId.
  std::string GetRemoteURL(int missionId) const;
};

class Controller_CodingSimulation : public KIVO::Controller, public engine::Serializable {
 public:
  using INPUT_DEVICE = KIVO::Enum::INPUT_DEVICE;

  static constexpr const char* CODE_EDITOR_EVENT = "viewed_learningCodeEditor";
  static constexpr const char* SIMULATION_EVENT = "viewed_learningSimulation";
  // A sketch whose URL holds this is a preview: it is not released.
  static constexpr const char* MISSION_PREVIEW = "mission-preview";
  // The sketch fetch ends after this, like the app's other requests.
  static constexpr double FETCH_TIMEOUT_SECONDS = 10;

  // A setting: the limit of the sketch fetch.
  double fetchTimeoutSeconds = FETCH_TIMEOUT_SECONDS;

  engine::Ref<KIVO::CodeUploader> codeUploader;
  int stepId = 0;
  int codingMissionId = 0;
  int practiceId = 0;
  bool isExploring = false;
  engine::Ref<engine::GameObject> simulationObject;
  engine::Ref<engine::Transform> initTransform;
  std::vector<INPUT_DEVICE> inputDevices;
  std::vector<engine::Ref<InputSourceContainer>> inputSourceContainers;
  std::vector<engine::Ref<Common::TouchedInputModule>> touchedInputModules;
  std::unique_ptr<KIVO::AdMobInterstitial> interstitialAd;

  Page_CodingSimulation* page_CodingSimulation() const { return page_.Get(); }
  Model_CodingSimulation* model_CodingSimulation() const { return model_.Get(); }
  KIVO::Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model_.Get(); }
  void SetModel(KIVO::Model* model) override;

  void Initialize() override;
  // [board object, mission id, step id, start transform, input devices, isExploring, practice id].
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;
  void OnRefresh() override { OpenWebView(); }
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override { v.Field("fetchTimeoutSeconds", fetchTimeoutSeconds); }

  void InitializeModeling();
  void OpenWebView();
  void OnWebViewMessageReceived(engine::web::WebView* view, const engine::web::Message& message);
  // Fetch, release (unless a preview), then the run, not awaited; a name that is not one plain file
  // name fetches and releases nothing.
  engine::Task<> SimulateAsync(std::string fileName);
  void OnClickBack();
  void OnClickSerialMonitor();
  bool OnShouldClose(engine::web::WebView* view);

 private:
  std::string RemoteUrl() const;
  bool HasBoard() const;
  void ReturnToCodingView();
  void SendEvent(const char* name) const;

  engine::Ref<Page_CodingSimulation> page_;
  engine::Ref<Model_CodingSimulation> model_;
  KIVO::EditorPageMessages messages_;
};

}  // namespace LearningCourse
