/*
 * Runs one competition attempt, from scene load to leaving for the lobby. The page half holds
 * widgets and forwards clicks through callbacks that the controller fills in Initialize. OnOpen
 * starts the scene load and the editor together, OnLoaded then wires the map, and a start click or
 * the last tutorial window opens the run record. Editor messages come back through
 * OnWebViewMessageReceived, and completed tasks come back from the map through OnTaskComplete. The
 * flags isPosting, isRunOpen and isRunEnding keep requests from overlapping and let one run end
 * once. Coroutines check their self reference after each wait before touching members.
 */
#include "competition/play/VoltiadSimulation.h"

#include <exception>
#include <optional>
#include <utility>

#include "app/cloud/AnalyticsManager.h"
#include "app/common/Constants.h"
#include "app/common/Enum.h"
#include "app/framework/UIManager.h"
#include "app/network/NetworkManager.h"
#include "app/popups/PopupCommon.h"
#include "app/resources/ResourceManager.h"
#include "app/ui/palette/KIVOColor.h"
#include "app/util/BindClick.h"
#include "app/util/UtilMethod.h"
#include "app/webview/WebViewManager.h"
#include "board/run/SimulationBase.h"
#include "competition/hub/VoltiadMatchCard.h"
#include "device/upload/CompiledSketch.h"
#include "platform/core/device/Screen.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/tasks/Combinators.h"
#include "platform/core/tasks/Waits.h"
#include "platform/core/text/Unicode.h"
#include "platform/device/i18n/Localization.h"
#include "platform/net/UrlEncoding.h"

namespace Voltiad {
namespace {

using KIVO::FRAME_KEY;
using KIVO::TOAST_CODE;
using KIVO::UIManager;
using KIVO::UtilMethod;
using KIVO::WebViewManager;
using LOADING_TYPE = KIVO::Enum::LOADING_TYPE;

// SimulateAsync looks for this text in the sketch's URL; a match means the sketch is fetched but
// not released.
constexpr const char* MISSION_PREVIEW = "mission-preview";

std::string Localized(const char* key) { return UtilMethod::GetLocalizedText(key); }

// Null entries are skipped, so a window list with unassigned slots still switches the rest.
void SetAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown) {
  for (const auto& object : objects)
    if (object) object->SetActive(shown);
}

// A missing key gives an empty string, so callers cannot tell an absent argument from an empty
// one.
std::string ArgOfMessage(const engine::web::Message& message, const char* key) {
  auto found = message.Args.find(key);
  return found == message.Args.end() ? "" : found->second;
}


}  // namespace

// ---- page ----

void Page_VoltiadSimulation::Initialize() {
  KIVO::BindClick(btn_back.Get(), this, &Page_VoltiadSimulation::OnClickBack);
  KIVO::BindClick(btn_stop.Get(), this, &Page_VoltiadSimulation::OnClickStop);
  KIVO::BindClick(btn_help.Get(), this, &Page_VoltiadSimulation::OnClickHelp);
  KIVO::BindClick(btn_matchStart.Get(), this, &Page_VoltiadSimulation::OnClickMatchStart);
  KIVO::BindClick(btn_tutorialDone_001.Get(), this, &Page_VoltiadSimulation::OnClickTutorialDone1);
  KIVO::BindClick(btn_tutorialDone_002.Get(), this, &Page_VoltiadSimulation::OnClickTutorialDone2);
  KIVO::BindClick(btn_tutorialDone_003.Get(), this, &Page_VoltiadSimulation::OnClickTutorialDone3);
  if (toggle_simulation) {
    engine::Ref<Page_VoltiadSimulation> self(this);
    // One listener covers both tabs: true means the simulation tab was chosen, false the coding
    // tab. OnClickSimulationToggle is read when the event fires, so the controller may assign it
    // after this runs.
    toggle_simulation->onValueChanged.AddListener([self](bool value) {
      if (self && self->OnClickSimulationToggle) self->OnClickSimulationToggle(value);
    });
  }
}

// Takes a localization key, not finished text. An empty key clears the title without a lookup.
void Page_VoltiadSimulation::SetTitle(const std::string& key) {
  if (txt_title) txt_title->text = key.empty() ? "" : UtilMethod::GetLocalizedText(key);
}

