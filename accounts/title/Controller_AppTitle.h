// The title page's controller: opening by close type, the language choice, the welcome area's
// roads (e-mail sign-in with the post-sign-in check, e-mail sign-up with the nickname step, the class
// code, the guest), the back actions and the welcome back state. Each request's button is ignored
// while its request runs, and a reply that comes after the page left the screen does nothing.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "accounts/title/Model_AppTitle.h"
#include "accounts/title/Page_AppTitle.h"
#include "app/common/Enum.h"
#include "app/framework/Controller.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"

namespace KIVO {

class Controller_AppTitle : public Controller {
 public:
  using Json = nlohmann::ordered_json;
  static constexpr const char* LANGUAGE_CODE_KEY = "LanguageCode";
  static constexpr size_t MIN_PASSWORD_LENGTH = 6;

  // Whether "LanguageCode" was stored as the page opened.
  bool isLanguageCodeExist = false;

  Page_AppTitle* page_AppTitle() const { return dynamic_cast<Page_AppTitle*>(GetFrame()); }
  Model_AppTitle* model_AppTitle() const { return dynamic_cast<Model_AppTitle*>(GetModel()); }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}

  void OnClickLanguage(const std::string& languageName);
  void OnClickAlreadyMaker();
  void OnClickUsingFirst();
  void OnClickClassCodeSignIn();
  void OnAnonymousUserSignIn();
  void OnClickEmailSignIn();
  void OnClickSignUp();
  void OnClickVerifyingClassCode();
  engine::Task<> CheckClassCodeAsync(std::string classCode);
  // After a 201 sign-in: a provider letter opens the social-account alert, a verified account enters
  // the lobby, any other the password-reset popup with the typed address.
  void CheckPasswordReset(const Json& reply, const std::string& email);
  // Applied whenever a back action returns to the welcome area.
  void OnClickBackButtonInCases();
  // The social roads; the four social buttons ignore taps while an attempt runs (the Google task, or
  // the Microsoft page waiting for its message).
  void OnClickGoogleSignIn();
  void OnClickMicrosoftSignIn();
  // A new social account: its "email" and "authProvider" are kept, and the nickname step's complete
  // button makes the account; the back action stays the one of the area the road started from.
  void OnNewUserSignIn(const Json& record);
  bool IsSocialSignInRunning() const;

 private:
  engine::Task<> SignInWithEmail(std::string email, std::string password);
  engine::Task<> CheckEmail(std::string email);
  engine::Task<> SignUpWithEmail();
  engine::Task<> SignInWithGoogle();
  engine::Task<> SignUpWithSocial();
  // Both sign-up requests: on success the token is stored and the user data fetched.
  engine::Task<> SignUp(bool social);
  void OpenNicknameStep();
  void SetBackToWelcomeFromSignUp();
  bool IsOnScreen() const;

  Enum::ANONYMOUS_CLOSE_TYPE closeType = Enum::ANONYMOUS_CLOSE_TYPE::NONE;
  bool isSigningIn = false, isCheckingEmail = false, isSigningUp = false, isCheckingClassCode = false;
  bool isGoogleSigningIn = false;
  std::string socialEmail, socialProvider;
};

}  // namespace KIVO
