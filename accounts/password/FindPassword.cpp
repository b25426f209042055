/*
 * Asks the cloud sign-in service for a password-reset e-mail and reports the outcome in a toast. A
 * tap on Send runs the handler the controller put into the popup; it reads the address and passes
 * it to the model, whose routine waits for the call and reports back through a static function.
 * The popup stays open whatever the outcome.
 */
#include "accounts/password/FindPassword.h"

#include "accounts/title/ViewActions.h"
#include "app/cloud/FirebaseManager.h"
#include "app/framework/UIManager.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "platform/cloud/CloudError.h"

namespace KIVO {

void Popup_FindPassword::Initialize() {
  Accounts::BindButton(this, "button_back", button_back, &Popup_FindPassword::OnclickBackButton);
  Accounts::BindButton(this, "button_send", button_send, &Popup_FindPassword::OnClickResetPasswordEmail);
  GameObjectExtension::LinkComponent(transform(), "inputField_sendEmail", inputField_sendEmail);
}

void Model_FindPassword::Initialize() { firebaseAuth = FirebaseManager::Instance().Auth; }

void Model_FindPassword::ResetPasswordEmail(std::string email, OnComplete onComplete) {
  // The service may not have been up at Initialize, so it is looked up again before the call is
  // given up.
  if (!firebaseAuth) firebaseAuth = FirebaseManager::Instance().Auth;
  if (!firebaseAuth) return onComplete(false, UtilMethod::GetLocalizedText("message_FindPassword_error_occurred"));
  StartCoroutine(PollReset(std::move(email), std::move(onComplete)));
}

// Both parameters are values, so the routine's frame owns them; references would dangle once the
// starting call has returned.
engine::Routine Model_FindPassword::PollReset(std::string email, OnComplete onComplete) {
  engine::Task<> sending = firebaseAuth->SendPasswordResetEmailAsync(email);
  while (!sending.IsCompleted()) co_yield engine::Routine::NextFrame{};
  // A cancelled call counts as failed; if it carries no error, the general message results.
  if (sending.IsFaulted() || sending.IsCanceled())
    onComplete(false, GetAuthErrorMessage(sending.core()->error()));
  else
    onComplete(true, UtilMethod::GetLocalizedText("message_popup_check_email"));
}

std::string Model_FindPassword::GetAuthErrorMessage(const std::exception_ptr& error) {
  // Stays 0 for a missing error or another exception type, which gives the general message, as
  // code 17 does; 11 gives the invalid-address one.
  int code = 0;
  try {
    // An exception_ptr can only be looked into by throwing it again.
    if (error) std::rethrow_exception(error);
  } catch (const engine::cloud::CloudError& cloudError) {
    code = cloudError.code;
  } catch (...) {
  }
  return UtilMethod::GetLocalizedText(code == INVALID_EMAIL_CODE ? "message_find_password_invalid_email"
                                                                 : "message_FindPassword_error_occurred");
}

void Controller_FindPassword::Initialize() {
  Popup_FindPassword* view = popup();
  if (!view) return;
  engine::Ref<Controller_FindPassword> self(this);
  view->OnclickBackButton = [] { UIManager::Instance()->CloseFrame(false); };
  view->OnClickResetPasswordEmail = [self] {
    if (!self || !self->popup() || !self->model()) return;
    std::string email = self->popup()->GetEmail();
    // An empty field ends here with a toast, and the service is not called.
    if (email.empty())
      return UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_FindPassword_Check_email"), TOAST_CODE::ERROR);
    // The callback is static and holds no controller, so it cannot reach one that is gone.
    self->model()->ResetPasswordEmail(std::move(email), &Controller_FindPassword::OnCompleteResetPassword);
  };
}

void Controller_FindPassword::OnOpen(const engine::Args&) {
  if (Popup_FindPassword* view = popup()) view->SetEmail("");
}

void Controller_FindPassword::OnCompleteResetPassword(bool success, const std::string& message) {
  UtilMethod::ShowToast(message, success ? TOAST_CODE::SUCCESS : TOAST_CODE::ERROR);
}

}  // namespace KIVO
