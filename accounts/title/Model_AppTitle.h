// The requests of the title page: e-mail sign-in, the address check and e-mail sign-up, the guest
// entry, the class-code check of the class-code road, and the Google and Microsoft roads with the
// social sign-up. None carries a bearer token; no code, secret or token is logged. Replies come
// back as the server sent them, with "statusCode" added where the caller maps it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/framework/Model.h"
#include "platform/cloud/GoogleSignIn.h"
#include "platform/web/WebView.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"

namespace KIVO {

class Model_AppTitle : public Model {
 public:
  using Json = nlohmann::ordered_json;
  using OnFailure = std::function<void(const std::string& localizationKey)>;

  static constexpr const char* SIGN_IN_PATH = "/user/users/auth/login";
  static constexpr const char* EMAIL_EXISTS_PATH = "/user/users/exists?email=";
  static constexpr const char* SIGN_UP_PATH = "/user/users";
  // A dot-atom local part (letters, digits, "-", "_", "+", single dots between), "@", and a domain of two or
  // more labels (letters and digits, "-" inside a label). No space, no empty label.
  static constexpr const char* SIGN_UP_EMAIL_PATTERN =
      "^[0-9a-zA-Z_+-]+(\\.[0-9a-zA-Z_+-]+)*@[0-9a-zA-Z]([0-9a-zA-Z-]*[0-9a-zA-Z])?"
      "(\\.[0-9a-zA-Z]([0-9a-zA-Z-]*[0-9a-zA-Z])?)+$";
  // The longest address a mail server takes; a longer one is not in the format.
  static constexpr size_t MAX_EMAIL_LENGTH = 254;

  static constexpr const char* GOOGLE_SIGN_IN_PATH = "/user/users/auth/google?access_token=";
  static constexpr const char* GOOGLE_TOKEN_PATH = "/token";
  static constexpr const char* SIGN_IN_FAILED_GENERAL = "message_signIn_failed_general";

  // Settings of the configuration asset.
  static std::string GOOGLE_WEB_CLIENT_ID();
  static std::string GOOGLE_SECRET();
  static std::string MICROSOFT_CLIENT_ID();

  void Initialize() override {}

  // Google: configure and sign in, exchange the code at the token endpoint, then the app server's
  // Google path with the access token as an encoded query value. A new account (its "email" filled
  // from the Google account when absent) goes to onNewUser; an existing one stores its token first.
  engine::Task<> SignInWithGoogle(OnFailure onFailure, std::function<void(const Json& record)> onNewUser,
                                  std::function<void()> onExistingUser);
  // POST the four form fields; the reply's "access_token", or none (onFailure has then been called).
  engine::Task<std::optional<std::string>> GetAccessTokenAsync(engine::cloud::GoogleSignInResult result, OnFailure onFailure);
  // Microsoft in the page's own view: the outcome arrives through the callbacks once the callback
  // page has sent its message; a token is stored before onComplete.
  engine::Task<> SignInWithMicrosoft(engine::web::WebView* webView, OnFailure onFailure, std::function<void()> onComplete,
                                     std::function<void(const Json& record)> onNewUser);
  // POST "/user/users" with social true; "success" true hands "data"."token" to onSuccess.
  engine::Task<> SignUpWithSocialAsync(std::string name, std::string email, std::string provider, OnFailure onFailure,
                                       std::function<void(const std::string& token)> onSuccess);

  // POST the e-mail and the encrypted password as form fields; "statusCode" := the HTTP status when
  // the reply has none.
  engine::Task<Json> SignInWithEmailAsync(std::string email, std::string password);
  // An address failing the sign-up pattern sends nothing and fails with the format key; otherwise the
  // existence query: "success" true is free, false taken, anything else a failed sign-in.
  engine::Task<> IsEmailExist(std::string email, OnFailure onFailure, std::function<void()> onSuccess);
  engine::Task<> SignUpWithEmailAsync(std::string name, std::string email, std::string password, OnFailure onFailure,
                                      std::function<void(const std::string& token)> onSuccess);
  // The guest: the token "anonymous", kept and stored; no request.
  void SignUpWithAnonymous();
  // GET the validation path with the code as one path segment; "statusCode" := 200 for "success"
  // true, else the reply's "code" when it has one (none for no reply).
  static engine::Task<Json> IsClassCodeValidAsync(std::string classCode);

  static bool IsSignUpEmailFormat(const std::string& email);
  static std::string ClassCodeValidationPath(const std::string& classCode);
  // The typed code without surrounding blanks; empty means no code.
  static std::string TrimmedClassCode(const std::string& typed);
};

}  // namespace KIVO
