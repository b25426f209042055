// The link page (PAGE_LINK_ACCOUNT), opened by the account page for a temporary class account: the
// e-mail and password become an ordinary e-mail account. Confirm applies the title page's sign-up
// checks, then PATCH "/user/users/anonymous/link" with the temporary token; only HTTP 200 links,
// switches the sign-in state to the new token and closes this page and the account page. Confirm is
// ignored while its request runs. The Google button sends nothing; the Apple button stays hidden.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/common/Enum.h"
#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/InputField.h"
#include "platform/ui/widgets/Toggle.h"

namespace KIVO {

class Page_LinkAccount : public Frame {
 public:
  using ContentType = engine::InputField::ContentType;
  engine::Ref<engine::InputField> inputField_email, inputField_password;
  engine::Ref<engine::Button> btn_back, btn_google, btn_confirm, btn_clearPassword, btn_apple;
  engine::Ref<engine::Toggle> toggle_passwordState;
  engine::Ref<engine::GameObject> gmo_loader;
  std::function<void()> onClickBack, onClickConnectGoogle, onClickConfirm, onClickClearPassword, onClickConnectApple;
  std::function<void(bool)> onValueChangedPasswordState;

  void Initialize() override;
  engine::InputField* Email() const { return inputField_email.Get(); }
  engine::InputField* Password() const { return inputField_password.Get(); }
  void ShowButtonApple();
  void ShowLoader();
  void HideLoader();
};

class Model_LinkAccount : public Model {
 public:
  using Json = nlohmann::ordered_json;
  using OnFailure = std::function<void(const std::string&)>;
  static constexpr const char* LINK_PATH = "/user/users/anonymous/link";
  static constexpr const char* GOOGLE_TOKEN_URL = "https://oauth2.googleapis.com/token";

  void Initialize() override {}
  // OK after a 200 (the new account stored), NOT_FOUND for any other status or no reply.
  engine::Task<Enum::KIVO_API_STATUS_CODE> LinkWithEmail(std::string email, std::string password);
  // The Google link has no server request yet: it completes at once and sends nothing.
  engine::Task<> LinkWithGoogleAccountAsync(OnFailure onFailure);
  // Exchanges a Google authorization code for the token reply's text (nothing calls it yet).
  engine::Task<std::string> GetAccessToken(std::string authorizationCode);
  // The new account of a link reply's "data": token, e-mail, uid, name, isTemp, provider EMAIL.
  static void SetEmailUserData(const Json& data);
  static void SetGoogleUserData(const std::string& token, const std::string& email, bool isTemp);
  static const std::string& GoogleWebClientId();
  static const std::string& GoogleClientSecret();
};

class Controller_LinkAccount : public Controller {
 public:
  engine::Ref<Page_LinkAccount> page_LinkAccount;
  engine::Ref<Model_LinkAccount> model_LinkAccount;
  static constexpr size_t MIN_PASSWORD_LENGTH = 6;

  Frame* GetFrame() const override { return page_LinkAccount.Get(); }
  void SetFrame(Frame* frame) override {
    page_LinkAccount = engine::Ref<Page_LinkAccount>(dynamic_cast<Page_LinkAccount*>(frame));
  }
  Model* GetModel() const override { return model_LinkAccount.Get(); }
  void SetModel(Model* model) override {
    model_LinkAccount = engine::Ref<Model_LinkAccount>(dynamic_cast<Model_LinkAccount*>(model));
  }

  void Initialize() override;
  void OnOpen(const engine::Args&) override {}
  void OnClose() override {}

  engine::Task<> OnClickConfirm();
  engine::Task<> OnClickConnectGoogle();

 private:
  void CheckLinkEmailStatus(Enum::KIVO_API_STATUS_CODE status);
  bool isLinking = false;
};

}  // namespace KIVO
