// The social-account alert (POPUP_SNS_SIGN_IN_ALERT): an e-mail sign-in reached an address that a
// social provider owns, so the popup names the provider and offers to go on with it. ["M"] signs in
// through the Microsoft page in the popup's own view (its own application id) and hands over to the
// user-data popup; ["G"] closes the alert and starts the title page's Google road; ["A"] shows the
// Apple button of the language, which does nothing; any other letter leaves only close.
#pragma once

#include <functional>
#include <string>

#include "accounts/AccountsEnum.h"
#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/web/WebView.h"

namespace KIVO {

class Popup_SnsSignInAlert : public Frame {
 public:
  std::function<void()> OnClickApple, OnClickSns, OnClickClose;
  engine::Ref<Typography> txt_title, txt_continueSns;
  engine::Ref<DesignSystem::CustomButton> btn_appleKo, btn_appleEn, btn_sns, btn_close;
  engine::Ref<engine::GameObject> gmo_google, gmo_microsoft;
  engine::Ref<engine::web::WebView> webView;

  void Initialize() override;
  engine::web::WebView* WebView() const { return webView.Get(); }
  // Both Apple buttons hidden, the provider button with the Google or the Microsoft mark and texts.
  void SetSnsLogin(bool isGoogle);
  // The Apple title, and the Korean or the English Apple button; the provider button hidden.
  void SetAppleLogin(bool isKorean);
  void SetTextTitle(const std::string& text);
  void SetTextContinueSns(const std::string& text);
};

class Model_SnsSignInAlert : public Model {
 public:
  // The alert's own Microsoft application id, a setting.
  static std::string MICROSOFT_CLIENT_ID();
  void Initialize() override {}
  // The Microsoft road in the popup's view: a token is stored before onComplete; no token, an empty
  // one or "null" calls onFailure. The view hides after the first message either way.
  engine::Task<> SignInWithMicrosoft(engine::web::WebView* webView, std::function<void(const std::string& key)> onFailure,
                                     std::function<void()> onComplete);
};

class Controller_SnsSignInAlert : public Controller {
 public:
  std::string snsType;

  Popup_SnsSignInAlert* popup_SnsSignInAlert() const { return dynamic_cast<Popup_SnsSignInAlert*>(GetFrame()); }
  Model_SnsSignInAlert* model_SnsSignInAlert() const { return dynamic_cast<Model_SnsSignInAlert*>(GetModel()); }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnClickMicrosoft();
  void OnClickGoogle();
  // What popup 65 calls back: a sign-in or sign-up removes what a guest left on the device.
  static void OnUserDataLoaded(Enum::LOGIN_STATUS_CODE code);
};

}  // namespace KIVO