void Page_VoltiadSimulation::SetStopButton(bool interactable) {
  if (btn_stop) btn_stop->SetInteractable(interactable);
}

void Page_VoltiadSimulation::SetStartWindow(bool shown) {
  if (gmo_startWindow) gmo_startWindow->SetActive(shown);
}

// Selects a tab from code. A change to toggle_simulation that raises onValueChanged comes back to
// the controller as OnClickSimulationToggle, so state that handler reads must be set before this
// call.
void Page_VoltiadSimulation::NotifyToggle(bool coding) {
  engine::Toggle* chosen = coding ? toggle_coding.Get() : toggle_simulation.Get();
  if (toggleGroup && chosen) toggleGroup->NotifyToggleOn(chosen);
  if (toggle_coding) toggle_coding->SetIsOn(coding);
  if (toggle_simulation) toggle_simulation->SetIsOn(!coding);
}

// The flag has the opposite sense to the one in NotifyToggle: true here highlights simulation,
// true there selects coding.
void Page_VoltiadSimulation::SetToggleColor(bool simulation) {
  if (img_simulation) img_simulation->color = simulation ? KIVO::KIVOColor::primary_500() : KIVO::KIVOColor::primary_100();
  if (img_coding) img_coding->color = simulation ? KIVO::KIVOColor::primary_100() : KIVO::KIVOColor::primary_500();
}

void Page_VoltiadSimulation::SetMissionListWidth(float size) {
  if (!tr_missionList) return;
  const float outside = static_cast<float>(engine::Screen::width()) - engine::Screen::safeArea().width;
  tr_missionList->sizeDelta.x = size - outside;
}

// The shared tutorial background is switched on even when shown is false. Hiding window 1 after
// window 2 has opened therefore leaves the background in place; hiding window 3 is what turns it
// off.
void Page_VoltiadSimulation::SetTutorialWindow1(bool shown) {
  if (tr_tutorialUpperTabBackground) tr_tutorialUpperTabBackground->gameObject()->SetActive(true);
  SetAll(gmo_tutorialWindow_001, shown);
}

// While the window is shown, the help button moves from the upper tab onto the tutorial
// background, which becomes the last sibling and so is drawn over the others. Hiding the window
// returns the button to the tab.
void Page_VoltiadSimulation::SetTutorialWindow2(bool shown) {
  if (btn_help && tr_tutorialUpperTabBackground && tr_upperTab)
    btn_help->transform()->SetParent(shown ? tr_tutorialUpperTabBackground.Get() : tr_upperTab.Get(), false);
  if (tr_tutorialUpperTabBackground) tr_tutorialUpperTabBackground->SetAsLastSibling();
  SetAll(gmo_tutorialWindow_002, shown);
}

// Does with the tab toggles what window 2 does with the help button. Hiding it also ends the
// overlay: the toggles must go back to the upper tab before the background is deactivated, or they
// would vanish with it.
void Page_VoltiadSimulation::SetTutorialWindow3(bool shown) {
  if (toggleGroup && tr_tutorialUpperTabBackground && tr_upperTab) {
    if (shown) {
      toggleGroup->transform()->SetParent(tr_tutorialUpperTabBackground.Get(), false);
      tr_tutorialUpperTabBackground->SetAsLastSibling();
    } else {
      toggleGroup->transform()->SetParent(tr_upperTab.Get(), false);
      tr_tutorialUpperTabBackground->gameObject()->SetActive(false);
    }
  }
  SetAll(gmo_tutorialWindow_003, shown);
}

