/*
 * Answers the app's account requests from memory, so that tests can check both the replies and
 * what the app sent. The constructor seeds two separate maps and binds each route to a handler:
 * accounts_, by e-mail, serves login, sign-up and the address check, while users_, by token,
 * serves the routes that need a bearer. A handler parses the request, takes mutex_, finds its user
 * or account, changes the maps and builds a JSON reply. Tests read the recorded passwords, names
 * and bodies back as copies under the same mutex. That mutex is not recursive, so a handler
 * holding it must not call the public readers.
 */
#include "accounts/testing/FakeAccountServer.h"

#include <openssl/evp.h>

#include <strings.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/net/UrlEncoding.h"

namespace KIVO::testing {
namespace {

using engine::testing::ReceivedRequest;
using engine::testing::Reply;
using Json = nlohmann::ordered_json;

Reply JsonReply(int status, const Json& body) { return Reply{status, body.dump(), "application/json", {}}; }

// A URL-encoded form or query: name -> value.
std::map<std::string, std::string> FormOf(const std::string& text) {
  // A repeated name keeps its last value, and a part without "=" is dropped. Splitting happens
  // before unescaping, so an escaped "&" or "=" inside a value does not cut it.
  std::map<std::string, std::string> fields;
  size_t at = 0;
  // The index may equal the size, which happens after a trailing "&": substr then gives an empty
  // pair and the loop ends. Empty text skips the loop and gives an empty map.
  while (at <= text.size() && !text.empty()) {
    size_t end = text.find('&', at);
    std::string pair = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // Cuts at the first "=", so later ones stay in the value: "a=b=c" gives "a" the value "b=c".
    size_t eq = pair.find('=');
    if (eq != std::string::npos)
      fields[engine::net::UnEscapeURL(pair.substr(0, eq))] = engine::net::UnEscapeURL(pair.substr(eq + 1));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return fields;
}

// Gives an empty vector for text that OpenSSL cannot decode, which DecryptPassword then turns down
// as too short for an IV.
std::vector<unsigned char> FromBase64(const std::string& text) {
  std::vector<unsigned char> bytes(text.size() / 4 * 3 + 3);
  int length = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (length < 0) return {};
  // EVP_DecodeBlock counts three bytes for every four characters and includes the padding as zero
  // bytes, so the "=" signs are taken off here. For 36 characters ending in one "=", it returns 27
  // and 26 bytes remain.
  size_t padding = 0;
  for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) ++padding;
  bytes.resize(static_cast<size_t>(length) - padding);
  return bytes;
}

}  // namespace

FakeAccountServer::FakeAccountServer() {
  // The tokens of these four accounts are not keys of users_, so a login with one of them succeeds
  // but its token gets 401 from a route such as GET /user/users. A test that needs a signed-in
  // user takes a token seeded in users_ below.
  accounts_[VERIFIED] = {PASSWORD, true, std::nullopt, VERIFIED_TOKEN};
  accounts_[UNVERIFIED] = {PASSWORD, false, std::nullopt, "unverified-token-0043"};
  accounts_[GOOGLE] = {PASSWORD, true, "G", "google-token-0044"};
  accounts_[MICROSOFT] = {PASSWORD, false, "M", "microsoft-token-0045"};
  server_.Route("POST", "/user/users/auth/login", [this](const ReceivedRequest& r) { return Login(r); });
  server_.Route("GET", "/user/users/exists", [this](const ReceivedRequest& r) { return Exists(r); });
  server_.Route("POST", "/user/users", [this](const ReceivedRequest& r) { return SignUp(r); });
  server_.Route("GET", "/user/departments/[^/]*/validate", [this](const ReceivedRequest& r) { return Validate(r); });
  server_.Route("POST", "/user/users/anonymous", [this](const ReceivedRequest& r) { return JoinClass(r); });
  server_.Route("POST", "/email/user/reset-password", [this](const ReceivedRequest& r) { return ResetLink(r); });
  users_[MEMBER_TOKEN] = {41, "member@kivo.test", "Kim", false, "E", CLASS_ID};
  users_[TEMP_TOKEN] = {42, "", "Pupil", true, "E", CLASS_ID};
  users_[NO_CLASS_TOKEN] = {44, "solo@kivo.test", "Solo", false, "G", std::nullopt};
  server_.Route("GET", "/user/users", [this](const ReceivedRequest& r) { return UserData(r); });
  server_.Route("DELETE", "/user/users", [this](const ReceivedRequest& r) { return DeleteUser(r); });
  server_.Route("PUT", "/user/users", [this](const ReceivedRequest& r) { return ChangeName(r); });
  server_.Route("PATCH", "/user/users", [this](const ReceivedRequest& r) { return ChangeName(r); });
  server_.Route("PUT", "/user/users/department/[^/]*/in", [this](const ReceivedRequest& r) { return EnterClass(r); });
  server_.Route("PUT", "/user/users/department/[^/]*/out", [this](const ReceivedRequest& r) { return LeaveClass(r); });
  server_.Route("PATCH", "/user/users/anonymous/link", [this](const ReceivedRequest& r) { return LinkEmail(r); });
  server_.Route("POST", "/token", [this](const ReceivedRequest& r) { return IssueToken(r); });
  server_.Route("GET", "/user/users/auth/google", [this](const ReceivedRequest& r) { return GoogleSignIn(r); });
  server_.Route("POST", "/user/surveys", [this](const ReceivedRequest& r) { return Survey(r); });
}

// The request log holds a hash of the Authorization value, not the value itself, so the expected
// text is hashed the same way before comparing. The header name is compared without regard to
// case, as HTTP requires.
bool FakeAccountServer::CarriesBearer(const ReceivedRequest& request, const std::string& token) {
  const std::string expected = engine::testing::LoopbackServer::HashSecret("Bearer " + token);
  for (const auto& header : request.headers)
    if (strcasecmp(header.name.c_str(), "Authorization") == 0 && header.value == expected) return true;
  return false;
}

// Tries each known token in turn, because the hashed header cannot be turned back into a key for a
// map lookup. A deleted or replaced token is no longer found, which is how it stops working.
std::optional<std::string> FakeAccountServer::TokenOf(const ReceivedRequest& request) const {
  for (const auto& [token, user] : users_)
    if (CarriesBearer(request, token)) return token;
  return std::nullopt;
}

// Returns a copy, so the result stays valid after the lock is released and does not follow later
// changes.
std::optional<FakeUser> FakeAccountServer::UserOf(const std::string& token) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto user = users_.find(token);
  if (user == users_.end()) return std::nullopt;
  return user->second;
}

