/*
 * Has the app server mail a password-reset link and turns the HTTP status of the reply into a
 * toast. The address comes with the opening; a tap on Send starts a coroutine that awaits the
 * model's request and passes the status on only while the popup is still on screen.
 */
#include "accounts/password/PasswordReset.h"

#include "accounts/title/SignInRoad.h"
#include "accounts/title/ViewActions.h"
#include "app/framework/UIManager.h"
#include "app/network/AppConfig.h"
#include "app/network/api/KivoApiRequest.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"

namespace KIVO {

void Popup_PasswordReset::Initialize() {
  Accounts::BindButton(this, "button_sendEmail", button_sendEmail, &Popup_PasswordReset::OnClickSendEmail);
  Accounts::BindButton(this, "button_cancel", button_cancel, &Popup_PasswordReset::OnClickCancel);
}

std::string Model_PasswordReset::RESET_PASSWORD_HOST() { return AppConfig::Current()->projectSiteUrl; }

engine::Task<int> Model_PasswordReset::SendPasswordResetLink(std::string email) {
  KivoApiRequest request;
  // No token is set on this request, since the user is not signed in at this point.
  request.AddField("host", RESET_PASSWORD_HOST()).AddField("email", email);
  engine::Task<KivoApiRequest::Json> sending = request.PostAsync(RESET_PASSWORD_PATH);
  co_await sending;
  // The reply's content is dropped; the status alone decides. The request is a local of the
  // coroutine, so it is still there after the wait.
  co_return request.StatusCode;
}

void Controller_PasswordReset::Initialize() {
  Popup_PasswordReset* view = popup();
  if (!view) return;
  engine::Ref<Controller_PasswordReset> self(this);
  view->OnClickSendEmail = [self] {
    if (self) self->SendEmail().Forget();
  };
  view->OnClickCancel = [] { UIManager::Instance()->CloseFrame(false); };
}

// An argument that is missing or not text leaves no address, as with the number 42.
void Controller_PasswordReset::OnOpen(const engine::Args& objects) { email = ArgOf<std::string>(objects, 0); }

engine::Task<> Controller_PasswordReset::SendEmail() {
  Model_PasswordReset* requests = model();
  if (!requests) co_return;
  // Taken before the wait, because the controller may be destroyed by the time the reply comes;
  // the raw this could not tell.
  engine::Ref<Controller_PasswordReset> self(this);
  // With no address an empty one is sent, and the server's status decides what is shown.
  engine::Task<int> sending = requests->SendPasswordResetLink(email.value_or(""));
  int status = co_await sending;
  if (self && Accounts::IsOnScreen(self->popup())) self->CheckSendingMailResult(status);
}

// 201 closes and reports success, 404 reports an unknown user. Any other status, even 200 or the 0
// of a missing reply, counts as failed and leaves the popup open for another try.
void Controller_PasswordReset::CheckSendingMailResult(int status) {
  if (status == static_cast<int>(Model_PasswordReset::SEND_RESET_LINK::SUCCESS)) {
    // Only this popup may be closed: when another screen lies above it, it stays.
    std::vector<Frame*> popups = UIManager::Instance()->PopupStack();
    if (!popups.empty() && popups.back() == popup()) UIManager::Instance()->CloseFrame(false);
    UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_sendResetLinkSuccess"), TOAST_CODE::SUCCESS);
  } else if (status == static_cast<int>(Model_PasswordReset::SEND_RESET_LINK::USER_NOT_FOUND)) {
    UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_userNotFound"), TOAST_CODE::ERROR);
  } else {
    UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_sendResetLinkFailed"), TOAST_CODE::ERROR);
  }
}

}  // namespace KIVO
