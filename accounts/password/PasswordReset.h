// The password-reset popup (POPUP_PASSWORD_RESET, [e-mail]), opened over the title page when the
// server answers a sign-in for an unverified account: Send has the app server mail a reset link to
// the typed address, Cancel closes. It closes itself only while it is still open, and a reply that
// comes after it closed does nothing. Every tap sends again.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/ui/widgets/Button.h"

namespace KIVO {

class Popup_PasswordReset : public Frame {
 public:
  engine::Ref<engine::Button> button_sendEmail, button_cancel;
  std::function<void()> OnClickSendEmail, OnClickCancel;
  void Initialize() override;
};

class Model_PasswordReset : public Model {
 public:
  static constexpr const char* RESET_PASSWORD_PATH = "/email/user/reset-password";
  enum class SEND_RESET_LINK { SUCCESS = 201, USER_NOT_FOUND = 404 };

  // The project site's base address, from the app configuration.
  static std::string RESET_PASSWORD_HOST();

  void Initialize() override {}
  // POST "host" and "email" as form fields; the HTTP status, 0 when no reply came.
  engine::Task<int> SendPasswordResetLink(std::string email);
};

class Controller_PasswordReset : public Controller {
 public:
  std::optional<std::string> email;

  Popup_PasswordReset* popup() const { return dynamic_cast<Popup_PasswordReset*>(GetFrame()); }
  Model_PasswordReset* model() const { return dynamic_cast<Model_PasswordReset*>(GetModel()); }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void CheckSendingMailResult(int status);

 private:
  engine::Task<> SendEmail();
};

}  // namespace KIVO