// The strings are the names the visitor receives, independent of the C++ identifiers, so renaming
// a member alone does not change them. The click callbacks are left out because the controller
// assigns them at run time.
void Page_VoltiadSimulation::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("btn_back", btn_back);
  v.Field("btn_stop", btn_stop);
  v.Field("btn_help", btn_help);
  v.Field("btn_matchStart", btn_matchStart);
  v.Field("btn_tutorialDone_001", btn_tutorialDone_001);
  v.Field("btn_tutorialDone_002", btn_tutorialDone_002);
  v.Field("btn_tutorialDone_003", btn_tutorialDone_003);
  v.Field("txt_title", txt_title);
  v.Field("webViewContainer", webViewContainer);
  v.Field("tr_missionList", tr_missionList);
  v.Field("tr_tutorialUpperTabBackground", tr_tutorialUpperTabBackground);
  v.Field("tr_upperTab", tr_upperTab);
  v.Field("toggle_coding", toggle_coding);
  v.Field("toggle_simulation", toggle_simulation);
  v.Field("toggleGroup", toggleGroup);
  v.Field("gmo_startWindow", gmo_startWindow);
  v.Field("gmo_tutorialWindow_001", gmo_tutorialWindow_001);
  v.Field("gmo_tutorialWindow_002", gmo_tutorialWindow_002);
  v.Field("gmo_tutorialWindow_003", gmo_tutorialWindow_003);
  v.Field("img_coding", img_coding);
  v.Field("img_simulation", img_simulation);
}

// ---- controller ----

void Controller_VoltiadSimulation::Fields(engine::FieldVisitor& v) {
  // Run state such as isRunOpen and progress is not visited; it starts from the header's defaults
  // and is filled by OnOpen and the handlers.
  v.Field("tr_taskGroup", tr_taskGroup);
  v.Field("timer", timer);
  v.Field("codeUploader", codeUploader);
}

// Needs SetFrame to have stored a page of the right type first; otherwise it returns and no button
// gets a handler.
void Controller_VoltiadSimulation::Initialize() {
  Page_VoltiadSimulation* page = page_.Get();
  if (!page) return;
  engine::Ref<Controller_VoltiadSimulation> self(this);
  // Wraps a plain method so that a click arriving after the controller is gone does nothing.
  auto call = [self](void (Controller_VoltiadSimulation::*action)()) {
    return [self, action] {
      if (self) (self.Get()->*action)();
    };
  };
  // The same wrapper for coroutine handlers. Forget drops the task, so the click does not wait for
  // the request and the handler must guard against repeated clicks itself.
  auto start = [self](engine::Task<> (Controller_VoltiadSimulation::*action)()) {
    return [self, action] {
      if (self) (self.Get()->*action)().Forget();
    };
  };
  page->OnClickBack = call(&Controller_VoltiadSimulation::OnClickBack);
  page->OnClickStop = call(&Controller_VoltiadSimulation::OnClickStop);
  page->OnClickHelp = call(&Controller_VoltiadSimulation::OnClickHelp);
  page->OnClickMatchStart = start(&Controller_VoltiadSimulation::OnClickMatchStart);
  page->OnClickTutorialDone1 = call(&Controller_VoltiadSimulation::OnClickTutorialDone1);
  page->OnClickTutorialDone2 = call(&Controller_VoltiadSimulation::OnClickTutorialDone2);
  page->OnClickTutorialDone3 = start(&Controller_VoltiadSimulation::OnClickTutorialDone3);
  page->OnClickSimulationToggle = [self](bool value) {
    if (self) self->OnClickSimulationToggle(value);
  };
}

// Arguments are read by position: match data, task group, random number store, survey flag,
// progress. A missing or mistyped one falls back to a default, so the order must match the code
// that opens this page.
void Controller_VoltiadSimulation::OnOpen(const engine::Args& objects) {
  matchData = ArgOf<VoltiadMatchData>(objects, 0).value_or(VoltiadMatchData{});
  taskGroup = ArgOf<std::shared_ptr<Common::VoltiadTaskGroup>>(objects, 1).value_or(nullptr);
  std::shared_ptr<VoltiadRandomNumberByLevel> store =
      objects.Get<std::shared_ptr<VoltiadRandomNumberByLevel>>(2).value_or(nullptr);
  showSurvey = objects.Get<bool>(3).value_or(false);
  progress = ArgOf<VoltiadMatchProgress>(objects, 4).value_or(VoltiadMatchProgress{});
  if (matchData.type == Common::TYPE_TRAINING) KIVO::AnalyticsManager::Instance()->SendEventLog(VIEWED_TRAINING_EVENT);
  // From here the drawn map number counts as used.
  if (store) store->Save();
  LoadSceneAsync().Forget();
  // Zero when no task group was passed. The record is opened and later patched with this same id;
  // both happen after a user action, so setting it after the load has started is early enough.
  missionId = taskGroup ? taskGroup->taskGroupId : 0;
}

