// GCC 12 reports a false maybe-uninitialized inside <regex>.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "accounts/title/Model_AppTitle.h"

#include <regex>

#include "accounts/social/MicrosoftSignIn.h"
#include "accounts/title/SignInRoad.h"
#include "app/network/AppConfig.h"
#include "app/network/api/KivoApiRequest.h"
#include "platform/core/log/Log.h"
#include "platform/core/text/JsonDepth.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlEncoding.h"

namespace KIVO {

engine::Task<Model_AppTitle::Json> Model_AppTitle::SignInWithEmailAsync(std::string email, std::string password) {
  KivoApiRequest request;
  request.AddField("email", email).AddField("password", Accounts::EncryptPassword(password));
  engine::Task<Json> sending = request.PostAsync(SIGN_IN_PATH);
  Json reply = co_await sending;
  // A status in the reply wins over the HTTP one. A reply without the field over HTTP 201 gets
  // 201, which the controller takes as a sign-in; the failure object keeps its own "" and so ends
  // in the general message.
  if (!reply.contains("statusCode")) reply["statusCode"] = request.StatusCode;
  co_return reply;
}

namespace {

// The typed address as a query value: every piece between the "@"s escaped, so that no "&", "#" or space
// of the typing changes the query and a "+" is not read as a space; the "@"s stay as they are.
std::string EmailQueryValue(const std::string& email) {
  std::string value;
  size_t start = 0;
  for (size_t at = email.find('@'); at != std::string::npos; at = email.find('@', start)) {
    value += engine::net::EscapeQueryComponent(std::string_view(email).substr(start, at - start)) + "@";
    start = at + 1;
  }
  // With no "@" this escapes the whole text. After a closing "@" start equals the size, for which
  // substr gives an empty piece and does not throw.
  return value + engine::net::EscapeQueryComponent(std::string_view(email).substr(start));
}

}  // namespace

// Calls exactly one callback on each path, which CheckEmail relies on. A malformed address fails
// with the format key even when the server reports it as free.
engine::Task<> Model_AppTitle::IsEmailExist(std::string email, OnFailure onFailure, std::function<void()> onSuccess) {
  // The existence query goes out whatever the format; the format decides first when the reply is in.
  const bool wellFormed = IsSignUpEmailFormat(email);
  KivoApiRequest request;
  engine::Task<Json> sending = request.GetAsync(std::string(EMAIL_EXISTS_PATH) + EmailQueryValue(email));
  Json reply = co_await sending;
  if (!wellFormed) {
    onFailure("message_signUp_invalid_emailFormat");
    co_return;
  }
  auto success = reply.find("success");
  // The type is tested first because get<bool> throws on anything but a boolean. The failure test
  // below compares the whole reply, so no field may be added to it before that point.
  if (success != reply.end() && success->is_boolean() && success->get<bool>())
    onSuccess();
  else if (reply == KivoApiRequest::FailureObject())
    onFailure("message_signIn_network_unstable");  // no usable reply: the address may well be free
  else
    onFailure("message_signUp_email_already_inuse");
}

engine::Task<> Model_AppTitle::SignUpWithEmailAsync(std::string name, std::string email, std::string password,
                                                    OnFailure onFailure,
                                                    std::function<void(const std::string&)> onSuccess) {
  KivoApiRequest request;
  request.AddField("email", email)
      .AddField("name", name)
      .AddField("password", Accounts::EncryptPassword(password))
      .AddField("social", false)
      .AddField("thumbnail", "")
      .AddField("authProvider", "");
  engine::Task<Json> sending = request.PostAsync(SIGN_UP_PATH);
  Json reply = co_await sending;
  // Points into reply, so reply must stay alive and unchanged until onSuccess has been given its
  // copy of the text.
  const Json* token = nullptr;
  if (reply.value("success", Json(false)) == Json(true) && reply.contains("data") && reply["data"].is_object() &&
      reply["data"].contains("token") && reply["data"]["token"].is_string())
    token = &reply["data"]["token"];
  if (token)
    onSuccess(token->get<std::string>());
  else
    onFailure("message_signUp_failed");
}

void Model_AppTitle::SignUpWithAnonymous() { Accounts::StoreUserToken("anonymous"); }

engine::Task<Model_AppTitle::Json> Model_AppTitle::IsClassCodeValidAsync(std::string classCode) {
  KivoApiRequest request;
  engine::Task<Json> sending = request.GetAsync(ClassCodeValidationPath(classCode));
  Json reply = co_await sending;
  auto success = reply.find("success");
  // The result is folded into one number for the controller. A "success" of true gives 200;
  // "success" false with "code" 404006 gives 404006; with neither, "statusCode" is removed, so
  // that a value the server sent there is not taken for a result.
  if (success != reply.end() && *success == Json(true))
    reply["statusCode"] = 200;
  else if (reply.contains("code") && reply["code"].is_number_integer())
    reply["statusCode"] = reply["code"];
  else
    reply.erase("statusCode");
  co_return reply;
}

bool Model_AppTitle::IsSignUpEmailFormat(const std::string& email) {
  static const std::regex pattern(SIGN_UP_EMAIL_PATTERN);
  // The length check first also keeps the matcher's recursion short.
  return email.size() <= MAX_EMAIL_LENGTH && std::regex_match(email, pattern);
}

std::string Model_AppTitle::TrimmedClassCode(const std::string& typed) {
  size_t first = typed.find_first_not_of(" \t\r\n");
  // Blanks alone must stop here, as substr would throw for npos. For " AB12 " first is 1 and the
  // last non-blank is 4, so 4 - 1 + 1 = 4 characters are kept; blanks inside the code stay.
  if (first == std::string::npos) return "";
  return typed.substr(first, typed.find_last_not_of(" \t\r\n") - first + 1);
}

// The caller rules out an empty code, which would leave an empty segment in the path.
std::string Model_AppTitle::ClassCodeValidationPath(const std::string& classCode) {
  return "/user/departments/" + engine::net::EscapePathSegment(classCode) + "/validate";
}

std::string Model_AppTitle::GOOGLE_WEB_CLIENT_ID() { return AppConfig::Current()->googleWebClientId; }
std::string Model_AppTitle::GOOGLE_SECRET() { return AppConfig::Current()->googleClientSecret; }
std::string Model_AppTitle::MICROSOFT_CLIENT_ID() { return AppConfig::Current()->microsoftClientId; }

engine::Task<> Model_AppTitle::SignInWithGoogle(OnFailure onFailure, std::function<void(const Json&)> onNewUser,
                                                std::function<void()> onExistingUser) {
  engine::cloud::GoogleSignIn::Configure({GOOGLE_WEB_CLIENT_ID(), true, true, true});
  engine::cloud::GoogleSignInResult account;
  // The account is declared outside the try because the code and the e-mail address are needed
  // after it.
  try {
    engine::Task<engine::cloud::GoogleSignInResult> signingIn = engine::cloud::GoogleSignIn::SignIn();
    account = co_await signingIn;
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("Error : ") + error.what());
    onFailure(SIGN_IN_FAILED_GENERAL);
    co_return;
  }
  // Registered before the exchange, because the text of an exception thrown there is written to
  // the log.
  if (!account.authCode.empty()) engine::Log::RegisterSecret(account.authCode);
  engine::Task<std::optional<std::string>> exchanging = GetAccessTokenAsync(account, onFailure);
  std::optional<std::string> accessToken = co_await exchanging;
  // GetAccessTokenAsync has already called onFailure, so a second call here would show the error
  // twice.
  if (!accessToken) co_return;
  KivoApiRequest request;
  engine::Task<Json> sending = request.GetAsync(GOOGLE_SIGN_IN_PATH + engine::net::EscapeQueryComponent(*accessToken));
  Json reply = co_await sending;
  if (request.StatusCode != 200) {
    onFailure(SIGN_IN_FAILED_GENERAL);
    co_return;
  }
  // Tested before the token, since a new account has none to offer yet: its reply goes to the
  // nickname step, and the token comes from the later sign-up.
  if (reply.value("newUser", Json(false)) == Json(true)) {
    if (!reply.contains("email")) reply["email"] = account.email;
    onNewUser(reply);
    co_return;
  }
  auto token = reply.find("token");
  if (token == reply.end() || !token->is_string() || token->get<std::string>().empty()) {
    onFailure(SIGN_IN_FAILED_GENERAL);
    co_return;
  }
  Accounts::StoreUserToken(token->get<std::string>());
  onExistingUser();
}

