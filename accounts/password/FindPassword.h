// The find-password popup (POPUP_FIND_PASSWORD, no arguments), opened from the sign-in area: the
// cloud Authentication service sends its password-reset e-mail to the typed address, the call being
// polled once per frame by a timed routine. The field is empty at every opening; no busy indicator.
#pragma once

#include <functional>
#include <string>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "platform/cloud/Auth.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Routine.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/InputField.h"

namespace KIVO {

class Popup_FindPassword : public Frame {
 public:
  engine::Ref<engine::Button> button_back, button_send;
  engine::Ref<engine::InputField> inputField_sendEmail;
  std::function<void()> OnclickBackButton, OnClickResetPasswordEmail;

  void Initialize() override;
  std::string GetEmail() const { return inputField_sendEmail ? inputField_sendEmail->text() : ""; }
  void SetEmail(std::string email) {
    if (inputField_sendEmail) inputField_sendEmail->SetText(std::move(email));
  }
  void SetLoadingCircle(bool) {}
};

class Model_FindPassword : public Model {
 public:
  using OnComplete = std::function<void(bool success, const std::string& message)>;
  static constexpr int INVALID_EMAIL_CODE = 11;

  engine::cloud::Auth* firebaseAuth = nullptr;

  void Initialize() override;
  // Starts the reset e-mail and checks once per frame until it has finished.
  void ResetPasswordEmail(std::string email, OnComplete onComplete);
  // The localised message of a failed call: code 11 the invalid address, any other the general error.
  static std::string GetAuthErrorMessage(const std::exception_ptr& error);

 private:
  engine::Routine PollReset(std::string email, OnComplete onComplete);
};

class Controller_FindPassword : public Controller {
 public:
  Popup_FindPassword* popup() const { return dynamic_cast<Popup_FindPassword*>(GetFrame()); }
  Model_FindPassword* model() const { return dynamic_cast<Model_FindPassword*>(GetModel()); }

  void Initialize() override;
  void OnOpen(const engine::Args&) override;
  void OnClose() override {}
  static void OnCompleteResetPassword(bool success, const std::string& message);
};

}  // namespace KIVO