// Zero in titleListener_ means nothing is registered, which is the case when the page closes
// before OnLoaded. Resetting it keeps a second close from removing the listener twice.
void Controller_VoltiadSimulation::OnClose() {
  if (titleListener_) engine::Localization::onLanguageChanged.RemoveListener(titleListener_);
  titleListener_ = 0;
  WebViewManager::Instance()->DestroyWebView();
}

// The language code is read when the web view is created. A later language change updates the page
// title through the listener in OnLoaded but does not rebuild this URL.
std::string Controller_VoltiadSimulation::GetRemoteURL() {
  KIVO::NetworkManager* network = KIVO::NetworkManager::Instance();
  const std::string base = network->Urls ? network->Urls->blockEditorUrl() : "";
  return engine::net::JoinUrl(base, "?lang=") + engine::Localization::currentLanguageCode() + "&competition=fc1";
}

// Returns a localization key despite its name; the page's SetTitle does the lookup. Passing it
// translated text would look up the wrong thing.
std::string Controller_VoltiadSimulation::GetLocalizedTitle(const std::string& type) { return MatchTitleKey(type); }

engine::Task<> Controller_VoltiadSimulation::LoadSceneAsync() {
  engine::Ref<Controller_VoltiadSimulation> self(this);
  // The condition has a side effect: each check calls OpenWebView, which creates the editor if
  // there is none and otherwise renews the message handler and shows it. It ends when the editor's
  // "meditor" message sets isWebviewReady, or when the controller is gone, so the loading screen
  // is not held by a closed page.
  engine::Task<> editorReady = engine::WaitUntil([self] {
    if (!self) return true;
    self->OpenWebView();
    return self->isWebviewReady;
  });
  // The scene loads alongside the editor rather than after it. OnLoaded needs both, since it looks
  // up scene objects by name and hides the editor.
  engine::Task<> scene = KIVO::ResourceManager::Instance()->LoadSceneAsync(SCENE, nullptr);
  std::vector<engine::Task<>> both{std::move(editorReady), std::move(scene)};
  UIManager::Instance()->OpenLoading(engine::WhenAll(std::move(both)), [self] {
    if (self) self->OnLoaded();
  }, nullptr);
  co_return;
}

// Both lookups go by object name, so renaming either object in the scene breaks the link. A
// missing map controller makes InitGame log an error and stop, while a missing task controller
// only leaves out the cards.
void Controller_VoltiadSimulation::OnLoaded() {
  Page_VoltiadSimulation* page = page_.Get();
  if (!page) return;
  if (engine::GameObject* object = engine::GameObject::Find("VoltiadMapController"))
    mapController = object->GetComponent<Common::VoltiadMapController>();
  if (engine::GameObject* object = engine::GameObject::Find("VoltiadTaskController"))
    taskController = object->GetComponent<Common::VoltiadTaskController>();
  page->SetTitle(GetLocalizedTitle(matchData.type));
  engine::Ref<Controller_VoltiadSimulation> self(this);
  // The title is set as plain text, so it must be set again when the language changes. The id is
  // kept for OnClose.
  titleListener_ = engine::Localization::onLanguageChanged.AddListener([self] {
    if (self && self->page_) self->page_->SetTitle(GetLocalizedTitle(self->matchData.type));
  });
  page->SetStartWindow(true);
  // The checks in LoadSceneAsync left the editor visible; it is hidden while the start window is
  // up.
  WebViewManager::Instance()->HideWebView();
  // InitTaskCards receives only the parent transform, so the group has to be on the task
  // controller before InitGame calls it.
  if (taskController) taskController->taskGroup = taskGroup;
  InitGame();
}

