// The account server for the accounts tests, on engine::testing::LoopbackServer: e-mail sign-in (the
// password decrypted with the test configuration's key and IV and compared), the address check,
// e-mail sign-up, class-code validation, temporary class accounts and the reset link. Its users are
// verified, unverified, with provider "G" or "M", and temporary class members; the class "AB12CD"
// (id 17) has room, "FULL99" (id 18) is full. Signed-in users (by bearer) read their data, change
// the nickname (PUT and PATCH), join and leave classes, delete the account, and a temporary one
// links an e-mail account. It plays Google's token endpoint and Google sign-in path, social sign-up
// and the survey answers. Faults go through server().
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing/LoopbackServer.h"

namespace KIVO::testing {

// A signed-in user the bearer routes answer for.
struct FakeUser {
  int id = 0;
  std::string email;
  std::string nickName;
  bool isTemp = false;
  std::string authProvider = "E";
  std::optional<int> classId;
};

struct FakeAccount {
  std::string password;
  bool isVerified = true;
  std::optional<std::string> authProvider;  // "G", "M"; none for an e-mail account
  std::string token;
};

class FakeAccountServer {
 public:
  // The test configuration the app encrypts passwords with.
  static constexpr const char* ORG_KEY = "test-org-key-for-the-accounts-tests-000000000";
  static constexpr const char* ORG_IV = "00112233445566778899aabbccddeeff";
  static constexpr const char* VERIFIED = "verified@kivo.test";
  static constexpr const char* UNVERIFIED = "unverified@kivo.test";
  static constexpr const char* GOOGLE = "google@kivo.test";
  static constexpr const char* MICROSOFT = "microsoft@kivo.test";
  static constexpr const char* PASSWORD = "secret-pw1";
  static constexpr const char* VERIFIED_TOKEN = "verified-token-0042";
  static constexpr const char* CLASS_CODE = "AB12CD";
  static constexpr int CLASS_ID = 17;
  static constexpr const char* FULL_CLASS_CODE = "FULL99";
  static constexpr int FULL_CLASS_ID = 18;
  static constexpr const char* CLASS_MINISTRY = "seoul";
  static constexpr const char* CLASS_NAME = "Maker class";
  static constexpr const char* CLASS_START = "2024-03-02T09:00:00Z";
  // Signed-in users: a member of class 17 ("Kim", id 41), a temporary member of class 17 (id 42) and a
  // member without class.
  static constexpr const char* MEMBER_TOKEN = "member-token-0051";
  static constexpr const char* TEMP_TOKEN = "temp-token-0052";
  static constexpr const char* NO_CLASS_TOKEN = "noclass-token-0053";
  static constexpr const char* LINKED_TOKEN = "linked-token-0054";
  // Google: the token endpoint ("/token") issues access tokens for the test client and its secret
  // only, and the Google sign-in path accepts only those. The first code is an existing account,
  // the second a new one (its reply has no "email"). Access tokens hold "+", "/" and "=".
  static constexpr const char* GOOGLE_CLIENT_ID = "test-google-web-client.apps.test";
  static constexpr const char* GOOGLE_SECRET = "test-google-client-secret-0061";
  static constexpr const char* GOOGLE_EXISTING_CODE = "google-code-existing-0062";
  static constexpr const char* GOOGLE_NEW_CODE = "google-code-new-0063";
  static constexpr const char* GOOGLE_SESSION_TOKEN = "google-session-token-0064";
  // A social sign-up with this nickname is refused.
  static constexpr const char* TAKEN_NICKNAME = "taken";

  FakeAccountServer();
  bool Start() { return server_.Start(); }
  const std::string& baseUrl() const { return server_.baseUrl(); }
  engine::testing::LoopbackServer& server() { return server_; }

  // The requests received so far whose path starts with prefix ("" for all).
  std::vector<engine::testing::ReceivedRequest> Requests(const std::string& prefix = "") const;
  // The access token the endpoint issues for a code.
  static std::string AccessTokenFor(const std::string& code);
  // The JSON bodies of the social sign-ups and of the survey answers, in order.
  std::vector<std::string> SocialSignUps() const;
  std::vector<std::string> SurveyAnswers() const;
  // The passwords the login and sign-up routes decrypted, in order.
  std::vector<std::string> DecryptedPasswords() const;
  // The temporary class accounts made so far (their names).
  std::vector<std::string> TemporaryAccounts() const;
  bool HasAccount(const std::string& email) const;
  // The signed-in user of a token, if the server still has it.
  std::optional<FakeUser> UserOf(const std::string& token) const;
  // Puts the user of a token in a class, or in none.
  void SetClassOf(const std::string& token, std::optional<int> classId);
  // The value the request's Authorization header was sent with, as the server's log keeps it.
  static bool CarriesBearer(const engine::testing::ReceivedRequest& request, const std::string& token);

  // The cipher text the app sends, decrypted as the server does: Base64 of the IV and the cipher.
  static std::optional<std::string> DecryptPassword(const std::string& cipherText);

 private:
  engine::testing::Reply Login(const engine::testing::ReceivedRequest& request);
  engine::testing::Reply Exists(const engine::testing::ReceivedRequest& request);
  engine::testing::Reply SignUp(const engine::testing::ReceivedRequest& request);
  engine::testing::Reply Validate(const engine::testing::ReceivedRequest& request);
  engine::testing::Reply JoinClass(const engine::testing::ReceivedRequest& request);
  engine::testing::Reply ResetLink(const engine::testing::ReceivedRequest& request);
  engine::testing::Reply UserData(const engine::testing::ReceivedRequest& request);
  engine::testing::Reply DeleteUser(const engine::testing::ReceivedRequest& request);
  engine::testing::Reply ChangeName(const engine::testing::ReceivedRequest& request);
  engine::testing::Reply EnterClass(const engine::testing::ReceivedRequest& request);
  engine::testing::Reply LeaveClass(const engine::testing::ReceivedRequest& request);
  engine::testing::Reply LinkEmail(const engine::testing::ReceivedRequest& request);
  engine::testing::Reply IssueToken(const engine::testing::ReceivedRequest& request);
  engine::testing::Reply GoogleSignIn(const engine::testing::ReceivedRequest& request);
  engine::testing::Reply Survey(const engine::testing::ReceivedRequest& request);
  // The token whose bearer the request carries; none for an unknown one. Needs mutex_.
  std::optional<std::string> TokenOf(const engine::testing::ReceivedRequest& request) const;

  engine::testing::LoopbackServer server_;
  mutable std::mutex mutex_;
  std::map<std::string, FakeAccount> accounts_;
  std::vector<std::string> decrypted_;
  std::vector<std::string> temporary_;
  std::map<std::string, FakeUser> users_;  // by token
  std::vector<std::string> socialSignUps_, surveys_;
};

}  // namespace KIVO::testing