// An unknown token is ignored without creating a user. The class id is not checked, so a test can
// set up a state that EnterClass would refuse.
void FakeAccountServer::SetClassOf(const std::string& token, std::optional<int> classId) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto user = users_.find(token);
  if (user != users_.end()) user->second.classId = classId;
}

Reply FakeAccountServer::UserData(const ReceivedRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::optional<std::string> token = TokenOf(request);
  if (!token) return JsonReply(401, {{"success", false}});
  // TokenOf found this key under the same lock, so the subscript cannot insert a blank user. The
  // other handlers rely on this too.
  const FakeUser& user = users_[*token];
  Json data = {{"id", user.id},         {"email", user.email},  {"nickName", user.nickName},
               {"isTemp", user.isTemp}, {"authProvider", user.authProvider}};
  // A user without a class gets no "department" field at all, rather than a null one. Only the id
  // follows the user; the name and start date are the same for whatever class is set.
  if (user.classId)
    data["department"] = {{"id", *user.classId}, {"name", CLASS_NAME}, {"isActivated", true}, {"createdAt", CLASS_START}};
  return JsonReply(200, {{"success", true}, {"data", data}});
}

Reply FakeAccountServer::DeleteUser(const ReceivedRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::optional<std::string> token = TokenOf(request);
  if (!token) return JsonReply(401, {{"success", false}});
  // Removes the signed-in user only. An entry in accounts_ stays, so after a linked user is
  // deleted HasAccount is still true for its e-mail and login still works.
  users_.erase(*token);
  return JsonReply(200, {{"success", true}});
}

Reply FakeAccountServer::ChangeName(const ReceivedRequest& request) {
  std::map<std::string, std::string> form = FormOf(request.body);
  std::lock_guard<std::mutex> lock(mutex_);
  std::optional<std::string> token = TokenOf(request);
  // A missing bearer gives 400 here, not the 401 of the other user routes. A name that is present
  // but empty is accepted.
  if (!token || !form.count("name")) return JsonReply(400, {{"success", false}, {"code", 400}});
  users_[*token].nickName = form["name"];
  return JsonReply(200, {{"success", true}});
}

