/*
 * Runs the home page: it fetches the user's data when the page opens and sends each button on to
 * its screen. OnOpen stores the completion action, starts a timer for the notice and calls
 * FetchTask; after the loading display, CompleteFetch loads the lobby scene, reports a failed
 * fetch and runs the stored action. Several buttons pass through CheckResourceDownload, which goes
 * straight on or opens a download popup. Callbacks that need the controller hold a Ref and test it
 * before use, since they can outlast it.
 */
#include "app/screens/lobby/Controller_LobbyStart.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "app/audio/AudioManager.h"
#include "app/cloud/AnalyticsManager.h"
#include "app/common/LearningCourseEnum.h"
#include "app/framework/UIManager.h"
#include "app/popups/PopupCommon.h"
#include "app/resources/ResourceManager.h"
#include "app/user/UserManager.h"
#include "app/util/UtilMethod.h"
#include "platform/core/device/Application.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/text/Culture.h"
#include "platform/core/text/DateTime.h"
#include "platform/core/text/TextFormat.h"
#include "platform/device/prefs/Prefs.h"

namespace KIVO {
namespace {

using Popups::Action;
using Status = Enum::USER_DATA_REQUEST_STATUS;
using LearningCourse::Common::LearningCourseEnum;

UIManager& Screens() { return *UIManager::Instance(); }

// The stored date in the invariant ISO form, else in the culture's default date-and-time text (as
// earlier versions wrote it); nullopt for anything else.
std::optional<engine::DateTime> StoredDate(const std::string& text) {
  // ISO is tried first, so a text that both forms could read does not depend on the current
  // culture.
  if (auto iso = engine::DateTime::ParseIso(text)) return iso;
  return engine::Culture::Current().ParseDateTime(text);
}

}  // namespace

void Controller_LobbyStart::OnEnable() {
  ResourceManager::Instance()->ReleaseAllAssets();
  AudioManager::Instance()->ChangeBgm(AudioManager::BGM_TYPE::MAIN);
}

void Controller_LobbyStart::Initialize() {
  Page_LobbyStart* view = page_LobbyStart();
  if (!view) return;
  engine::Ref<Controller_LobbyStart> self(this);
  // Turns a member function into an Action that tests the controller at each call, so a button
  // pressed after the controller is gone does nothing.
  auto call = [self](void (Controller_LobbyStart::*handler)()) -> Action {
    return [self, handler] {
      if (self) (self.Get()->*handler)();
    };
  };
  view->OnClickIntegratedMenu = call(&Controller_LobbyStart::OnClickIntegratedMenu);
  view->OnClickExploring = call(&Controller_LobbyStart::OnClickExploring);
  view->OnClickProject = call(&Controller_LobbyStart::OnClickProject);
  view->OnClickCodingGame = call(&Controller_LobbyStart::OnClickCodingGame);
  view->OnClickLearning = call(&Controller_LobbyStart::OnClickLearning);
  view->OnClickRallo = call(&Controller_LobbyStart::OnClickRallo);
  view->OnClickLearningCourse = call(&Controller_LobbyStart::OnClickLearningCourse);
  view->OnClickVoltiad = call(&Controller_LobbyStart::OnClickVoltiad);
  view->OnClickFreeCircuitAssemble = call(&Controller_LobbyStart::OnClickFreeCircuitAssemble);
  view->OnClickAndroidBackButton = call(&Controller_LobbyStart::OnClickAndroidBackButton);
}

void Controller_LobbyStart::OnOpen(const engine::Args& objects) {
  // Replaced at every opening, so an action from an earlier one does not run again; without an
  // Action as first argument it is empty and CompleteFetch skips it. It must be set before
  // FetchTask starts the chain that runs it.
  completeTask = ArgOf<Action>(objects, 0).value_or(nullptr);
  AnalyticsManager::Instance()->SendEventLog("viewed_home");
  engine::Ref<Controller_LobbyStart> self(this);
  Invoke([self] {
    if (self) self->OpenNotice();
  }, NOTICE_DELAY_SECONDS);
  FetchTask();
}

void Controller_LobbyStart::FetchTask() {
  Model_LobbyStart* model = model_lobbyStart();
  if (!model) {
    engine::Log::Error("Controller_LobbyStart: the lobby has no model; its user data is not fetched");
    return;
  }
  engine::Ref<Controller_LobbyStart> self(this);
  engine::Task<> fetch = model->FetchUserData();
  Screens().OpenLoading(fetch, [self] {
    if (self) self->CompleteFetch().Forget();
  }, nullptr);
}

engine::Task<> Controller_LobbyStart::CompleteFetch() {
  engine::Ref<Controller_LobbyStart> self(this);
  engine::Task<> loading = ResourceManager::Instance()->LoadSceneAsync(LOBBY_SCENE_ADDRESS, nullptr);
  co_await loading;
  if (!self) co_return;
  Model_LobbyStart* model = self->model_lobbyStart();
  // A missing model counts as UNKOWN_ERROR and so gives the toast. Only this and UNAUTHORIZED do;
  // other statuses pass without a message.
  const Status status = model ? model->status : Status::UNKOWN_ERROR;
  if (status == Status::UNAUTHORIZED || status == Status::UNKOWN_ERROR)
    UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_fail_fetch_user_data") +
                              "(" + std::to_string(static_cast<int>(status)) + ")",
                          TOAST_CODE::ERROR);
  // Runs whatever the status, so a failed fetch still lets the opener go on.
  if (self->completeTask) engine::Guard(self->completeTask, "the lobby's completion action");
  AnalyticsManager::Instance()->SetUserId();
}