// Safe to call repeatedly, as LoadSceneAsync does. The manager is shared, so an existing view gets
// this controller's message handler in place of the one it had, while the close handler is added
// only when the view is created.
void Controller_VoltiadSimulation::OpenWebView() {
  WebViewManager* manager = WebViewManager::Instance();
  engine::Ref<Controller_VoltiadSimulation> self(this);
  auto onMessage = [self](engine::web::WebView* view, const engine::web::Message& message) {
    if (self) self->OnWebViewMessageReceived(view, message);
  };
  if (manager->IsWebViewNull()) {
    Page_VoltiadSimulation* page = page_.Get();
    manager->OpenWebView(GetRemoteURL(), page ? page->webViewContainer.Get() : nullptr, onMessage);
    // With the controller gone the view may close by itself; otherwise OnShouldClose decides.
    manager->AddOnShouldClose([self](engine::web::WebView* view) { return self ? self->OnShouldClose(view) : true; });
  } else {
    manager->SetOnMessageReceived(onMessage);
  }
  manager->ShowWebView();
}

// Handlers are attached before InitMap, so an event raised from then on has a receiver. The map's
// width is read after InitMap, so the list uses whatever that call has set.
void Controller_VoltiadSimulation::InitGame() {
  Page_VoltiadSimulation* page = page_.Get();
  Common::VoltiadMapController* map = mapController.Get();
  if (!page || !map) {
    engine::Log::Error("The competition scene has no map controller: no map");
    return;
  }
  if (taskController) taskController->InitTaskCards(tr_taskGroup.Get());
  engine::Ref<Common::VoltiadMapController> mapRef(map);
  engine::Ref<Page_VoltiadSimulation> pageRef(page);
  // Leaving the map puts the robot back and disables the stop button. The run record and the clock
  // are untouched, so the attempt goes on.
  map->OnMapOut = [mapRef, pageRef] {
    if (!mapRef) return;
    mapRef->Respawn(true);
    if (pageRef) pageRef->SetStopButton(false);
  };
  engine::Ref<Controller_VoltiadSimulation> self(this);
  map->OnTaskComplete = [self](int id) {
    if (self) self->OnTaskComplete(id);
  };
  map->InitMap();
  page->SetMissionListWidth(map->mapWidthSize);
}

void Controller_VoltiadSimulation::ShowNetworkUnstable() {
  UtilMethod::ShowToast(Localized(NETWORK_UNSTABLE), TOAST_CODE::WARNING);
}

// Callers must have checked model_ and set isPosting: the model is used here without a check, and
// nothing in here stops a second post. The match start asks for a warning on errors, the tutorial
// does not.
engine::Task<bool> Controller_VoltiadSimulation::OpenRunRecord(bool warnOnError) {
  engine::Ref<Controller_VoltiadSimulation> self(this);
  engine::Ref<Model_VoltiadSimulation> model = model_;
  bool opened = false;
  try {
    engine::Task<bool> posting = model->PostMatchRecord(matchData.matchId, missionId);
    opened = co_await posting;
  } catch (const std::exception& e) {
    engine::Log::Exception(e, "The run record was not opened");
    if (self && warnOnError) ShowNetworkUnstable();
    co_return false;
  }
  if (!self) co_return false;
  if (!opened) {
    ShowNetworkUnstable();
    co_return false;
  }
  // From this point SetTaskCardComplete accepts cards. It is set only after the server has agreed,
  // so tasks completed earlier do not count.
  isRunOpen = true;
  if (timer) timer->SetTimerOn();
  co_return true;
}

engine::Task<> Controller_VoltiadSimulation::OnClickMatchStart() {
  engine::Ref<Controller_VoltiadSimulation> self(this);
  engine::Ref<Model_VoltiadSimulation> model = model_;
  // isPosting covers the time spent waiting, when a second click could post again. The other two
  // flags rule out a new record while a run is open or after one has ended.
  if (isPosting || !model || isRunOpen || isRunEnding) co_return;
  isPosting = true;
  engine::Task<bool> checking = model->CheckMatchRecordNull(matchData.matchId);
  const bool noRecord = co_await checking;
  if (!self || !model) co_return;
  const bool training = matchData.type == Common::TYPE_TRAINING;
  // For training, the missing record decides; for other matches, the attempt count does. A
  // training match with a record skips the tutorial even at 0 attempts, while another match type
  // shows it at 0 attempts and skips it at 2.
  if ((training && noRecord) || (!training && progress.attempts == 0)) {
    if (Page_VoltiadSimulation* page = page_.Get()) {
      page->SetStartWindow(false);
      page->SetTutorialWindow1(true);
    }
    // Must be cleared here, because OnClickTutorialDone3 opens the record later and returns early
    // while isPosting is set.
    isPosting = false;
    co_return;
  }
  engine::Task<bool> opening = OpenRunRecord(true);
  const bool opened = co_await opening;
  if (!self) co_return;
  isPosting = false;
  // On failure the start window stays, so the player can press start again.
  if (Page_VoltiadSimulation* page = page_.Get(); page && opened) page->SetStartWindow(false);
}