Reply FakeAccountServer::EnterClass(const ReceivedRequest& request) {
  // Cuts the class id out of the path: "/user/users/department/17/in" loses its prefix and then
  // "/in", leaving "17". The route pattern guarantees both parts are there.
  std::string id = request.path.substr(std::string("/user/users/department/").size());
  id = id.substr(0, id.size() - std::string("/in").size());
  std::lock_guard<std::mutex> lock(mutex_);
  std::optional<std::string> token = TokenOf(request);
  if (!token) return JsonReply(401, {{"success", false}, {"code", 401}});
  // The id is compared as text, so "017" is not class 17. The full class is tested first to get
  // its own code, 409002, instead of the 404006 of an unknown class. Entering while already in a
  // class replaces nothing but the class id.
  if (id == std::to_string(FULL_CLASS_ID)) return JsonReply(409, {{"success", false}, {"code", 409002}});
  if (id != std::to_string(CLASS_ID)) return JsonReply(404, {{"success", false}, {"code", 404006}});
  users_[*token].classId = CLASS_ID;
  return JsonReply(200, {{"success", true}, {"data", {{"ministry", CLASS_MINISTRY}}}});
}

Reply FakeAccountServer::LeaveClass(const ReceivedRequest& request) {
  std::string id = request.path.substr(std::string("/user/users/department/").size());
  id = engine::net::UnEscapeURL(id.substr(0, id.size() - std::string("/out").size()));
  std::lock_guard<std::mutex> lock(mutex_);
  std::optional<std::string> token = TokenOf(request);
  if (!token) return JsonReply(401, {{"success", false}, {"code", 401}});
  FakeUser& user = users_[*token];
  // The class left must be the one the user is in, so leaving twice, or leaving class 18 as a
  // member of 17, gives 404.
  if (!user.classId || id != std::to_string(*user.classId)) return JsonReply(404, {{"success", false}, {"code", 404006}});
  user.classId.reset();
  return JsonReply(200, {{"success", true}});
}

// Turns a temporary user into one with an e-mail account. The id, nickname and class carry over,
// but the old token dies and LINKED_TOKEN takes its place in both maps, so this user can log in
// and also use the bearer routes.
Reply FakeAccountServer::LinkEmail(const ReceivedRequest& request) {
  std::map<std::string, std::string> form = FormOf(request.body);
  std::optional<std::string> password = form.count("password") ? DecryptPassword(form["password"]) : std::nullopt;
  std::lock_guard<std::mutex> lock(mutex_);
  // Recorded before the checks below, so a refused link still shows which password the app sent.
  if (password) decrypted_.push_back(*password);
  std::optional<std::string> token = TokenOf(request);
  if (!token || !users_[*token].isTemp) return JsonReply(404, {{"success", false}});
  // Reading a missing "email" through the subscript inserts an empty string, so a missing address
  // is refused just like an empty one.
  if (!password || form["email"].empty() || accounts_.count(form["email"])) return JsonReply(409, {{"success", false}});
  // This must be a copy: the entry it comes from is erased before the new one is stored.
  FakeUser linked = users_[*token];
  linked.email = form["email"];
  linked.isTemp = false;
  users_.erase(*token);
  users_[LINKED_TOKEN] = linked;
  accounts_[linked.email] = {*password, true, std::nullopt, LINKED_TOKEN};
  return JsonReply(200, {{"success", true},
                         {"data", {{"token", LINKED_TOKEN}, {"email", linked.email}, {"id", linked.id},
                                   {"name", linked.nickName}, {"isTemp", false}}}});
}

// Decodes the Base64 text, takes the first 16 bytes as the IV and decrypts the rest with AES-256
// in CFB mode, keyed by the SHA-256 of ORG_KEY. ORG_IV is not used, as the IV travels with the
// message. CFB adds no padding, so the 10 bytes of "secret-pw1" arrive as 26 bytes, or 36 Base64
// characters. A wrong key gives other bytes rather than null, and shows up only when the caller
// compares passwords.
std::optional<std::string> FakeAccountServer::DecryptPassword(const std::string& cipherText) {
  std::vector<unsigned char> bytes = FromBase64(cipherText);
  if (bytes.size() < 16) return std::nullopt;
  std::string keyText = ORG_KEY;
  unsigned char key[EVP_MAX_MD_SIZE];
  unsigned int keyLength = 0;
  EVP_Digest(keyText.data(), keyText.size(), key, &keyLength, EVP_sha256(), nullptr);
  std::vector<unsigned char> plain(bytes.size());
  int length = 0, finalLength = 0;
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  bool ok = context && EVP_DecryptInit_ex(context.get(), EVP_aes_256_cfb128(), nullptr, key, bytes.data()) == 1 &&
            EVP_DecryptUpdate(context.get(), plain.data(), &length, bytes.data() + 16, static_cast<int>(bytes.size() - 16)) == 1 &&
            EVP_DecryptFinal_ex(context.get(), plain.data() + length, &finalLength) == 1;
  if (!ok) return std::nullopt;
  return std::string(plain.begin(), plain.begin() + length + finalLength);
}

