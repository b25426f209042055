// The title page's view: six areas of which one is shown (language list, welcome, e-mail sign-in,
// e-mail sign-up, class code, nickname step), the back button, the busy indicator, the password eyes
// and clear buttons, and the thirteen language buttons. Widgets are bound by child path; each raises
// the action slot the controller filled (an empty slot does nothing). The page's own web view stays
// inactive until the Microsoft sign-in uses it.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/framework/Frame.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/InputField.h"
#include "platform/ui/widgets/Toggle.h"
#include "platform/web/WebView.h"

namespace KIVO {

class Page_AppTitle : public Frame {
 public:
  using ContentType = engine::InputField::ContentType;
  static constexpr float SLIDE_SECONDS = 1.0f;
  static constexpr float SLIDE_GAP_SECONDS = 0.2f;

  engine::Ref<engine::GameObject> tr_languageSelection, tr_welcome, tr_signIn, tr_signUp, tr_signInClassCode,
      tr_inputNickname;
  engine::Ref<engine::RectTransform> rct_languageSelection, rct_welcome;
  engine::Ref<engine::Button> btn_back;
  engine::Ref<engine::Button> btn_emailSignIn, btn_googleSignIn, btn_microsoftSignIn, btn_appleSignIn, btn_findPassword,
      btn_clearSignInPassword;
  engine::Ref<engine::Button> btn_signUp, btn_googleSignUp, btn_microsoftSignUp, btn_appleSignUp, btn_clearSignUpPassword;
  engine::Ref<engine::Button> btn_usingFirst, btn_alreadyMaker, btn_classCodeSignIn, btn_anonymous;
  engine::Ref<engine::Button> btn_verifyingClassCode, btn_complete;
  engine::Ref<engine::Toggle> toggle_signInPasswordState, toggle_signUpPasswordState;
  engine::Ref<engine::InputField> inputField_signInEmail, inputField_signInPassword, inputField_signUpEmail,
      inputField_signUpPassword, inputField_classCode, inputField_nickname;
  engine::Ref<engine::GameObject> gmo_loader;
  engine::Ref<engine::web::WebView> webView;
  std::map<std::string, engine::Ref<engine::Button>> languageButtons;

  std::function<void()> OnClickBack, OnClickGoogleSignIn, OnClickAppleSignIn, OnClickMicrosoftSignIn,
      OnClickEmailSignIn, OnClickClassCodeSignIn, OnClickVerifyingClassCode, OnClickSignUp, OnClickUsingFirst,
      OnClickAlreadyMaker, OnClickAnonymous, OnClickComplete, OnClickClearSignInPassword, OnClickClearSignUpPassword,
      OnClickFindPassword, OnClickSignInPasswordState, OnClickSignUpPasswordState;
  std::function<void(const std::string& languageName)> OnClickLanguage;
  std::function<void(const std::string& text)> OnClassCodeChanged;

  // The language names in the order of the buttons.
  static const std::vector<std::string>& LanguageNames();

  void Initialize() override;

  // Each shows its own area and hides the other five; the last four also show btn_back.
  void ShowLanguageArea();
  void ShowWelcomeArea();
  void ShowSignInArea();
  void ShowSignUpArea();
  void ShowClassCodeSignInArea();
  void ShowInputNicknameArea();
  void ShowBackButton();
  void HideBackButton();
  void ShowLoader();
  void HideLoader();

  // The slides, each showing its area when it starts.
  engine::Sequence ShowLanguageAreaAnimation();
  engine::Sequence HideLanguageAreaAnimation();
  engine::Sequence ShowWelcomeAreaAnimation();
  engine::Sequence HideWelcomeAreaAnimation();
  // Language list out, 0.2 s, welcome in, then btn_back shows.
  void PlayLanguageToWelcome();
  // btn_back hides, welcome out, 0.2 s, language list in.
  void PlayWelcomeToLanguage();

  // Every language button is interactable except the one of this name.
  void SetInactiveLanguageButton(const std::string& languageName);
  void SetAppleSignInButton(bool isShown);

  std::string SignInEmail() const { return TextOf(inputField_signInEmail); }
  void SetSignInEmail(std::string text) { SetTextOf(inputField_signInEmail, std::move(text)); }
  std::string SignInPassword() const { return TextOf(inputField_signInPassword); }
  void SetSignInPassword(std::string text) { SetTextOf(inputField_signInPassword, std::move(text)); }
  std::string SignUpEmail() const { return TextOf(inputField_signUpEmail); }
  void SetSignUpEmail(std::string text) { SetTextOf(inputField_signUpEmail, std::move(text)); }
  std::string SignUpPassword() const { return TextOf(inputField_signUpPassword); }
  void SetSignUpPassword(std::string text) { SetTextOf(inputField_signUpPassword, std::move(text)); }
  std::string Nickname() const { return TextOf(inputField_nickname); }
  void SetNickname(std::string text) { SetTextOf(inputField_nickname, std::move(text)); }
  std::string ClassCode() const { return TextOf(inputField_classCode); }
  void SetClassCode(std::string text);
  ContentType SignInPasswordType() const;
  void SetSignInPasswordType(ContentType type);
  ContentType SignUpPasswordType() const;
  void SetSignUpPasswordType(ContentType type);
  engine::web::WebView* WebView() const { return webView.Get(); }

  // The eye toggles: password content becomes standard, anything else password; the field redraws.
  static void FlipPasswordState(engine::InputField* field);
  // The clear buttons: the field is selected, then emptied.
  static void ClearPassword(engine::InputField* field);

 private:
  void ShowOnly(engine::GameObject* area);
  // A slide: the area shows when the sequence starts, then the motion (none without a rectangle).
  engine::Sequence Slide(void (Page_AppTitle::*showArea)(), std::optional<engine::Tween> motion);
  void BindButton(engine::Ref<engine::Button>& field, const char* path, std::function<void()> Page_AppTitle::*slot);
  static std::string TextOf(const engine::Ref<engine::InputField>& field) { return field ? field->text() : ""; }
  static void SetTextOf(const engine::Ref<engine::InputField>& field, std::string text) {
    if (field) field->SetText(std::move(text));
  }
};

}  // namespace KIVO