void Controller_LobbyStart::OpenNotice() {
  const std::string stored = engine::Prefs::GetString(NOT_SHOW_DATE_KEY, "");
  if (!stored.empty()) {
    std::optional<engine::DateTime> date = StoredDate(stored);
    // Only the calendar day counts: a date stored at 23:50 holds the notice back for ten minutes,
    // until midnight. An empty or unreadable text lets the notice show.
    if (date && date->date() == engine::DateTime::Today().date()) return;
    if (!date) engine::Log::Error("The stored \"notShowDate\" is not a date: \"" + stored + "\"; the notice is shown");
  }
  Screens().OpenPopupAsync(FRAME_KEY::POPUP_NOTICE, {}).Forget();
}

// The parameters are taken by value because callers drop the task with Forget and return while it
// waits; references to their temporaries would dangle. After the wait no member is used, so no Ref
// to the controller is needed.
engine::Task<> Controller_LobbyStart::CheckResourceDownload(std::string label, std::function<void()> continuation,
                                                            std::function<void()> onSizeUnknown) {
  int64_t bytes = 0;
  try {
    engine::Task<int64_t> sizing = ResourceManager::Instance()->GetDownloadSizeAsync(label);
    bytes = co_await sizing;
  } catch (const std::exception& e) {
    engine::Log::Error("The download size of the label \"" + label + "\" is unknown: " + e.what());
    // With the size unknown, neither the continuation nor the popup follows; the button handlers
    // here pass no onSizeUnknown of their own.
    if (onSizeUnknown) onSizeUnknown();
    co_return;
  }
  if (bytes <= 0) {
    if (continuation) continuation();
    co_return;
  }
  engine::Box next = continuation ? engine::Box(Action(continuation)) : engine::Box();
  Screens().OpenPopupAsync(FRAME_KEY::POPUP_ADDITIONAL_RESOURECS_DOWNLOAD, engine::Args{label, bytes, next}).Forget();
}

void Controller_LobbyStart::OnClickIntegratedMenu() {
  Screens().OpenPopupAsync(FRAME_KEY::POPUP_INTEGRATED_MENU, {}).Forget();
}

void Controller_LobbyStart::OnClickExploring() {
  CheckResourceDownload("KivoKit", [] {
    Screens().OpenPageWithLoadingAsync(Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_KIVO_KIT, {}).Forget();
  }).Forget();
}

void Controller_LobbyStart::OnClickProject() { Screens().OpenPageAsync(FRAME_KEY::PAGE_PROJECT, {}).Forget(); }

void Controller_LobbyStart::OnClickCodingGame() {
  Screens().OpenPageWithLoadingAsync(Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_CODING_GAME_WORLD, {}).Forget();
}

void Controller_LobbyStart::OnClickLearning() {
  // Tested before the download check, so an anonymous user is asked to sign in and not offered a
  // download.
  if (UserManager::Instance()->CurrentUser().IsAnonymous()) {
    OpenSignInPrompt();
    return;
  }
  CheckResourceDownload("Curriculum", [] {
    Screens().OpenPageAsync(FRAME_KEY::PAGE_LEARNING_MAIN, {}).Forget();
  }).Forget();
}

void Controller_LobbyStart::OnClickRallo() {
  Screens().OpenPageAsync(FRAME_KEY::PAGE_REMOTE_CONTROLLER, {}).Forget();
}