std::vector<ReceivedRequest> FakeAccountServer::Requests(const std::string& prefix) const {
  std::vector<ReceivedRequest> matching;
  for (const ReceivedRequest& request : server_.requests())
    if (request.path.rfind(prefix, 0) == 0) matching.push_back(request);
  return matching;
}

std::vector<std::string> FakeAccountServer::DecryptedPasswords() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return decrypted_;
}

std::vector<std::string> FakeAccountServer::TemporaryAccounts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return temporary_;
}

bool FakeAccountServer::HasAccount(const std::string& email) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return accounts_.count(email) > 0;
}

// Each failure has its own status: 400 for a missing field, 403 for an unknown e-mail, 500 for a
// password that is wrong or cannot be decrypted. An unverified account still gets 201 and its
// token, with isVerified false.
Reply FakeAccountServer::Login(const ReceivedRequest& request) {
  std::map<std::string, std::string> form = FormOf(request.body);
  if (!form.count("email") || !form.count("password")) return JsonReply(400, {{"statusCode", 400}});
  std::optional<std::string> password = DecryptPassword(form["password"]);
  std::lock_guard<std::mutex> lock(mutex_);
  if (password) decrypted_.push_back(*password);
  auto account = accounts_.find(form["email"]);
  if (account == accounts_.end()) return JsonReply(403, {{"statusCode", 403}});
  if (!password || *password != account->second.password) return JsonReply(500, {{"statusCode", 500}});
  Json provider = account->second.authProvider ? Json(*account->second.authProvider) : Json(nullptr);
  return JsonReply(201, {{"isVerified", account->second.isVerified},
                         {"authProvider", provider},
                         {"token", account->second.token}});
}

Reply FakeAccountServer::Exists(const ReceivedRequest& request) {
  std::map<std::string, std::string> query = FormOf(request.query);
  std::lock_guard<std::mutex> lock(mutex_);
  return JsonReply(200, {{"success", accounts_.count(query["email"]) == 0}});
}

Reply FakeAccountServer::SignUp(const ReceivedRequest& request) {
  // With exceptions turned off, malformed JSON gives a discarded value that is not an object, so
  // it ends in the 400 below.
  Json body = Json::parse(request.body, nullptr, false);
  if (!body.is_object() || !body.contains("email") || !body["email"].is_string()) return JsonReply(400, {{"success", false}});
  if (body.value("social", Json(false)) == Json(true)) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Stored before the checks, so refused sign-ups are recorded and counted too. If the first is
    // refused and the second accepted, the second gets "social-token-2". No entry is made in
    // accounts_ or users_.
    socialSignUps_.push_back(request.body);
    if (body.value("password", Json("x")) != Json("") || body.value("name", Json("")) == Json("") ||
        body.value("name", Json("")) == Json(TAKEN_NICKNAME))
      return JsonReply(200, {{"success", false}});
    std::string token = "social-token-" + std::to_string(socialSignUps_.size());
    return JsonReply(201, {{"success", true}, {"data", {{"token", token}}}});
  }
  std::optional<std::string> password =
      body.contains("password") && body["password"].is_string() ? DecryptPassword(body["password"]) : std::nullopt;
  std::lock_guard<std::mutex> lock(mutex_);
  if (password) decrypted_.push_back(*password);
  std::string email = body["email"];
  // A refusal comes with status 200, so the caller has to read "success" to tell it from an
  // accepted sign-up.
  if (!password || accounts_.count(email)) return JsonReply(200, {{"success", false}});
  // Numbered by the accounts present before the new one is added: with the four seeded ones, the
  // first is "signup-token-4". Accounts are never removed, so numbers do not repeat.
  std::string token = "signup-token-" + std::to_string(accounts_.size());
  accounts_[email] = {*password, true, std::nullopt, token};
  return JsonReply(201, {{"success", true}, {"data", {{"token", token}}}});
}

