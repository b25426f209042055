/*
 * Shows the signed-in user's profile, class and account settings, and carries out the actions
 * started there. Page_MyPage binds the screen's objects and turns taps into callback slots;
 * Controller_MyPage fills those slots, reads the user and class from UserManager and writes them
 * back to the page; Model_MyPage sends the deletion and the leave. UserManager is the shared
 * state: the page keeps no copy beyond its labels, so a change there shows after the next update
 * call. Deleting and leaving are coroutines that may outlive the page, so they check their
 * reference again after waiting. Deletion and sign-out both finish in EndSignIn.
 */
#include "accounts/mypage/MyPage.h"

#include <fmt/format.h>

#include "accounts/classroom/EnterClassCode.h"
#include "accounts/classroom/LeaveClass.h"
#include "accounts/title/SignInRoad.h"
#include "accounts/title/ViewActions.h"
#include "app/cloud/AnalyticsManager.h"
#include "app/framework/UIManager.h"
#include "app/network/AppConfig.h"
#include "app/network/api/KivoApiRequest.h"
#include "app/ui/palette/KIVOColor.h"
#include "app/user/UserManager.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "platform/cloud/Analytics.h"
#include "platform/core/device/Application.h"
#include "platform/core/log/Log.h"
#include "platform/device/i18n/Localization.h"