void Controller_LobbyStart::OnClickLearningCourse() {
  int id = engine::Prefs::GetInt(SELECTED_COURSE_KEY, 0);
  if (id < 0 || id > static_cast<int>(LearningCourseEnum::C_LANGUAGE)) {
    // A stored number that names no course: the course is chosen again.
    engine::Log::Warning("The stored \"SelectedCourseId\" " + std::to_string(id) + " names no course; it counts as 0");
    id = 0;
  }
  // The id is captured by value, since the continuation may run after this method has returned. 0
  // leads to the course selection; any other id has passed the range check above, so the cast
  // stays within the enum's range.
  CheckResourceDownload("LearningCourse", [id] {
    if (id == 0)
      Screens().OpenPageAsync(FRAME_KEY::PAGE_SELECT_COURSE, engine::Args{id}).Forget();
    else
      Screens()
          .OpenPageWithLoadingAsync(Enum::LOADING_TYPE::NILO, FRAME_KEY::PAGE_LEARNING_COURSE,
                                    engine::Args{static_cast<LearningCourseEnum>(id), nullptr})
          .Forget();
  }).Forget();
}

void Controller_LobbyStart::OnClickVoltiad() {
  CheckResourceDownload("Voltiad", [] {
    Screens().OpenPageWithLoadingAsync(Enum::LOADING_TYPE::NILO, FRAME_KEY::PAGE_VOLTIAD_MAIN, {}).Forget();
  }).Forget();
}

void Controller_LobbyStart::OnClickFreeCircuitAssemble() {
  CheckResourceDownload("FreeCircuitAssemble", [] {
    Screens().OpenPageWithLoadingAsync(Enum::LOADING_TYPE::NILO, FRAME_KEY::PAGE_FREE_CIRCUIT_ASSEMBLE, {}).Forget();
  }).Forget();
}

void Controller_LobbyStart::OpenSignInPrompt() {
  Action cancel = [] { Screens().CloseFrame(false); };
  Action toSignIn = [] { Screens().OpenPageAsync(FRAME_KEY::PAGE_APP_TITLE, {}).Forget(); };
  // The arguments go by position: title, message, the two labels, then the two actions in the same
  // order, cancel before sign-in. The popup in OpenExitAlert instead takes its actions before the
  // labels, with the confirming one first.
  Screens()
      .OpenPopupAsync(FRAME_KEY::POPUP_TWO_BTN_DEFAULT,
                      engine::Args{UtilMethod::GetLocalizedText("message_signInNeed"),
                                   UtilMethod::GetLocalizedText("message_signInRecommend"),
                                   UtilMethod::GetLocalizedText("button_cancel"),
                                   UtilMethod::GetLocalizedText("text_GoToSignIn"), cancel, toSignIn,
                                   Enum::POPUP_NILOTEK_IMAGE_TYPE::SUPRISED_TEK})
      .Forget();
}

void Controller_LobbyStart::OnClickAndroidBackButton() {
  if (IsExitAlertShown()) return;
  OpenExitAlert().Forget();
}

// Two stages count as shown: the opening, covered by the flag, and afterwards the alert's place on
// the popup stack. The Ref alone would not do, as a closed alert may still exist, and then the
// back button must be able to open a new one.
bool Controller_LobbyStart::IsExitAlertShown() const {
  if (exitAlertOpening_) return true;
  Frame* alert = exitAlert_.Get();
  if (!alert) return false;
  const std::vector<Frame*> popups = Screens().PopupStack();
  return std::find(popups.begin(), popups.end(), alert) != popups.end();
}

engine::Task<> Controller_LobbyStart::OpenExitAlert() {
  engine::Ref<Controller_LobbyStart> self(this);
  // Set before the await, so a second press of the back button during the opening is turned away.
  exitAlertOpening_ = true;
  Action quit = [] { engine::Application::Quit(); };
  try {
    engine::Task<> opening = Screens().OpenPopupAsync(
        FRAME_KEY::POPUP_ALERT_TWO_BUTTON,
        engine::Args{UtilMethod::GetLocalizedText("title_popup_AppExit"), UtilMethod::GetLocalizedText("message_popup_AppExit"),
                     quit, nullptr, UtilMethod::GetLocalizedText("button_ok"), UtilMethod::GetLocalizedText("button_cancel")});
    co_await opening;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("The exit alert did not open: ") + e.what());
  }
  if (!self) co_return;
  // Reached after a failed opening too, as the exception is caught above; otherwise the flag would
  // go on blocking the back button.
  self->exitAlertOpening_ = false;
  const std::vector<Frame*> popups = Screens().PopupStack();
  self->exitAlert_ = engine::Ref<Frame>(popups.empty() ? nullptr : popups.back());
}

}  // namespace KIVO