engine::Task<std::optional<std::string>> Model_AppTitle::GetAccessTokenAsync(engine::cloud::GoogleSignInResult result,
                                                                             OnFailure onFailure) {
  engine::net::HttpRequest request;
  request.method = engine::net::HttpMethod::POST;
  request.url = AppConfig::Current()->googleTokenUrl + GOOGLE_TOKEN_PATH;
  request.timeoutSeconds = 10;
  request.body = engine::net::Form{{{"client_id", GOOGLE_WEB_CLIENT_ID()},
                                    {"client_secret", GOOGLE_SECRET()},
                                    {"code", result.authCode},
                                    {"grant_type", "authorization_code"}},
                                   {}};
  engine::Task<engine::net::HttpResponse> sending = engine::net::HttpClient::Send(std::move(request));
  std::optional<std::string> accessToken;
  try {
    engine::net::HttpResponse response = co_await sending;
    Json reply = engine::ParseJson<Json>(response.text, false);
    // The transport must have finished, the status must be a success and the token a non-empty
    // string. Otherwise only the status is logged, not the body; a 400 reply leaves accessToken
    // empty.
    if (response.result == engine::net::HttpResult::FINISHED && response.IsSuccessStatus() && reply.is_object() &&
        reply.contains("access_token") && reply["access_token"].is_string() &&
        !reply["access_token"].get<std::string>().empty())
      accessToken = reply["access_token"].get<std::string>();
    else
      engine::Log::Error("Error : the token exchange failed with status " + std::to_string(response.status));
  } catch (const std::exception& error) {
    // Does not return here: a thrown error falls through to the same failure call as a refused
    // exchange, so onFailure runs once in either case.
    engine::Log::Error(std::string("Error : ") + error.what());
  }
  if (accessToken) {
    engine::Log::RegisterSecret(*accessToken);
    co_return accessToken;
  }
  onFailure(SIGN_IN_FAILED_GENERAL);
  co_return std::nullopt;
}