Reply FakeAccountServer::Validate(const ReceivedRequest& request) {
  std::string segment = request.path.substr(std::string("/user/departments/").size());
  segment = engine::net::UnEscapeURL(segment.substr(0, segment.size() - std::string("/validate").size()));
  if (segment == CLASS_CODE) return JsonReply(200, {{"success", true}, {"data", {{"id", CLASS_ID}}}});
  // A full class still validates and gives its id, 18; the refusal comes later, from JoinClass or
  // EnterClass.
  if (segment == FULL_CLASS_CODE) return JsonReply(200, {{"success", true}, {"data", {{"id", FULL_CLASS_ID}}}});
  return JsonReply(404, {{"success", false}, {"code", 404006}});
}

Reply FakeAccountServer::JoinClass(const ReceivedRequest& request) {
  Json body = Json::parse(request.body, nullptr, false);
  if (!body.is_object() || !body.contains("departmentId") || !body["departmentId"].is_number_integer())
    return JsonReply(400, {{"success", false}});
  int classId = body["departmentId"];
  // The full class gives 400 here, whereas EnterClass answers 409 for the same class.
  if (classId == FULL_CLASS_ID) return JsonReply(400, {{"success", false}});
  if (classId != CLASS_ID) return JsonReply(404, {{"success", false}});
  std::lock_guard<std::mutex> lock(mutex_);
  temporary_.push_back(body.value("name", ""));
  // Numbered after the name is stored, so the first is "class-token-1". The token is not added to
  // users_, so the bearer routes do not know it.
  std::string token = "class-token-" + std::to_string(temporary_.size());
  return JsonReply(201, {{"success", true}, {"data", {{"token", token}, {"ministry", CLASS_MINISTRY}}}});
}

Reply FakeAccountServer::ResetLink(const ReceivedRequest& request) {
  std::map<std::string, std::string> form = FormOf(request.body);
  std::lock_guard<std::mutex> lock(mutex_);
  if (!form.count("host") || !accounts_.count(form["email"])) return JsonReply(404, {{"success", false}});
  return JsonReply(201, {{"success", true}});
}

// "+", "/" and "=" have meanings of their own in URLs and forms, so the token comes back intact
// only if the app escapes it in the query.
std::string FakeAccountServer::AccessTokenFor(const std::string& code) { return "ya29.a+" + code + "/b="; }

std::vector<std::string> FakeAccountServer::SocialSignUps() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return socialSignUps_;
}

std::vector<std::string> FakeAccountServer::SurveyAnswers() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return surveys_;
}

// Any mismatch in client, secret, grant type or code gives the same 400. Codes are not used up, so
// one can be exchanged again. Neither Google handler touches shared state, so they take no lock.
Reply FakeAccountServer::IssueToken(const ReceivedRequest& request) {
  std::map<std::string, std::string> form = FormOf(request.body);
  bool known = form["code"] == GOOGLE_EXISTING_CODE || form["code"] == GOOGLE_NEW_CODE;
  if (form["client_id"] != GOOGLE_CLIENT_ID || form["client_secret"] != GOOGLE_SECRET ||
      form["grant_type"] != "authorization_code" || !known)
    return JsonReply(400, {{"error", "invalid_grant"}});
  return JsonReply(200, {{"access_token", AccessTokenFor(form["code"])}, {"token_type", "Bearer"}});
}

Reply FakeAccountServer::GoogleSignIn(const ReceivedRequest& request) {
  std::map<std::string, std::string> query = FormOf(request.query);
  if (query["access_token"] == AccessTokenFor(GOOGLE_EXISTING_CODE))
    return JsonReply(200, {{"newUser", false}, {"token", GOOGLE_SESSION_TOKEN}});
  // The new user's reply carries no token, so the app has to go through the social sign-up to get
  // one.
  if (query["access_token"] == AccessTokenFor(GOOGLE_NEW_CODE))
    return JsonReply(200, {{"newUser", true}, {"authProvider", "G"}});
  return JsonReply(401, {{"success", false}});
}

Reply FakeAccountServer::Survey(const ReceivedRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Checked before storing, so an answer without a known bearer leaves no trace in SurveyAnswers.
  if (!TokenOf(request)) return JsonReply(401, {{"success", false}});
  surveys_.push_back(request.body);
  return JsonReply(201, {{"success", true}});
}

}  // namespace KIVO::testing