// The next window opens before this one closes; the background they share stays active throughout.
void Controller_VoltiadSimulation::OnClickTutorialDone1() {
  Page_VoltiadSimulation* page = page_.Get();
  if (!page) return;
  page->SetTutorialWindow2(true);
  page->SetTutorialWindow1(false);
}

// Moves the highlight from the help button to the tab toggles, then opens the help page over
// window 3. The first argument turns on the help page's tutorial overlay, the second tells it
// whether Back should show the editor.
void Controller_VoltiadSimulation::OnClickTutorialDone2() {
  Page_VoltiadSimulation* page = page_.Get();
  if (!page) return;
  page->SetTutorialWindow3(true);
  page->SetTutorialWindow2(false);
  UIManager::Instance()->OpenPopupAsync(FRAME_KEY::PAGE_VOLTIAD_SIMULATION_HELP, {true, page->IsCoding()}).Forget();
}

// The tutorial path's counterpart of OnClickMatchStart. If the record does not open, window 3
// stays up and its button can be pressed again.
engine::Task<> Controller_VoltiadSimulation::OnClickTutorialDone3() {
  engine::Ref<Controller_VoltiadSimulation> self(this);
  if (isPosting || !model_ || isRunOpen || isRunEnding) co_return;
  isPosting = true;
  engine::Task<bool> opening = OpenRunRecord(false);
  const bool opened = co_await opening;
  if (!self) co_return;
  isPosting = false;
  if (!opened) co_return;
  if (Page_VoltiadSimulation* page = page_.Get()) {
    page->SetTutorialWindow3(false);
    // False here and true in the next call both mean coding, as the two flags have opposite
    // senses.
    page->SetToggleColor(false);
    page->NotifyToggle(true);
  }
  WebViewManager::Instance()->ShowWebView();
}

// isSimulate holds the tab last applied, so a repeated notification for the same tab changes
// nothing. Going to coding resets the robot, stops it and brings the editor back.
void Controller_VoltiadSimulation::OnClickSimulationToggle(bool simulation) {
  if (simulation == isSimulate) return;
  if (!simulation) {
    if (Common::VoltiadMapController* map = mapController.Get()) {
      map->SpawnModel(true);
      map->StopBot();
    }
    OpenWebView();
  } else if (isSimulating) {
    isSimulating = false;
  } else {
    WebViewManager::Instance()->HideWebView();
  }
  if (Page_VoltiadSimulation* page = page_.Get()) page->SetToggleColor(simulation);
  isSimulate = simulation;
}

// Routes by message path: board names go to the uploader, "simulate" starts a sketch on the
// virtual board, and "meditor" reports editor state. Other paths are only logged.
void Controller_VoltiadSimulation::OnWebViewMessageReceived(engine::web::WebView*, const engine::web::Message& message) {
  const std::string& path = message.Path;
  if (path == "arduino" || path == "esp8266" || path == "esp32") {
    if (codeUploader) codeUploader->OnWebMessage(message);
    else engine::Log::Error("The play screen has no uploader");
  } else if (path == "simulate") {
    // Set before NotifyToggle below, because the toggle handler reads it to tell this switch from
    // a tap on the tab.
    isSimulating = true;
    WebViewManager::Instance()->HideWebView();
    if (Page_VoltiadSimulation* page = page_.Get()) {
      page->SetStopButton(true);
      page->NotifyToggle(false);
    }
    if (Common::VoltiadMapController* map = mapController.Get()) map->SetZinInitialValue();
    SimulateAsync(ArgOfMessage(message, "code")).Forget();
  } else if (path == "meditor") {
    // Ends the wait in LoadSceneAsync. Nothing in this controller clears the flag again.
    if (ArgOfMessage(message, "target") == "loading") isWebviewReady = true;
  } else {
    engine::Log::Info("no message path" + gameObject()->name);
  }
}