namespace KIVO {
namespace {

using Image = Enum::POPUP_NILOTEK_IMAGE_TYPE;

// An object the screen lacks leaves its reference empty, and the call then does nothing, so the
// view methods need no checks of their own.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}
void SetButtonActive(const engine::Ref<engine::Button>& button, bool active) {
  if (button) button->gameObject()->SetActive(active);
}

std::string Localized(const char* key) { return UtilMethod::GetLocalizedText(key); }

// POPUP_TWO_BTN_DEFAULT with localised texts; a null first action makes the first button close it.
void OpenTwoButtonPopup(const char* title, const char* message, const char* first, const char* second,
                        engine::Box firstAction, engine::Box::Action secondAction, Image picture) {
  // The receiver reads these arguments by position: four texts, the two actions, then the picture.
  // The first action is a plain Box because it may be null, while the second is always an action.
  UIManager::Instance()
      ->OpenPopupAsync(FRAME_KEY::POPUP_TWO_BTN_DEFAULT,
                       engine::Args{Localized(title), Localized(message), Localized(first), Localized(second),
                                    std::move(firstAction), std::move(secondAction), picture})
      .Forget();
}

// Every sign-in ends the same way: the title page alone, no class, no token.
void EndSignIn() {
  // The frames are closed before the title page is requested, so no account page or popup remains
  // beneath it. The opening is not awaited: the class and the token are cleared in this same call,
  // whether or not the page has finished opening.
  UIManager::Instance()->CloseAllFrames();
  UIManager::Instance()->OpenPageAsync(FRAME_KEY::PAGE_APP_TITLE, {}).Forget();
  UserManager::Instance()->CurrentClassRoom().Exit();
  UserManager::Instance()->SignOutUser();
}

}  // namespace

// ---- view ----

void Page_MyPage::Initialize() {
  engine::Transform* root = transform();
  using P = Page_MyPage;
  // The paths must match the object names in the screen letter for letter, including spellings
  // such as "defalutProfile" and "purcahseKit"; correcting one here alone would leave that button
  // unbound.
  Accounts::BindButton(this, "btn_back", btn_back, &P::OnClickBack);
  Accounts::BindButton(this, "gameObj_profile/btn_signOut", btn_signOut, &P::OnClickSignOut);
  Accounts::BindButton(this, "gameObj_profile/gameObj_defalutProfile/btn_changeNickname", btn_changeNickname,
                       &P::OnClickChangeNickname);
  Accounts::BindButton(this, "gameObj_profile/gameObj_defalutProfile/btn_linkAccount", btn_linkAccount,
                       &P::OnClickLinkAccount);
  Accounts::BindButton(this, "gameObj_profile/gameObj_anonymousProfile/btn_signIn", btn_signIn, &P::OnClickSignIn);
  Accounts::BindButton(this, "gameObj_profile/btn_purcahseKit", btn_purcahseKit, &P::OnClickPurchaseKit);
  Accounts::BindButton(this, "gameObj_myClass/gameObj_class/btn_exitClass", btn_exitClass, &P::OnClickExitClass);
  Accounts::BindButton(this, "gameObj_myClass/gameObj_noClass/btn_classCode", btn_classCode, &P::OnClickClassCode);
  Accounts::BindButton(this, "gameObj_account/btn_deleteAccount", btn_deleteAccount, &P::OnClickDeleteAccount);

  GameObjectExtension::LinkGameObject(root, "gameObj_profile", gameObj_profile);
  GameObjectExtension::LinkGameObject(root, "gameObj_myClass", gameObj_myClass);
  GameObjectExtension::LinkGameObject(root, "gameObj_account", gameObj_account);
  GameObjectExtension::LinkGameObject(root, "gameObj_profile/gameObj_defalutProfile", gameObj_defalutProfile);
  GameObjectExtension::LinkGameObject(root, "gameObj_profile/gameObj_anonymousProfile", gameObj_anonymousProfile);
  GameObjectExtension::LinkGameObject(root, "gameObj_profile/gameObj_defalutProfile/gameObj_userEmail", gameObj_userEmail);
  GameObjectExtension::LinkComponent(root, "gameObj_profile/gameObj_defalutProfile/text_userNickname", text_userNickname);
  GameObjectExtension::LinkComponent(root, "gameObj_profile/gameObj_defalutProfile/gameObj_userEmail/text_userEmail",
                                     text_userEmail);
  GameObjectExtension::LinkGameObject(root, "gameObj_profile/gameObj_defalutProfile/Icons/gameObj_googleIcon",
                                      gameObj_googleIcon);
  GameObjectExtension::LinkGameObject(root, "gameObj_profile/gameObj_defalutProfile/Icons/gameObj_appleIcon",
                                      gameObj_appleIcon);
  GameObjectExtension::LinkGameObject(root, "gameObj_profile/gameObj_defalutProfile/Icons/gameObj_microsoftIcon",
                                      gameObj_microsoftIcon);
  GameObjectExtension::LinkGameObject(root, "gameObj_profile/gameObj_defalutProfile/Icons/gameObj_emailIcon",
                                      gameObj_emailIcon);
  GameObjectExtension::LinkGameObject(root, "gameObj_profile/gameObj_kitCardKr", gameObj_kitCardKr);
  GameObjectExtension::LinkGameObject(root, "gameObj_profile/gameObj_kitCardEn", gameObj_kitCardEn);
  GameObjectExtension::LinkGameObject(root, "gameObj_myClass/gameObj_class", gameObj_class);
  GameObjectExtension::LinkGameObject(root, "gameObj_myClass/gameObj_noClass", gameObj_noClass);
  GameObjectExtension::LinkComponent(root, "gameObj_myClass/gameObj_class/text_className", text_className);
  GameObjectExtension::LinkComponent(root, "gameObj_myClass/gameObj_class/text_period", text_period);
  GameObjectExtension::LinkComponent(root, "gameObj_account/toggle_accountAgreement/img_checkMark", img_checkMark);

  engine::Ref<Page_MyPage> self(this);
  // Takes the slot as a pointer to member and looks it up at each change, not at binding time. The
  // controller may therefore fill or replace the slot after this method has run, and a change that
  // arrives while the slot is empty is ignored. The captured reference is tested first, in case
  // the page has gone.
  auto bindToggle = [&](const char* path, engine::Ref<engine::Toggle>& field, std::function<void(bool)> P::*slot) {
    GameObjectExtension::LinkComponent(root, path, field);
    if (field)
      field->onValueChanged.AddListener([self, slot](bool isOn) {
        if (self && (self.Get()->*slot)) (self.Get()->*slot)(isOn);
      });
  };
  bindToggle("Tabs/toggle_profile", toggle_profile, &P::OnClickProfile);
  bindToggle("Tabs/toggle_myClass", toggle_myClass, &P::OnClickMyClass);
  bindToggle("Tabs/toggle_account", toggle_account, &P::OnClickAccount);
  bindToggle("gameObj_account/toggle_accountAgreement", toggle_accountAgreement, &P::OnClickAccountAgreement);
}

void Page_MyPage::ShowDefaultProfile() {
  SetActive(gameObj_defalutProfile, true);
  SetActive(gameObj_anonymousProfile, false);
}
void Page_MyPage::ShowAnonymousProfile() {
  SetActive(gameObj_defalutProfile, false);
  SetActive(gameObj_anonymousProfile, true);
}
void Page_MyPage::HideSignOutButton() { SetButtonActive(btn_signOut, false); }
// Hides the whole account tab, and with it the way to the deletion panel, not the delete button
// inside it.
void Page_MyPage::SetAccountDelete(bool isShown) {
  if (toggle_account) toggle_account->gameObject()->SetActive(isShown);
}
// The link button and the e-mail text exclude each other; this method and ShowEmailText switch
// both, so that one of them is visible.
void Page_MyPage::ShowLinkAccountButton() {
  SetActive(gameObj_userEmail, false);
  SetButtonActive(btn_linkAccount, true);
}
void Page_MyPage::ShowEmailText() {
  SetActive(gameObj_userEmail, true);
  SetButtonActive(btn_linkAccount, false);
}
void Page_MyPage::SetActiveKitCard(bool isKorean) {
  SetActive(gameObj_kitCardKr, isKorean);
  SetActive(gameObj_kitCardEn, !isKorean);
}

// Fills the labels and picks one icon. The e-mail icon is the fallback for whatever is not Google,
// Apple or Microsoft, so ANONYMOUS shows it too and a provider added to the enum would do so until
// it gets its own line.
void Page_MyPage::SetProfile(const std::string& nickname, const std::string& email, Enum::AUTH_PROVIDER provider) {
  SetNickname(nickname);
  if (text_userEmail) text_userEmail->text = email;
  using A = Enum::AUTH_PROVIDER;
  SetActive(gameObj_googleIcon, provider == A::GOOGLE);
  SetActive(gameObj_appleIcon, provider == A::APPLE);
  SetActive(gameObj_microsoftIcon, provider == A::MICROSOFT);
  SetActive(gameObj_emailIcon, provider != A::GOOGLE && provider != A::APPLE && provider != A::MICROSOFT);
}

void Page_MyPage::SetNickname(const std::string& nickname) {
  if (text_userNickname) text_userNickname->text = nickname;
}
std::string Page_MyPage::Nickname() const { return text_userNickname ? text_userNickname->text : ""; }

// Writes both texts even when isShown is false. ShowNoClass is the variant that switches the
// groups and leaves the texts alone.
void Page_MyPage::SetClass(bool isShown, const std::string& title, const std::string& period) {
  SetActive(gameObj_class, isShown);
  SetActive(gameObj_noClass, !isShown);
  if (text_className) text_className->text = title;
  if (text_period) text_period->text = period;
}
void Page_MyPage::ShowNoClass() {
  SetActive(gameObj_class, false);
  SetActive(gameObj_noClass, true);
}

// A tab turned to state s shows its own panel as s and the two others as not s.
void Page_MyPage::ShowPanel(const engine::Ref<engine::GameObject>& panel, bool isShown) {
  // The comparison yields "own panel" equal to isShown. Profile turned on gives true for the
  // profile and false for the two others, so one panel is visible. Profile turned off gives false
  // for the profile and true for both others, so the off event by itself shows two panels. The on
  // event of the newly chosen tab then leaves just its own, which is why that event has to come
  // last.
  for (const engine::Ref<engine::GameObject>* each : {&gameObj_profile, &gameObj_myClass, &gameObj_account})
    SetActive(*each, (each->Get() == panel.Get()) == isShown);
}
void Page_MyPage::ShowProfilePanel(bool isShown) { ShowPanel(gameObj_profile, isShown); }
void Page_MyPage::ShowMyClassPanel(bool isShown) { ShowPanel(gameObj_myClass, isShown); }
void Page_MyPage::ShowAccountPanel(bool isShown) { ShowPanel(gameObj_account, isShown); }

// The agreement is what unlocks deletion: the delete button reacts only while the toggle is on,
// and the mark's colour follows the same flag.
void Page_MyPage::ChangeAgreementState(bool isOn) {
  if (img_checkMark) img_checkMark->color = isOn ? KIVOColor::primary_500() : KIVOColor::gray_150();
  if (btn_deleteAccount) btn_deleteAccount->SetInteractable(isOn);
}

// ---- model ----

engine::Task<bool> Model_MyPage::RequestAccountDelete() {
  KivoApiRequest request;
  // The token is read when the request is made, so a retry after a failure uses whatever token
  // UserManager holds by then.
  request.SetToken(UserManager::Instance()->UserToken);
  engine::Task<KivoApiRequest::Json> sending = request.DeleteAsync(DELETE_PATH);
  KivoApiRequest::Json reply = co_await sending;
  if (Accounts::IsSuccessReply(reply)) {
    // Closes all frames, the account page and its confirmation included, before the caller
    // resumes. The caller must therefore not assume that its page still exists.
    EndSignIn();
    co_return true;
  }
  engine::Log::Info("fail to delete account");
  // Neither this branch nor the caller closes the confirmation, so after the toast the user can
  // press delete again.
  UtilMethod::ShowToast(Localized("text_delete_account_fail"), TOAST_CODE::ERROR);
  co_return false;
}

// Hands on the task of LeaveClassAsync instead of awaiting it. The class id is read now, before
// anything can clear the current class room.
engine::Task<bool> Model_MyPage::ExitClassCode() {
  return Accounts::LeaveClassAsync(UserManager::Instance()->CurrentClassRoom().classRoomId);
}

// ---- controller ----

void Controller_MyPage::Initialize() {
  // Refreshes the records in the background; the page shows what is known as it opens.
  UserManager::Instance()->LoadUserData().Forget();
  Page_MyPage* page = page_MyPage.Get();
  if (!page) return;
  engine::Ref<Controller_MyPage> self(this);
  // Wraps a member function into a slot callback that does nothing once the controller is gone, so
  // the handlers themselves can use their members freely.
  auto call = [self](void (Controller_MyPage::*handler)()) {
    return [self, handler] {
      if (self) (self.Get()->*handler)();
    };
  };
  page->OnClickBack = [] { UIManager::Instance()->CloseFrame(true); };
  // The tab slots pass on both the on and the off events, because ShowPanel needs the two of them
  // to move from one panel to another.
  page->OnClickProfile = [self](bool isOn) {
    if (self && self->page_MyPage) self->page_MyPage->ShowProfilePanel(isOn);
  };
  page->OnClickMyClass = [self](bool isOn) {
    if (self && self->page_MyPage) self->page_MyPage->ShowMyClassPanel(isOn);
  };
  page->OnClickAccount = [self](bool isOn) {
    if (self && self->page_MyPage) self->page_MyPage->ShowAccountPanel(isOn);
  };
  page->OnClickAccountAgreement = [self](bool isOn) {
    if (self && self->page_MyPage) self->page_MyPage->ChangeAgreementState(isOn);
  };
  page->OnClickChangeNickname = [self] {
    // The popup receives a callback and not the page, so a name confirmed after the page has
    // closed is dropped by the check on self.
    engine::Box::StringAction changed = [self](std::string nickname) {
      if (self) self->OnChangeNickname(nickname);
    };
    UIManager::Instance()->OpenPopupAsync(FRAME_KEY::POPUP_CHANGE_NICKNAME, engine::Args{changed}).Forget();
  };
  page->OnClickClassCode = call(&Controller_MyPage::OnClickClassCode);
  page->OnClickExitClass = call(&Controller_MyPage::OnClickExitClass);
  page->OnClickLinkAccount = [] { UIManager::Instance()->OpenPageAsync(FRAME_KEY::PAGE_LINK_ACCOUNT, {}).Forget(); };
  page->OnClickSignIn = [] { UIManager::Instance()->OpenPageAsync(FRAME_KEY::PAGE_APP_TITLE, {}).Forget(); };
  page->OnClickSignOut = call(&Controller_MyPage::OnClickSignOut);
  page->OnClickDeleteAccount = call(&Controller_MyPage::OnClickDeleteAccount);
  page->OnClickPurchaseKit = call(&Controller_MyPage::OnClickPurchaseKit);
  // The toggle reports changes, not its starting state, so the mark and the delete button are set
  // once by hand. Without a toggle the value is false and deletion stays disabled.
  page->ChangeAgreementState(page->toggle_accountAgreement && page->toggle_accountAgreement->isOn());
}

// Chooses the layout for the kind of user. A guest gets the guest profile, with no sign-out button
// and no account tab, and the profile labels are not filled. Anyone else gets the default profile
// with name, e-mail and icon. The class and the kit card are set for both.
void Controller_MyPage::OnOpen(const engine::Args&) {
  Page_MyPage* page = page_MyPage.Get();
  if (!page) return;
  const Data::User::User& user = UserManager::Instance()->CurrentUser();
  if (user.IsAnonymous()) {
    page->ShowAnonymousProfile();
    page->HideSignOutButton();
  } else {
    page->ShowDefaultProfile();
    UpdateProfileContent();
  }
  UpdateMyClassContent();
  page->SetActiveKitCard(engine::Localization::currentLanguage() == "Korean");
  page->SetAccountDelete(!user.IsAnonymous());
  // This puts the link button in the e-mail's place. The way back is in OnRefresh, which shows the
  // e-mail text once the user is no longer temporary.
  if (user.isTemp) page->ShowLinkAccountButton();
}

// Rereads what may have changed while another page was on top: the profile, the class and the
// temporary state. The choice between guest and default profile, the account tab and the kit card
// stay as OnOpen left them.
void Controller_MyPage::OnRefresh() {
  Page_MyPage* page = page_MyPage.Get();
  if (!page) return;
  UpdateProfileContent();
  UpdateMyClassContent();
  if (UserManager::Instance()->CurrentUser().isTemp)
    page->ShowLinkAccountButton();
  else
    page->ShowEmailText();
}

void Controller_MyPage::UpdateProfileContent() {
  const Data::User::User& user = UserManager::Instance()->CurrentUser();
  if (page_MyPage) page_MyPage->SetProfile(user.name, user.email, user.authProvider);
}

// Draws the class panel purely from UserManager's class room, so calling it after a refused leave
// simply shows the same class again.
void Controller_MyPage::UpdateMyClassContent() {
  const Data::User::ClassRoom& room = UserManager::Instance()->CurrentClassRoom();
  if (!page_MyPage) return;
  if (!room.HasClassRoom())
    page_MyPage->ShowNoClass();
  else
    page_MyPage->SetClass(true, room.classRoomName, PeriodText(room));
}

// Pads the month and day to two digits and ends with a blank: 2 March 2024 becomes "2024. 03. 02
// ".
std::string Controller_MyPage::DateText(const engine::DateTime& date) {
  return fmt::format("{:04}. {:02}. {:02} ", date.year(), date.month(), date.day());
}

std::string Controller_MyPage::PeriodText(const Data::User::ClassRoom& room) {
  std::string period = DateText(room.startDate) + "~";
  // MinValue marks a class without an end. A start of 2 March 2024 then gives "2024. 03. 02 ~",
  // with nothing after the tilde.
  if (room.endDate != engine::DateTime::MinValue) period += DateText(room.endDate);
  return period;
}

void Controller_MyPage::OnChangeNickname(const std::string& nickname) {
  if (!page_MyPage) return;
  // The event has to be logged before the label is written, because the previous name is read back
  // from that label; in the other order both parameters would hold the new name.
  engine::cloud::Analytics::LogEvent("kivo_action_change_nickname",
                                     {{"previous_name", page_MyPage->Nickname()}, {"changed_name", nickname}});
  page_MyPage->SetNickname(nickname);
}

void Controller_MyPage::OnClickClassCode() {
  // A guest cannot join a class, so the title page opens instead of the code popup. The CLASS_CODE
  // argument tells it what the guest was about to do.
  if (UserManager::Instance()->CurrentUser().IsAnonymous()) {
    UIManager::Instance()
        ->OpenPageAsync(FRAME_KEY::PAGE_APP_TITLE, engine::Args{Enum::ANONYMOUS_CLOSE_TYPE::CLASS_CODE})
        .Forget();
    return;
  }
  engine::Ref<Controller_MyPage> self(this);
  // The popup gets three callbacks in this order: show a class with its title and period, take
  // over a nickname, and reread the class from UserManager. Each checks self first, since the
  // popup may call them after the page has gone.
  Controller_EnterClassCode::ClassCallback onClassCode = [self](bool isShown, std::string title, std::string period) {
    if (self && self->page_MyPage) self->page_MyPage->SetClass(isShown, title, period);
  };
  engine::Box::StringAction onNickname = [self](std::string nickname) {
    if (self) self->OnChangeNickname(nickname);
  };
  engine::Box::Action onJoined = [self] {
    if (self) self->UpdateMyClassContent();
  };
  UIManager::Instance()
      ->OpenPopupAsync(FRAME_KEY::POPUP_ENTER_CLASS_CODE, engine::Args{onClassCode, onNickname, onJoined})
      .Forget();
}

void Controller_MyPage::OnClickExitClass() {
  engine::Ref<Controller_MyPage> self(this);
  engine::Box::Action leave = [self] {
    if (!self || self->isLeaving) return;
    // Runs at the moment of the tap, when the confirmation is the top popup, and remembers that
    // very frame. Looking it up after the reply could find a different popup or none.
    std::vector<Frame*> popups = UIManager::Instance()->PopupStack();
    self->ExitClass(engine::Ref<Frame>(popups.empty() ? nullptr : popups.back())).Forget();
  };
  OpenTwoButtonPopup("title_popup_exit_class", "message_popup_exit_class", "button_cancel", "tintabel_result_exit",
                     nullptr, leave, Image::CRYING_NILO);
}

// The class panel follows the server: the class stays shown until the leave was accepted.
engine::Task<> Controller_MyPage::ExitClass(engine::Ref<Frame> confirmation) {
  Model_MyPage* model = model_MyPage.Get();
  if (!model) co_return;
  engine::Ref<Controller_MyPage> self(this);
  // Set before the first wait, so a second tap on the confirmation finds the flag and sends no
  // second leave.
  isLeaving = true;
  engine::Task<bool> leaving = model->ExitClassCode();
  co_await leaving;
  // Leaving can close this page, as it does for a temporary account, which ends on the app start.
  // No member may be touched after the wait until this check has passed.
  if (!self) co_return;
  self->isLeaving = false;
  // The result of the leave is not needed here: a refusal leaves the class room in UserManager, so
  // the panel keeps showing it, and an accepted leave has emptied it.
  if (self->page_MyPage) self->UpdateMyClassContent();
  // Names the frame to close instead of closing the top one. If the user has already dismissed the
  // confirmation, the account page must not be closed in its place. This runs after accepted and
  // refused leaves alike.
  Accounts::CloseOwnFrame(confirmation.Get(), false);
}

void Controller_MyPage::OnClickSignOut() {
  // The null first action lets the cancel button just close the popup; the second ends the sign-in
  // on the device without a call to the model.
  OpenTwoButtonPopup("title_popup_SignOut", "message_popup_SignOut", "button_cancel", "button_signOut", nullptr,
                     [] { EndSignIn(); }, Image::CRYING_NILO);
}

void Controller_MyPage::OnClickDeleteAccount() {
  engine::Ref<Controller_MyPage> self(this);
  engine::Box::Action close = [] { UIManager::Instance()->CloseFrame(false); };
  // The confirmation stays open while the request runs, so isDeleting is what stops a second tap
  // from sending another deletion.
  engine::Box::Action remove = [self] {
    if (self && !self->isDeleting) self->DeleteAccount().Forget();
  };
  OpenTwoButtonPopup("text_delete_account_title", "text_delete_account_detail", "button_cancel",
                     "text_delete_account", close, remove, Image::CRYING_NILO);
}

engine::Task<> Controller_MyPage::DeleteAccount() {
  Model_MyPage* model = model_MyPage.Get();
  if (!model) co_return;
  engine::Ref<Controller_MyPage> self(this);
  isDeleting = true;
  engine::Task<bool> deleting = model->RequestAccountDelete();
  co_await deleting;
  // After a successful deletion the page has been closed, and the flag is reset only if the
  // controller still exists. After a failure the reset is what makes another attempt possible.
  if (self) self->isDeleting = false;
}

void Controller_MyPage::OnClickPurchaseKit() {
  // A guest is asked to sign in first, and neither the shop address nor the event is used on that
  // path.
  if (UserManager::Instance()->CurrentUser().IsAnonymous()) {
    OpenSignInPopup();
    return;
  }
  // The address comes from the current configuration at the time of the tap.
  engine::Application::OpenURL(AppConfig::Current()->kitShopUrl);
  AnalyticsManager::Instance()->SendEventLog(
      "clicked_purchaseKit", {{"pageName", "myPage"}, {"kitId", 1}, {"form", "banner"}});
}

void Controller_MyPage::OpenSignInPopup() {
  engine::Box::Action close = [] { UIManager::Instance()->CloseFrame(false); };
  engine::Box::Action signIn = [] { UIManager::Instance()->OpenPageAsync(FRAME_KEY::PAGE_APP_TITLE, {}).Forget(); };
  // The second action opens the title page without arguments, unlike the class code path, which
  // passes CLASS_CODE.
  OpenTwoButtonPopup("message_signInNeed", "message_signInRecommend", "button_cancel", "text_GoToSignIn", close,
                     signIn, Image::SUPRISED_TEK);
}

}  // namespace KIVO
