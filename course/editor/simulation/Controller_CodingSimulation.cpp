/*
 * Runs a page that pairs a web block editor with a simulated board. Opening it places the board,
 * gathers its touch modules and input panels and loads the editor in the web view, whose messages
 * then drive the page. A "simulate" message hides the editor, fetches the compiled sketch by name,
 * releases it and runs it on the board. Going back pauses the run and shows the editor again,
 * while closing destroys the board. The page or its board can disappear during the fetch, so both
 * are checked again before anything runs.
 */
#include "course/editor/simulation/Controller_CodingSimulation.h"

#include <exception>
#include <optional>
#include <utility>

#include "app/cloud/AnalyticsManager.h"
#include "app/common/Constants.h"
#include "app/framework/FrameKey.h"
#include "app/framework/UIManager.h"
#include "app/network/NetworkManager.h"
#include "app/user/UserManager.h"
#include "app/webview/WebViewManager.h"
#include "board/core/Arduino.h"
#include "board/inputs/setup/InputModuleSetup.h"
#include "board/run/SimulationBase.h"
#include "course/editor/EditorMessages.h"
#include "device/upload/CompiledSketch.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/text/Unicode.h"
#include "platform/device/i18n/Localization.h"
#include "platform/net/UrlEncoding.h"

namespace LearningCourse {
namespace {

using engine::net::JoinUrl;

using KIVO::WebViewManager;
using StartSimulation::SimulationBase;

// Gives an empty base while the network manager holds no URL list, so callers need no null test of
// their own.
std::string BlockEditorBase() {
  KIVO::NetworkManager* network = KIVO::NetworkManager::Instance();
  return network->Urls ? network->Urls->blockEditorUrl() : std::string();
}

// The mission id travels under the name projectId, and practiceId is left out when there is none.
// Mission 12 with practice 3 begins "isStep=true&projectId=12&practiceId=3&userId=". The user id
// and language are text and go through Query; the numbers need no such step.
std::string EditorQuery(int missionId, std::optional<int> practiceId) {
  using EditorMessages::Query;
  std::string query = "isStep=true&projectId=" + std::to_string(missionId);
  if (practiceId) query += "&practiceId=" + std::to_string(*practiceId);
  return query + "&userId=" + Query(KIVO::UserManager::Instance()->CurrentUser().uid) +
         "&lang=" + Query(engine::Localization::currentLanguageCode());
}


}  // namespace

// The practice id comes first and the mission id second. Both are int, so swapped arguments would
// still compile and open the wrong exercise.
std::string Model_CodingSimulation::GetRemoteURL(int practiceId, int missionId) const {
  return JoinUrl(BlockEditorBase(), "?" + EditorQuery(missionId, practiceId));
}

std::string Model_CodingSimulation::GetRemoteURL(int missionId) const {
  return JoinUrl(BlockEditorBase(), "?" + EditorQuery(missionId, std::nullopt));
}

// A frame of another type leaves page_ empty, which the later uses allow for by testing it first.
void Controller_CodingSimulation::SetFrame(KIVO::Frame* frame) {
  page_ = engine::Ref<Page_CodingSimulation>(dynamic_cast<Page_CodingSimulation*>(frame));
}

void Controller_CodingSimulation::SetModel(KIVO::Model* model) {
  model_ = engine::Ref<Model_CodingSimulation>(dynamic_cast<Model_CodingSimulation*>(model));
}

void Controller_CodingSimulation::Initialize() {
  // Has to come before messages_ is built, since the message handler is given this uploader.
  codeUploader = engine::Ref<KIVO::CodeUploader>(GetComponent<KIVO::CodeUploader>());
  messages_ = KIVO::EditorPageMessages(gameObject(), codeUploader.Get());
  engine::Ref<Controller_CodingSimulation> self(this);
  if (Page_CodingSimulation* page = page_.Get()) {
    page->OnClickBack = [self] {
      if (self) self->OnClickBack();
    };
    page->OnClickSerialMonitor = [self] {
      if (self) self->OnClickSerialMonitor();
    };
  }
  interstitialAd = std::make_unique<KIVO::AdMobInterstitial>(std::make_shared<KIVO::RevealAnswer>());
  interstitialAd->LoadInterstitialAd();
}

// The arguments are read by position, so callers must keep this order. An absent id becomes 0, an
// absent device list empty and an absent exploring flag false, so the page still opens; an absent
// board is reported by InitializeModeling.
void Controller_CodingSimulation::OnOpen(const engine::Args& objects) {
  simulationObject = engine::Ref<engine::GameObject>(ObjectArgOf<engine::GameObject>(objects, 0));
  codingMissionId = ArgOf<int>(objects, 1).value_or(0);
  stepId = ArgOf<int>(objects, 2).value_or(0);
  initTransform = engine::Ref<engine::Transform>(ObjectArgOf<engine::Transform>(objects, 3));
  inputDevices = ArgOf<std::vector<INPUT_DEVICE>>(objects, 4).value_or(std::vector<INPUT_DEVICE>{});
  isExploring = ArgOf<bool>(objects, 5).value_or(false);
  practiceId = ArgOf<int>(objects, 6).value_or(0);

  InitializeModeling();
  bool hasSerialMonitor = false;
  for (INPUT_DEVICE device : inputDevices) hasSerialMonitor = hasSerialMonitor || device == INPUT_DEVICE::SERIAL_MONITOR;
  if (Page_CodingSimulation* page = page_.Get()) page->ShowSerialMonitorButton(hasSerialMonitor);
  // Comes last because the URL is built from the mission id, practice id and exploring flag read
  // above.
  OpenWebView();
}

// Failures are logged and not passed on, so OnOpen continues and the editor opens even without a
// usable board. HasBoard then keeps a sketch from being run on it.
void Controller_CodingSimulation::InitializeModeling() {
  try {
    engine::GameObject* board = simulationObject.Get();
    if (!board) {
      engine::Log::Error("The coding simulation page was opened without a board");
      return;
    }
    // Without a starting pose the board stays where it is.
    if (engine::Transform* pose = initTransform.Get()) {
      board->transform()->SetPosition(pose->position());
      board->transform()->SetRotation(pose->rotation());
      board->transform()->SetLocalScale(pose->localScale());
    }
    auto* arduino = board->GetComponentInChildren<Simulation::Arduino>(true);
    touchedInputModules.clear();
    for (Common::TouchedInputModule* touched : board->GetComponentsInChildren<Common::TouchedInputModule>(true))
      touchedInputModules.emplace_back(touched);
    if (!arduino) {
      engine::Log::Error("The board \"" + board->name + "\" carries no Simulation.Arduino");
      return;
    }
    // The panels are collected before the loop below, because each touch module is handed the list
    // as it stands at that moment.
    for (auto& panel : Simulation::InitializeInputModules(arduino, transform())) inputSourceContainers.push_back(panel);
    for (auto& touched : touchedInputModules) {
      if (!touched) continue;
      touched->SetCanTouch(true);
      touched->SetInputSourceContainers(inputSourceContainers);
    }
    SimulationBase::InitArduino(arduino);
  } catch (const std::exception& e) {
    engine::Log::Exception(e, "The board was not set up");
  }
}

// A local default model stands in when none was set. An exploring page uses the overload without a
// practice, so its practice id is not sent even if one was passed in.
std::string Controller_CodingSimulation::RemoteUrl() const {
  Model_CodingSimulation model;
  const Model_CodingSimulation* urls = model_ ? model_.Get() : &model;
  return isExploring ? urls->GetRemoteURL(codingMissionId) : urls->GetRemoteURL(practiceId, codingMissionId);
}

void Controller_CodingSimulation::OpenWebView() {
  Page_CodingSimulation* page = page_.Get();
  EditorMessages::OpenOrAttachWebView(engine::Ref<Controller_CodingSimulation>(this), RemoteUrl(),
                                      page ? page->GetWebViewRect() : nullptr);
  SendEvent(CODE_EDITOR_EVENT);
}

void Controller_CodingSimulation::SendEvent(const char* name) const {
  KIVO::AnalyticsManager::Instance()->SendEventLog(name, {KIVO::AnalyticsManager::Parameter("stepId", stepId),
                                                          KIVO::AnalyticsManager::Parameter("missionId", codingMissionId)});
}

// Paths the page handles itself are tested first and the rest go to messages_, so a path added to
// this chain no longer reaches that handler.
void Controller_CodingSimulation::OnWebViewMessageReceived(engine::web::WebView*, const engine::web::Message& message) {
  const std::string& path = message.Path;
  WebViewManager* manager = WebViewManager::Instance();
  if (path == "simulate") {
    // Checked before the editor is hidden, as hiding it without a board would leave the learner
    // with nothing to work on.
    if (HasBoard()) {
      manager->HideWebView();
      if (Page_CodingSimulation* page = page_.Get()) page->ShowSimulationUi();
    } else {
      // A page opened over this one destroyed the board: the editor stays, and nothing will run.
      engine::Log::Error("\"simulate\" without a board: the coding simulation page's board is gone");
      ReturnToCodingView();
    }
    // Also started without a board: the sketch is then still fetched and released, and
    // SimulateAsync stops before running it.
    SimulateAsync(EditorMessages::ArgOf(message, "code")).Forget();
    SendEvent(SIMULATION_EVENT);
  } else if (path == "meditor") {
    if (EditorMessages::ArgOf(message, "target") == "serialMonitor") KIVO::EditorPageMessages::OpenSerialMonitor();
  } else if (path == "close") {
    EditorMessages::CloseWithRefresh();
  } else if (path == "go") {
    EditorMessages::OpenLink(message);
  } else if (path == "signin") {
    EditorMessages::SignIn(message);
  } else if (path == "frame") {
    KIVO::UIManager::Instance()
        ->OpenPageAsync(KIVO::FRAME_KEY::PAGE_LEARNING_COURSE_DONE, {codingMissionId, practiceId, isExploring})
        .Forget();
    manager->HideWebView();
  } else {
    messages_.Handle(message);
  }
}

// The name is taken by value so that the coroutine owns it across its suspensions; a reference
// into the message could dangle by then.
engine::Task<> Controller_CodingSimulation::SimulateAsync(std::string fileName) {
  engine::Ref<Controller_CodingSimulation> self(this);
  // The name becomes one path segment of the fetch and the body of the release.
  if (!KIVO::CodeUploader::IsPlainFileName(fileName)) {
    engine::Log::Error("Refused a sketch name that is not a plain file name: \"" +
                       engine::net::EscapePathSegment(fileName) + "\"");
    co_return;
  }
  // The URL also decides what happens after the fetch: a sketch whose URL contains MISSION_PREVIEW
  // is not released.
  const std::string url = KIVO::CompiledSketch::UrlOf(fileName);
  // After the suspensions from here on the page may be closed or the board destroyed, so members
  // are reached only through self once it has been tested.
  std::optional<std::string> sketch = co_await KIVO::CompiledSketch::Fetch(url, fetchTimeoutSeconds);
  // Released also after a failed fetch, and whatever became of the page.
  if (url.find(MISSION_PREVIEW) == std::string::npos) co_await KIVO::CompiledSketch::Release(fileName);
  if (!sketch) co_return;
  if (!self) co_return engine::Log::Error("The sketch was fetched after its page closed: nothing runs");
  if (!self->HasBoard()) {
    engine::Log::Error("The sketch was fetched after the board was destroyed: nothing runs");
    // Only while this page shows: a page above it keeps the screen.
    if (KIVO::UIManager::Instance()->CurrentPage() == self->page_.Get()) self->ReturnToCodingView();
    co_return;
  }
  SimulationBase::Run(engine::text::ToUtf16(*sketch)).Forget();
}

// A living board is not enough: the arduino held by SimulationBase must sit on this page's board
// or below it. If another page has put its own board in place, running a sketch would drive that
// one instead.
bool Controller_CodingSimulation::HasBoard() const {
  engine::GameObject* board = simulationObject.Get();
  Simulation::Arduino* running = SimulationBase::arduino();
  return board && running && running->gameObject() && board->transform() &&
         (running->gameObject() == board || running->transform()->IsChildOf(board->transform()));
}

// Shared by the back button and the two cases where a simulation finds no board.
void Controller_CodingSimulation::ReturnToCodingView() {
  if (Page_CodingSimulation* page = page_.Get()) page->ShowCodingUi();
  WebViewManager::Instance()->ShowWebView();
}

void Controller_CodingSimulation::OnClickBack() {
  // Paused first, so the sketch does not run on behind the editor.
  SimulationBase::Pause();
  ReturnToCodingView();
}

void Controller_CodingSimulation::OnClickSerialMonitor() {
  for (const auto& panel : inputSourceContainers) {
    if (!panel) continue;
    for (const auto& source : panel->sources)
      if (source && source->CurrentInputDevice == INPUT_DEVICE::SERIAL_MONITOR) {
        panel->gameObject()->SetActive(true);
        // One serial monitor source is enough to show a panel. The break leaves only the inner
        // loop, so the remaining panels are still examined.
        break;
      }
  }
}

void Controller_CodingSimulation::OnClose() {
  // Paused before the board is destroyed, since the running sketch works on it.
  SimulationBase::Pause();
  if (engine::GameObject* board = simulationObject.Get()) engine::Object::Destroy(board);
  // Forgotten at once: the destruction itself waits for the end of the frame.
  simulationObject = {};
}

void Controller_CodingSimulation::OnDestroy() {
  // Nothing to destroy once the manager itself is gone (the scene is ending).
  if (WebViewManager::HasInstance()) WebViewManager::Instance()->DestroyWebView();
}

// Only the view goes, through the manager that holds it; nothing here closes the page.
bool Controller_CodingSimulation::OnShouldClose(engine::web::WebView*) {
  WebViewManager::Instance()->DestroyWebView();
  return false;
}

}  // namespace LearningCourse