// The name is taken by value because the coroutine outlives the message it came from; a reference
// could dangle after the first wait.
engine::Task<> Controller_VoltiadSimulation::SimulateAsync(std::string fileName) {
  engine::Ref<Controller_VoltiadSimulation> self(this);
  // The name becomes one path segment of the fetch and the body of the release.
  if (!KIVO::CodeUploader::IsPlainFileName(fileName)) {
    // The refused name can hold unexpected characters, so it is escaped before it goes into the
    // log.
    engine::Log::Error("Refused a sketch name that is not a plain file name: \"" +
                       engine::net::EscapePathSegment(fileName) + "\"");
    co_return;
  }
  const std::string url = KIVO::CompiledSketch::UrlOf(fileName);
  engine::Task<std::optional<std::string>> fetching = KIVO::CompiledSketch::Fetch(url, FETCH_TIMEOUT_SECONDS);
  std::optional<std::string> code = co_await fetching;
  if (!self) co_return;
  if (!code) UtilMethod::ShowToast(Localized("message_load_failed"), TOAST_CODE::ERROR);
  // The release also follows a failed fetch, so it does not depend on code having arrived. The
  // sketch text is already held in code, which lets the release finish before the run starts. If
  // the page goes away during either wait, the sketch is not run.
  if (url.find(MISSION_PREVIEW) == std::string::npos) {
    engine::Task<> releasing = KIVO::CompiledSketch::Release(fileName);
    co_await releasing;
    if (!self) co_return;
  }
  if (code) StartSimulation::SimulationBase::Run(engine::text::ToUtf16(*code)).Forget();
}

// Stops the robot but not the attempt: the clock keeps running and the record stays open, so the
// player can change the sketch and simulate again.
void Controller_VoltiadSimulation::OnClickStop() {
  if (Common::VoltiadMapController* map = mapController.Get()) {
    map->StopBot();
    map->SpawnModel(true);
  }
  if (Page_VoltiadSimulation* page = page_.Get()) page->SetStopButton(false);
}

void Controller_VoltiadSimulation::OnTaskComplete(int id) {
  // The id -1 stands for no card; it only puts the robot back and never reaches the card check.
  if (id == -1) {
    if (Common::VoltiadMapController* map = mapController.Get()) map->Respawn(true);
    return;
  }
  SetTaskCardComplete(id).Forget();
}

engine::Task<> Controller_VoltiadSimulation::SetTaskCardComplete(int id) {
  engine::Ref<Controller_VoltiadSimulation> self(this);
  Common::VoltiadMapController* map = mapController.Get();
  // Only a run with an open record judges cards.
  if (!map || !isRunOpen || isRunEnding) co_return;
  // Any other answer means the run goes on, so the coroutine ends here and the record stays open.
  if (map->AcceptTask(id, isAllFinished) != Common::TaskAcceptance::RunEnded) co_return;
  // Both flags change before the first wait, so another task completed while the record is being
  // patched stops at the guard above. isRunEnding is not cleared afterwards, which also blocks a
  // new start on this page.
  isRunEnding = true;
  isRunOpen = false;
  try {
    // The clock is stopped before it is read, and the one value goes to both the popup and the
    // record. Without a timer it is 0.
    if (timer) timer->SetTimerOff();
    const float seconds = timer ? timer->TimeRemaining() : 0.0f;
    KIVO::Popups::Action ranking = [self] {
      if (self) self->OpenRankingBoard();
    };
    // Both popup buttons go through the survey when showSurvey is set, with the real action passed
    // on as what follows the submission. Without a survey the action runs at once.
    KIVO::Popups::Action leave = [self] {
      if (!self) return;
      if (self->showSurvey) self->OpenSurvey([self] {
          if (self) self->Leave();
        });
      else self->Leave();
    };
    KIVO::Popups::Action rankingAction = [self, ranking] {
      if (!self) return;
      if (self->showSurvey) self->OpenSurvey(ranking);
      else ranking();
    };
    engine::Args args{seconds, matchData, rankingAction, leave, Localized("button_complete")};
    engine::Ref<Model_VoltiadSimulation> model = model_;
    // Thrown into the catch below, so a missing model is logged and gives the same warning as a
    // failed request.
    if (!model) throw std::runtime_error("no model");
    engine::Task<> patching = model->PatchMatchRecord(matchData.matchId, missionId, seconds);
    co_await patching;
    if (!self) co_return;
    const bool stored = model && model->patchSucceeded;
    UIManager::Instance()->OpenPopupAsync(FRAME_KEY::POPUP_TWO_BTN_TIMER_RECORD, args).Forget();
    // The popup alone would suggest a stored time.
    if (!stored) ShowNetworkUnstable();
    // Makes OnClickBack leave without asking. After an exception it stays false, so Back still
    // asks for confirmation.
    isAllFinished = true;
  } catch (const std::exception& e) {
    engine::Log::Exception(e, "The run did not end");
    if (self) ShowNetworkUnstable();
  }
}

