/*
 * Runs the title page by putting handlers on the page's callbacks and swapping the back and
 * complete handlers as the visible area changes. A tap is checked first; then a coroutine marks
 * the road busy, awaits a model request, clears the mark and acts only if the page is still on
 * screen. The Microsoft road instead ends in callbacks that arrive after its task. On roads that
 * end in a session the token is stored before the user data is fetched. The e-mail, social and
 * class-code roads share the nickname area, each with its own complete handler.
 */
#include "accounts/title/Controller_AppTitle.h"

#include "accounts/social/MicrosoftSignIn.h"
#include "accounts/title/SignInRoad.h"
#include "app/cloud/AnalyticsManager.h"
#include "app/framework/UIManager.h"
#include "app/user/UserManager.h"
#include "app/util/UtilMethod.h"
#include "platform/core/log/Log.h"
#include "platform/core/text/Unicode.h"
#include "platform/device/i18n/Localization.h"
#include "platform/device/prefs/Prefs.h"

namespace KIVO {
namespace {

void ErrorToast(const std::string& key) { UtilMethod::ShowToast(UtilMethod::GetLocalizedText(key), TOAST_CODE::ERROR); }
void SendEvent(const char* name) { AnalyticsManager::Instance()->SendEventLog(name); }
bool IsGuest() { return UserManager::Instance()->CurrentUser().IsAnonymous(); }

// Changes ASCII a to z alone, so "ab-3é" becomes "AB-3é": the bytes of a multi-byte UTF-8
// character lie outside that range and stay intact.
std::string UpperCased(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// "statusCode" as a number; none for a missing or non-numeric value (the failure object's "").
std::optional<int64_t> StatusOf(const nlohmann::ordered_json& reply) {
  auto it = reply.find("statusCode");
  if (it == reply.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<int64_t>();
}

}  // namespace

bool Controller_AppTitle::IsOnScreen() const { return Accounts::IsOnScreen(GetFrame()); }

void Controller_AppTitle::Initialize() {
  Page_AppTitle* page = page_AppTitle();
  if (!page) return;
  engine::Ref<Controller_AppTitle> self(this);
  // Wraps a member function in a handler that tests self at tap time, so a tap after the
  // controller has gone does nothing.
  auto bind = [self](void (Controller_AppTitle::*action)()) {
    return [self, action] {
      if (self) (self.Get()->*action)();
    };
  };
  page->OnClickLanguage = [self](const std::string& name) {
    if (self) self->OnClickLanguage(name);
  };
  page->OnClickUsingFirst = bind(&Controller_AppTitle::OnClickUsingFirst);
  page->OnClickAlreadyMaker = bind(&Controller_AppTitle::OnClickAlreadyMaker);
  page->OnClickClassCodeSignIn = bind(&Controller_AppTitle::OnClickClassCodeSignIn);
  page->OnClickAnonymous = bind(&Controller_AppTitle::OnAnonymousUserSignIn);
  page->OnClickEmailSignIn = bind(&Controller_AppTitle::OnClickEmailSignIn);
  page->OnClickSignUp = bind(&Controller_AppTitle::OnClickSignUp);
  page->OnClickVerifyingClassCode = bind(&Controller_AppTitle::OnClickVerifyingClassCode);
  page->OnClickAppleSignIn = [] {};
  page->OnClickGoogleSignIn = bind(&Controller_AppTitle::OnClickGoogleSignIn);
  page->OnClickMicrosoftSignIn = bind(&Controller_AppTitle::OnClickMicrosoftSignIn);
  page->OnClickFindPassword = [] { UIManager::Instance()->OpenPopupAsync(FRAME_KEY::POPUP_FIND_PASSWORD, {}).Forget(); };
  engine::Ref<Page_AppTitle> view(page);
  page->OnClickClearSignInPassword = [view] {
    if (view) Page_AppTitle::ClearPassword(view->inputField_signInPassword.Get());
  };
  page->OnClickClearSignUpPassword = [view] {
    if (view) Page_AppTitle::ClearPassword(view->inputField_signUpPassword.Get());
  };
  page->OnClickSignInPasswordState = [view] {
    if (view) Page_AppTitle::FlipPasswordState(view->inputField_signInPassword.Get());
  };
  page->OnClickSignUpPasswordState = [view] {
    if (view) Page_AppTitle::FlipPasswordState(view->inputField_signUpPassword.Get());
  };
  page->OnClassCodeChanged = [view](const std::string& text) {
    if (view) view->SetClassCode(UpperCased(text));
  };
  page->SetAppleSignInButton(false);
}

// Picks the first area from the close type in argument 0, then the stored language, then whether
// the user is a guest. Each branch also sets OnClickBack, since a handler left by an earlier step
// would otherwise still answer the back button.
void Controller_AppTitle::OnOpen(const engine::Args& objects) {
  Page_AppTitle* page = page_AppTitle();
  if (!page) return;
  closeType = EnumArgOf<Enum::ANONYMOUS_CLOSE_TYPE>(objects, 0).value_or(Enum::ANONYMOUS_CLOSE_TYPE::NONE);
  if (closeType == Enum::ANONYMOUS_CLOSE_TYPE::CLASS_CODE) {
    page->ShowClassCodeSignInArea();
    page->OnClickBack = [] { UIManager::Instance()->CloseFrame(false); };
    return;
  }
  // OnClickLanguage stores a choice without updating this flag, so during a first opening it stays
  // false and OnClickBackButtonInCases still offers the way back to the language area.
  isLanguageCodeExist = engine::Prefs::HasKey(LANGUAGE_CODE_KEY);
  if (!isLanguageCodeExist) {
    page->ShowLanguageArea();
    page->HideBackButton();
    page->OnClickBack = nullptr;
    return;
  }
  engine::Localization::SetCurrentLanguage(engine::Prefs::GetString(LANGUAGE_CODE_KEY));
  page->ShowWelcomeAreaAnimation();
  SendEvent("viewed_welcome");
  if (IsGuest()) {
    page->ShowBackButton();
    // REFRESH closes the frame with true; NONE, which also stands for a missing argument, closes
    // it with false.
    bool refresh = closeType == Enum::ANONYMOUS_CLOSE_TYPE::REFRESH;
    page->OnClickBack = [refresh] { UIManager::Instance()->CloseFrame(refresh); };
  } else {
    page->HideBackButton();
    page->OnClickBack = nullptr;
  }
  page->SetInactiveLanguageButton(engine::Localization::currentLanguage());
}

void Controller_AppTitle::OnClickLanguage(const std::string& languageName) {
  Page_AppTitle* page = page_AppTitle();
  if (!page) return;
  // Checked before anything is stored, because OnOpen passes the stored name to SetCurrentLanguage
  // without a check of its own. An unknown name changes neither the language nor the prefs.
  if (!engine::Localization::HasLanguage(languageName)) {
    engine::Log::Error("Language Code(" + languageName + ") is not exist");
    return;
  }
  engine::Localization::SetCurrentLanguage(languageName);
  engine::Prefs::SetString(LANGUAGE_CODE_KEY, languageName);
  page->PlayLanguageToWelcome();
  SendEvent("viewed_welcome");
  engine::Ref<Page_AppTitle> view(page);
  page->OnClickBack = [view] {
    if (!view) return;
    view->HideBackButton();
    view->SetInactiveLanguageButton(engine::Localization::currentLanguage());
    view->PlayWelcomeToLanguage();
  };
}

// Gives the welcome area its own back action in place of the one of the area just left. A guest
// closes the frame; with a language stored before this opening there is no earlier step, so the
// button goes; otherwise back leads to the language area.
void Controller_AppTitle::OnClickBackButtonInCases() {
  Page_AppTitle* page = page_AppTitle();
  if (!page) return;
  if (IsGuest()) {
    page->OnClickBack = [] { UIManager::Instance()->CloseFrame(true); };
  } else if (isLanguageCodeExist) {
    page->HideBackButton();
    page->OnClickBack = nullptr;
  } else {
    engine::Ref<Page_AppTitle> view(page);
    page->OnClickBack = [view] {
      if (view) view->PlayWelcomeToLanguage();
    };
  }
}

void Controller_AppTitle::OnClickAlreadyMaker() {
  Page_AppTitle* page = page_AppTitle();
  if (!page) return;
  page->ShowSignInArea();
  engine::Ref<Controller_AppTitle> self(this);
  page->OnClickBack = [self] {
    if (!self || !self->page_AppTitle()) return;
    Page_AppTitle* view = self->page_AppTitle();
    view->ShowWelcomeArea();
    view->SetSignInEmail("");
    view->SetSignInPassword("");
    // This replaces OnClickBack, the handler running at this moment, so it stays the last
    // statement: nothing after it may use the captured self.
    self->OnClickBackButtonInCases();
  };
  SendEvent("viewed_login");
}

// Used on entering the sign-up area and on returning to it from the nickname step. The caller must
// have checked the page, which is used here without a test.
void Controller_AppTitle::SetBackToWelcomeFromSignUp() {
  engine::Ref<Controller_AppTitle> self(this);
  page_AppTitle()->OnClickBack = [self] {
    if (!self || !self->page_AppTitle()) return;
    Page_AppTitle* view = self->page_AppTitle();
    view->ShowWelcomeArea();
    view->SetSignUpEmail("");
    view->SetSignUpPassword("");
    self->OnClickBackButtonInCases();
  };
}

void Controller_AppTitle::OnClickUsingFirst() {
  Page_AppTitle* page = page_AppTitle();
  if (!page) return;
  page->ShowSignUpArea();
  SetBackToWelcomeFromSignUp();
  SendEvent("viewed_SignUp");
}

void Controller_AppTitle::OnClickClassCodeSignIn() {
  Page_AppTitle* page = page_AppTitle();
  if (!page) return;
  page->ShowClassCodeSignInArea();
  engine::Ref<Controller_AppTitle> self(this);
  page->OnClickBack = [self] {
    if (!self || !self->page_AppTitle()) return;
    self->page_AppTitle()->ShowWelcomeArea();
    self->OnClickBackButtonInCases();
  };
  SendEvent("clicked_classCodeLogin");
}

void Controller_AppTitle::OnAnonymousUserSignIn() {
  if (Model_AppTitle* model = model_AppTitle()) model->SignUpWithAnonymous();
  Accounts::FetchUserDatas();
  SendEvent("clicked_guestLogin");
}

void Controller_AppTitle::OnClickEmailSignIn() {
  Page_AppTitle* page = page_AppTitle();
  if (!page || isSigningIn) return;
  std::string email = page->SignInEmail();
  std::string password = page->SignInPassword();
  if (email.empty()) return ErrorToast("message_signIn_invalid_email");
  // The length counts UTF-16 units, not UTF-8 bytes: "abcdé" has 6 bytes but 5 units and is
  // refused, while "abcdef" has 6 units and passes.
  if (engine::text::ToUtf16(password).size() < MIN_PASSWORD_LENGTH) return ErrorToast("message_signIn_wrong_password");
  SignInWithEmail(std::move(email), std::move(password)).Forget();
}

engine::Task<> Controller_AppTitle::SignInWithEmail(std::string email, std::string password) {
  Model_AppTitle* model = model_AppTitle();
  if (!model) co_return;
  engine::Ref<Controller_AppTitle> self(this);
  isSigningIn = true;
  page_AppTitle()->ShowLoader();
  // The address is copied, not moved, because CheckPasswordReset needs it after the reply; the
  // password has no further use here.
  engine::Task<Json> sending = model->SignInWithEmailAsync(email, std::move(password));
  Json reply = co_await sending;
  if (!self) co_return;
  // Flag and loader are reset before the on-screen test. Returning first would leave the button
  // ignoring taps and the loader showing when the page comes back.
  self->isSigningIn = false;
  if (self->page_AppTitle()) self->page_AppTitle()->HideLoader();
  if (!self->IsOnScreen()) co_return;
  std::optional<int64_t> status = StatusOf(reply);
  if (status == 201)
    self->CheckPasswordReset(reply, email);
  else if (status == 400)
    ErrorToast("message_wrongRequest");
  else if (status == 403)
    ErrorToast("message_emailNotFound");
  else if (status == 500)
    ErrorToast("message_wrongPassword");
  else
    ErrorToast("message_signInFailed");
}

void Controller_AppTitle::CheckPasswordReset(const Json& reply, const std::string& email) {
  auto provider = reply.find("authProvider");
  if (provider != reply.end() && !provider->is_null()) {
    // A provider that is not a string is passed on as its JSON text, for example the number 7 as
    // "7", so the popup gets a string either way.
    std::string letter = provider->is_string() ? provider->get<std::string>() : provider->dump();
    UIManager::Instance()->OpenPopupAsync(FRAME_KEY::POPUP_SNS_SIGN_IN_ALERT, engine::Args{letter}).Forget();
    return;
  }
  auto verified = reply.find("isVerified");
  auto token = reply.find("token");
  // Comparing with Json(true) checks the type too, so the string "true" or the number 1 does not
  // count as verified.
  if (verified != reply.end() && *verified == Json(true) && token != reply.end() && token->is_string()) {
    Accounts::StoreUserToken(token->get<std::string>());
    Accounts::FetchUserDatas();
    return;
  }
  UIManager::Instance()->OpenPopupAsync(FRAME_KEY::POPUP_PASSWORD_RESET, engine::Args{email}).Forget();
}

void Controller_AppTitle::OnClickSignUp() {
  Page_AppTitle* page = page_AppTitle();
  if (!page || isCheckingEmail) return;
  std::string email = page->SignUpEmail();
  if (email.empty()) return ErrorToast("message_signIn_invalid_email");
  // Only emptiness and length are judged here. The model judges the address format, and SignUp
  // reads the password from the page again once the nickname is complete.
  if (engine::text::ToUtf16(page->SignUpPassword()).size() < MIN_PASSWORD_LENGTH) return ErrorToast("message_signIn_wrong_password");
  CheckEmail(std::move(email)).Forget();
}

engine::Task<> Controller_AppTitle::CheckEmail(std::string email) {
  Model_AppTitle* model = model_AppTitle();
  if (!model) co_return;
  engine::Ref<Controller_AppTitle> self(this);
  isCheckingEmail = true;
  bool isFree = false;
  std::string failure;
  // The callbacks write to locals of this coroutine, which stay alive while the task is awaited.
  // The model calls exactly one of them, so when isFree is still false, failure holds the key to
  // show.
  engine::Task<> checking =
      model->IsEmailExist(std::move(email), [&failure](const std::string& key) { failure = key; }, [&isFree] { isFree = true; });
  co_await checking;
  if (!self) co_return;
  self->isCheckingEmail = false;
  if (!self->IsOnScreen()) co_return;
  if (isFree)
    self->OpenNicknameStep();
  else
    ErrorToast(failure);
}

void Controller_AppTitle::OpenNicknameStep() {
  Page_AppTitle* page = page_AppTitle();
  page->ShowInputNicknameArea();
  engine::Ref<Controller_AppTitle> self(this);
  page->OnClickComplete = [self] {
    if (self && !self->isSigningUp) self->SignUpWithEmail().Forget();
  };
  // Back goes one step, to the sign-up area, and clears only the nickname. The last call installs
  // the next way back and replaces the handler now running, so nothing may follow it.
  page->OnClickBack = [self] {
    if (!self || !self->page_AppTitle()) return;
    Page_AppTitle* view = self->page_AppTitle();
    view->ShowSignUpArea();
    view->SetNickname("");
    SendEvent("viewed_SignUp");
    self->SetBackToWelcomeFromSignUp();
  };
}

engine::Task<> Controller_AppTitle::SignUpWithEmail() { return SignUp(false); }

engine::Task<> Controller_AppTitle::SignUpWithSocial() { return SignUp(true); }

engine::Task<> Controller_AppTitle::SignUp(bool social) {
  Model_AppTitle* model = model_AppTitle();
  Page_AppTitle* page = page_AppTitle();
  if (!model || !page) co_return;
  engine::Ref<Controller_AppTitle> self(this);
  isSigningUp = true;
  std::string failure;
  std::string token;
  auto onFailure = [&failure](const std::string& key) { failure = key; };
  auto onSuccess = [&token](const std::string& value) { token = value; };
  // The page's texts are read before the wait, so typing during the request does not change what
  // is sent.
  engine::Task<> sending =
      social ? model->SignUpWithSocialAsync(page->Nickname(), socialEmail, socialProvider, onFailure, onSuccess)
             : model->SignUpWithEmailAsync(page->Nickname(), page->SignUpEmail(), page->SignUpPassword(), onFailure, onSuccess);
  co_await sending;
  if (!self) co_return;
  self->isSigningUp = false;
  if (!self->IsOnScreen()) co_return;
  // An empty failure means success, because the model answers each sign-up with one callback and
  // its failure key is not empty.
  if (!failure.empty()) co_return ErrorToast(failure);
  Accounts::StoreUserToken(token);
  Accounts::FetchUserDatas();
}

void Controller_AppTitle::OnClickVerifyingClassCode() {
  Page_AppTitle* page = page_AppTitle();
  if (!page || isCheckingClassCode) return;
  std::string code = Model_AppTitle::TrimmedClassCode(page->ClassCode());
  if (code.empty()) return ErrorToast("message_popup_fail_enter_class_code");
  CheckClassCodeAsync(std::move(code)).Forget();
}

engine::Task<> Controller_AppTitle::CheckClassCodeAsync(std::string classCode) {
  Model_AppTitle* model = model_AppTitle();
  if (!model) co_return;
  engine::Ref<Controller_AppTitle> self(this);
  isCheckingClassCode = true;
  page_AppTitle()->ShowLoader();
  engine::Task<Json> checking = model->IsClassCodeValidAsync(std::move(classCode));
  Json reply = co_await checking;
  if (!self) co_return;
  self->isCheckingClassCode = false;
  Page_AppTitle* page = self->page_AppTitle();
  if (page) page->HideLoader();
  if (!page || !self->IsOnScreen()) co_return;
  std::optional<int64_t> status = StatusOf(reply);
  std::optional<int> classId;
  // Each test guards the next: on a non-const Json, [] would insert a null for an absent key and
  // throw on a value such as a string or number.
  if (status == 200 && reply.contains("data") && reply["data"].is_object() && reply["data"].contains("id") &&
      reply["data"]["id"].is_number_integer())
    classId = reply["data"]["id"].get<int>();
  // A success without a usable class id counts as no status. With "success" true and an empty
  // "data" object the model sets 200, classId stays empty, and the last branch shows the general
  // failure.
  if (status == 200 && !classId) status.reset();
  if (status == 200) {
    page->ShowInputNicknameArea();
    engine::Ref<Page_AppTitle> view(page);
    int id = *classId;
    // The id is captured by value because classId ends with this coroutine; the nickname is read
    // at tap time, after the user has typed it.
    page->OnClickComplete = [view, id] {
      if (!view) return;
      UIManager::Instance()->OpenPopupAsync(FRAME_KEY::POPUP_CLASS_CODE_ALERT, engine::Args{view->Nickname(), id}).Forget();
    };
  } else if (status == 400) {
    ErrorToast("message_wrongRequest");
  } else if (status == 404006) {
    // Such a value is no HTTP status: the model copies the reply's "code" into "statusCode" when
    // the check did not succeed.
    ErrorToast("text_not_class");
  } else if (status) {
    ErrorToast("message_fail_class_code_bad_request");
  } else {
    ErrorToast("message_signInFailed");
  }
}

// Google needs a flag, set for as long as its coroutine runs. The Microsoft task ends before the
// outcome is known, so the attempt itself is asked whether it is still pending.
bool Controller_AppTitle::IsSocialSignInRunning() const {
  Page_AppTitle* page = page_AppTitle();
  return isGoogleSigningIn || (page && Accounts::MicrosoftSignInAttempt::IsPending(page->WebView()));
}

void Controller_AppTitle::OnClickGoogleSignIn() {
  if (!page_AppTitle() || !model_AppTitle() || IsSocialSignInRunning()) return;
  SignInWithGoogle().Forget();
}

engine::Task<> Controller_AppTitle::SignInWithGoogle() {
  engine::Ref<Controller_AppTitle> self(this);
  isGoogleSigningIn = true;
  page_AppTitle()->ShowLoader();
  // Outcomes that arrive after the page left the screen do nothing.
  auto onFailure = [self](const std::string& key) {
    if (self && self->IsOnScreen()) ErrorToast(key);
  };
  auto onNewUser = [self](const Json& record) {
    if (self && self->IsOnScreen()) self->OnNewUserSignIn(record);
  };
  auto onExisting = [self] {
    if (self && self->IsOnScreen()) Accounts::FetchUserDatas();
  };
  engine::Task<> signingIn = model_AppTitle()->SignInWithGoogle(onFailure, onNewUser, onExisting);
  // The model handles errors of the account sign-in and the token exchange itself. This catch
  // takes whatever else is thrown, so the flag below is still cleared; otherwise the Google and
  // Microsoft buttons would go on ignoring taps.
  try {
    co_await signingIn;
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("Error : ") + error.what());
  }
  if (!self) co_return;
  self->isGoogleSigningIn = false;
  if (Page_AppTitle* page = self->page_AppTitle()) page->HideLoader();
}

void Controller_AppTitle::OnClickMicrosoftSignIn() {
  Page_AppTitle* page = page_AppTitle();
  Model_AppTitle* model = model_AppTitle();
  if (!page || !model || IsSocialSignInRunning()) return;
  if (!page->WebView()) {
    engine::Log::Error("Controller_AppTitle: the title page has no web view for the Microsoft sign-in");
    return;
  }
  engine::Ref<Controller_AppTitle> self(this);
  // The task finishes once the attempt has been started, so its end says nothing about the
  // sign-in. The outcome comes later through these callbacks, and each tests self and the screen
  // again.
  model
      ->SignInWithMicrosoft(
          page->WebView(),
          [self](const std::string& key) {
            if (self && self->IsOnScreen()) ErrorToast(key);
          },
          [self] {
            if (self && self->IsOnScreen()) Accounts::FetchUserDatas();
          },
          [self](const Json& record) {
            if (self && self->IsOnScreen()) self->OnNewUserSignIn(record);
          })
      .Forget();
}

void Controller_AppTitle::OnNewUserSignIn(const Json& record) {
  Page_AppTitle* page = page_AppTitle();
  if (!page) return;
  auto text = [&record](const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  // Kept in members because SignUp reads them when the complete button is tapped, long after the
  // record passed in here may be gone.
  socialEmail = text("email");
  socialProvider = text("authProvider");
  engine::Ref<Controller_AppTitle> self(this);
  page->OnClickComplete = [self] {
    if (self && !self->isSigningUp) self->SignUpWithSocial().Forget();
  };
  page->ShowInputNicknameArea();
}

}  // namespace KIVO
