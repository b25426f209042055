// GCC 12 reports a false maybe-uninitialized inside <regex>.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "accounts/title/Model_AppTitle.h"

#include <regex>

#include "accounts/title/SignInRoad.h"
#include "app/network/api/KivoApiRequest.h"
#include "platform/core/log/Log.h"
#include "platform/net/UrlEncoding.h"

namespace KIVO {

engine::Task<Model_AppTitle::Json> Model_AppTitle::SignInWithEmailAsync(std::string email, std::string password) {
  KivoApiRequest request;
  request.AddField("email", email).AddField("password", Accounts::EncryptPassword(password));
  engine::Task<Json> sending = request.PostAsync(SIGN_IN_PATH);
  Json reply = co_await sending;
  if (!reply.contains("statusCode")) reply["statusCode"] = request.StatusCode;
  co_return reply;
}

engine::Task<> Model_AppTitle::IsEmailExist(std::string email, OnFailure onFailure, std::function<void()> onSuccess) {
  if (!IsSignUpEmailFormat(email)) {
    onFailure("message_signUp_invalid_emailFormat");
    co_return;
  }
  KivoApiRequest request;
  engine::Task<Json> sending = request.GetAsync(std::string(EMAIL_EXISTS_PATH) + email);
  Json reply = co_await sending;
  auto success = reply.find("success");
  if (success == reply.end() || !success->is_boolean())
    onFailure("message_signInFailed");
  else if (success->get<bool>())
    onSuccess();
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
  return std::regex_match(email, pattern);
}

std::string Model_AppTitle::TrimmedClassCode(const std::string& typed) {
  size_t first = typed.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return typed.substr(first, typed.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Model_AppTitle::ClassCodeValidationPath(const std::string& classCode) {
  return "/user/departments/" + engine::net::EscapePathSegment(classCode) + "/validate";
}

}  // namespace KIVO