// Open popups, including the result popup this is called from, are closed before the page changes.
void Controller_VoltiadSimulation::OpenRankingBoard() {
  UIManager::Instance()->CloseAllPopups();
  UIManager::Instance()
      ->OpenPageWithLoadingAsync(LOADING_TYPE::TEK, FRAME_KEY::PAGE_VOLTIAD_RANKING_BOARD, {matchData})
      .Forget();
}

// Only hands afterSubmit to the popup; nothing here calls it.
void Controller_VoltiadSimulation::OpenSurvey(std::function<void()> afterSubmit) {
  UIManager::Instance()
      ->OpenPopupAsync(FRAME_KEY::POPUP_SURVEY, {Common::Common::surveyId, Localized("text_fc1_survey_title"),
                                                 std::move(afterSubmit)})
      .Forget();
}

// The shared exit for Back and the result popup. The lobby load is started but not awaited, so the
// frame closes without waiting for the scene.
void Controller_VoltiadSimulation::Leave() {
  KIVO::ResourceManager::Instance()->LoadSceneAsync(LOBBY_SCENE, nullptr).Forget();
  UIManager::Instance()->CloseAllPopups();
  UIManager::Instance()->CloseFrame(true);
  WebViewManager::Instance()->DestroyWebView();
}

// The editor is hidden and the simulation tab selected before the question appears, so after
// Cancel the tab matches what is on screen. Once the run has finished there is nothing to lose,
// and the page is left at once.
void Controller_VoltiadSimulation::OnClickBack() {
  WebViewManager::Instance()->HideWebView();
  if (Page_VoltiadSimulation* page = page_.Get()) page->NotifyToggle(false);
  if (isAllFinished) {
    Leave();
    return;
  }
  engine::Ref<Controller_VoltiadSimulation> self(this);
  KIVO::Popups::Action cancel = [] { UIManager::Instance()->CloseFrame(false); };
  KIVO::Popups::Action leave = [self] {
    if (self) self->Leave();
  };
  UIManager::Instance()
      ->OpenPopupAsync(FRAME_KEY::POPUP_TWO_BTN_DEFAULT,
                       {Localized("text_really_going_out"), Localized("text_leave_no_history"), Localized("button_cancel"),
                        Localized("text_exit"), cancel, leave, KIVO::Enum::POPUP_NILOTEK_IMAGE_TYPE::SUPRISED_TEK})
      .Forget();
}

// Hiding the editor does not change the toggle, so IsCoding still tells the help page whether Back
// must show the editor again. The first argument is false: no tutorial overlay.
void Controller_VoltiadSimulation::OnClickHelp() {
  WebViewManager::Instance()->HideWebView();
  Page_VoltiadSimulation* page = page_.Get();
  UIManager::Instance()
      ->OpenPopupAsync(FRAME_KEY::PAGE_VOLTIAD_SIMULATION_HELP, {false, page && page->IsCoding()})
      .Forget();
}

// Destroys the view through the manager and refuses the view's own closing, so it is not closed
// twice. The next OpenWebView then finds no view and creates a new one.
bool Controller_VoltiadSimulation::OnShouldClose(engine::web::WebView*) {
  WebViewManager::Instance()->DestroyWebView();
  return false;
}

}  // namespace Voltiad