engine::Task<> Model_AppTitle::SignInWithMicrosoft(engine::web::WebView* webView, OnFailure onFailure,
                                                   std::function<void()> onComplete,
                                                   std::function<void(const Json&)> onNewUser) {
  // The reply comes after this coroutine has ended, so the callback holds its own Ref to the view
  // and its own copies of the three functions.
  engine::Ref<engine::web::WebView> view(webView);
  Accounts::MicrosoftSignInAttempt::Start(webView, MICROSOFT_CLIENT_ID(), [view, onFailure, onComplete, onNewUser](
                                                                             const Accounts::MicrosoftReply& reply) {
    // Dismissed first, whatever the outcome, so the sign-in page is put away before a callback
    // shows a toast or the nickname area.
    Accounts::MicrosoftSignInAttempt::Dismiss(view.Get());
    switch (reply.kind) {
      case Accounts::MicrosoftReply::Kind::FAILED:
        onFailure(SIGN_IN_FAILED_GENERAL);
        break;
      case Accounts::MicrosoftReply::Kind::NEW_ACCOUNT:
        // Builds the same shape as the Google reply, with the two keys OnNewUserSignIn reads, so
        // both roads share that step.
        onNewUser(Json{{"email", reply.email}, {"authProvider", "M"}});
        break;
      case Accounts::MicrosoftReply::Kind::TOKEN:
        Accounts::StoreUserToken(reply.token);
        onComplete();
        break;
    }
  });
  co_return;
}

// Posts to the same path as the e-mail sign-up, but with "social" true, an empty password and the
// provider kept from the sign-in. One of the two callbacks is called once the reply is in.
engine::Task<> Model_AppTitle::SignUpWithSocialAsync(std::string name, std::string email, std::string provider,
                                                     OnFailure onFailure,
                                                     std::function<void(const std::string&)> onSuccess) {
  KivoApiRequest request;
  request.AddField("email", email)
      .AddField("name", name)
      .AddField("password", "")
      .AddField("social", true)
      .AddField("thumbnail", "")
      .AddField("authProvider", provider);
  engine::Task<Json> sending = request.PostAsync(SIGN_UP_PATH);
  Json reply = co_await sending;
  // The order matters: each contains or type test has to pass before the next lookup or get, and
  // an empty token counts as a failed sign-up.
  if (reply.value("success", Json(false)) == Json(true) && reply.contains("data") && reply["data"].is_object() &&
      reply["data"].contains("token") && reply["data"]["token"].is_string() &&
      !reply["data"]["token"].get<std::string>().empty())
    onSuccess(reply["data"]["token"].get<std::string>());
  else
    onFailure("message_signUp_failed");
}

}  // namespace KIVO
