/*
 * Answers the course tests' HTTP requests from a route table, read once from routes.json when the
 * object is built. A request on a fixture route passes through Answer: a reply that a test set for
 * its exact method and path wins, otherwise RouteReply checks the bearer and builds the fixture's
 * reply, and Remember records a completion or edits the body of a later read. Sketch requests take
 * a separate path to files on disk. The handlers and the test share the overrides and the two
 * completion sets, all guarded by mutex_.
 */
#include "course/testing/CourseTestServer.h"

#include "app/network/NetworkManager.h"
#include "app/network/UrlList.h"
#include "app/user/UserManager.h"

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <vector>
#include <stdexcept>

namespace LearningCourse::testing {

namespace {
engine::testing::Reply JsonReply(int status, std::string body) {
  engine::testing::Reply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}
}  // namespace

std::filesystem::path CourseTestServer::FixtureDir() {
  // Without the variable the fixture is looked up from the working directory, so the test must
  // then start in the source root.
  const char* source = std::getenv("KIVO_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "course" / "testing" / "fixture";
}

CourseTestServer::CourseTestServer() {
  std::ifstream in(FixtureDir() / "routes.json");
  // Parsing runs with exceptions off: a missing or malformed file gives a discarded value, which
  // is no array, so the one check below catches both as well as JSON of another shape.
  Json routes = Json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
  if (!routes.is_array()) throw std::runtime_error("the course fixture's routes.json is no array");
  for (const Json& entry : routes) {
    // A route "after" a completion is the shell's view of it; this server marks completions itself.
    if (entry.contains("after")) continue;
    Route route;
    // Method, path and body are required, since at() throws out of the constructor when one is
    // absent; bearer and status are optional.
    route.method = entry.at("method").get<std::string>();
    route.pattern = entry.at("path").get<std::string>();
    if (entry.contains("bearer")) route.bearer = entry["bearer"].get<std::string>();
    route.status = entry.value("status", 200);
    const Json& body = entry.at("body");
    // A string body goes out as its bare text, because dump() would add quotes and escapes; any
    // other JSON value is serialized.
    route.body = body.is_string() ? body.get<std::string>() : body.dump();
    // The route is captured by copy because the local ends with this pass of the loop. The
    // captured this stays valid while the object lives, as the mutex member makes the class
    // neither copyable nor movable.
    server_.Route(route.method, route.pattern, [this, route](const engine::testing::ReceivedRequest& request) {
      return Answer(route, request);
    });
  }
  // Sketches bypass Answer, so they need no bearer and never touch the completion sets.
  server_.Route("GET", SKETCHES, [this](const engine::testing::ReceivedRequest& request) { return SketchFile(request); });
}

// A file of fixture/files/arduino by its plain name, unless a test replaced the reply of its path.
engine::testing::Reply CourseTestServer::SketchFile(const engine::testing::ReceivedRequest& request) {
  {
    std::lock_guard lock(mutex_);
    if (auto it = overrides_.find(request.method + " " + request.path); it != overrides_.end()) return it->second;
  }
  // The prefix is nine characters: "/arduino/blink.ino" leaves "blink.ino".
  const std::string name = request.path.substr(std::string("/arduino/").size());
  engine::testing::Reply reply = JsonReply(404, "");
  // The name is used undecoded and must be a single path part, so "a%2Fb" gets the 404 before the
  // disk is touched.
  if (name.find('/') != std::string::npos || name.find('%') != std::string::npos || name == "." || name == "..")
    return reply;
  // Binary mode keeps the file's line endings as they are on Windows too.
  std::ifstream in(FixtureDir() / "files" / "arduino" / name, std::ios::binary);
  if (!in) return reply;
  reply = JsonReply(200, std::string(std::istreambuf_iterator<char>(in), {}));
  reply.contentType = "text/plain";
  return reply;
}

bool CourseTestServer::IsMissionComplete(int missionId) const {
  std::lock_guard lock(mutex_);
  return completedMissions_.count(missionId) > 0;
}

bool CourseTestServer::IsLessonComplete(int lessonId) const {
  std::lock_guard lock(mutex_);
  return completedLessons_.count(lessonId) > 0;
}

namespace {
// The path's parts between "/"; numbers where pattern says "#": the numbers, or none when it does not fit.
std::optional<std::vector<int>> MatchIds(const std::string& path, std::initializer_list<const char*> pattern) {
  std::vector<std::string> parts;
  // Starts behind the leading slash. The "<=" lets a trailing slash yield an empty last part:
  // "/user/" gives "user" and "", so it does not fit a pattern of one part.
  for (size_t at = 1, next; at <= path.size(); at = next + 1) {
    next = path.find('/', at);
    if (next == std::string::npos) next = path.size();
    parts.push_back(path.substr(at, next - at));
  }
  // Equal counts are also what keeps parts[i++] within range below.
  if (path.empty() || path[0] != '/' || parts.size() != pattern.size()) return std::nullopt;
  std::vector<int> ids;
  size_t i = 0;
  for (const char* expected : pattern) {
    const std::string& part = parts[i++];
    if (std::string(expected) != "#") {
      if (part != expected) return std::nullopt;
      continue;
    }
    // Nine digits at most, so the largest value is 999999999, which fits a 32-bit int and
    // std::stoi cannot throw.
    if (part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    ids.push_back(std::stoi(part));
  }
  return ids;
}

// Sets "user"."complete" of an element whose "id" is among ids.
void MarkIfIn(CourseTestServer::Json& element, const std::set<int>& ids) {
  // contains() is false for anything but an object, so odd elements pass untouched; a missing or
  // null "user" becomes an object through the assignment.
  if (element.contains("id") && element["id"].is_number() && ids.count(element["id"].get<int>()))
    element["user"]["complete"] = true;
}

// Runs mark over each element of the reply's "data".list and writes the body again; a body that is not
// JSON is left as it is.
template <class Mark>
void MarkComplete(engine::testing::Reply& reply, const char* list, Mark mark) {
  CourseTestServer::Json body = CourseTestServer::Json::parse(reply.body, nullptr, false);
  if (body.is_discarded()) return;
  if (body.is_object() && body.contains("data") && body["data"].is_object() && body["data"].contains(list))
    for (CourseTestServer::Json& element : body["data"][list]) mark(element);
  reply.body = body.dump();
}
}  // namespace

// A 201 completion is remembered; a practices or lessons reply then marks the remembered missions or
// lessons complete.
engine::testing::Reply CourseTestServer::Remember(const engine::testing::ReceivedRequest& request,
                                                  engine::testing::Reply reply) {
  // Held to the end, so the lambdas below read the sets directly. Calling IsMissionComplete or
  // IsLessonComplete from here would lock the same non-recursive mutex twice.
  std::lock_guard lock(mutex_);
  if (reply.status == 201 && request.method == "POST") {
    // The second number is the mission: "/user/practices/4/arduino-basic-missions/12/complete"
    // gives 4 and 12, and 12 is stored. The practice id is dropped, so a mission counts as
    // complete under whichever practice lists it.
    if (auto ids = MatchIds(request.path, {"user", "practices", "#", "arduino-basic-missions", "#", "complete"}))
      completedMissions_.insert((*ids)[1]);
    else if (auto lesson = MatchIds(request.path, {"user", "c-problems", "lessons", "#", "progress"}))
      completedLessons_.insert((*lesson)[0]);
  } else if (request.method == "GET" && !completedMissions_.empty() &&
             MatchIds(request.path, {"user", "chapters", "#", "practices"})) {
    MarkComplete(reply, "practices", [this](Json& practice) {
      for (Json& mission : practice["missions"]) MarkIfIn(mission, completedMissions_);
    });
  } else if (request.method == "GET" && !completedLessons_.empty() &&
             MatchIds(request.path, {"user", "courses", "#", "chapters", "#", "lessons"})) {
    MarkComplete(reply, "lessons", [this](Json& lesson) { MarkIfIn(lesson, completedLessons_); });
  }
  return reply;
}

engine::testing::Reply CourseTestServer::Answer(const Route& route, const engine::testing::ReceivedRequest& request) {
  {
    // The lock must end with this block, because Remember takes the same mutex. An override
    // returns before RouteReply and Remember, so it skips the bearer check, and an overridden 201
    // is not recorded as a completion.
    std::lock_guard lock(mutex_);
    if (auto it = overrides_.find(request.method + " " + request.path); it != overrides_.end()) return it->second;
  }
  return Remember(request, RouteReply(route, request));
}

// A route without a bearer answers anyone. The 401 comes back before the route's own status is
// used, so a refused completion is not remembered.
engine::testing::Reply CourseTestServer::RouteReply(const Route& route, const engine::testing::ReceivedRequest& request) {
  // The handler sees the Authorization value only as its digest, as the log keeps it.
  if (route.bearer && engine::net::FindHeader(request.headers, "Authorization") !=
                          engine::testing::LoopbackServer::HashSecret("Bearer " + *route.bearer))
    return JsonReply(401, R"({"success":false})");
  return JsonReply(route.status, route.body);
}

void CourseTestServer::SetData(const std::string& method, const std::string& path, Json data, int status) {
  // "success" follows the status: 201 gives true, 404 gives false.
  Json envelope{{"success", status < 400}, {"statusCode", status}, {"data", std::move(data)}};
  SetBody(method, path, envelope.dump(), status);
}

void CourseTestServer::SetBody(const std::string& method, const std::string& path, std::string body, int status) {
  std::lock_guard lock(mutex_);
  // A second call for the same key replaces the first. The map is read only inside route handlers,
  // so the path must also fit a registered route for the reply to be used.
  overrides_[method + " " + path] = JsonReply(status, std::move(body));
}

std::vector<engine::testing::ReceivedRequest> CourseTestServer::Requests(const std::string& prefix) const {
  std::vector<engine::testing::ReceivedRequest> matching;
  for (auto& request : server_.requests())
    if (request.path.rfind(prefix, 0) == 0) matching.push_back(std::move(request));
  return matching;
}

void CourseTestServer::SignInLearner() const {
  // A fresh UrlList replaces the whole current one, so addresses other than this one fall back to
  // its defaults. These are process-wide singletons, and nothing here restores them afterwards.
  auto urls = std::make_shared<KIVO::UrlList>();
  urls->devKivoApiUrl = server_.baseUrl();
  KIVO::NetworkManager::Instance()->Urls = urls;
  Data::User::User learner;
  learner.uid = "1001";
  KIVO::UserManager::Instance()->SetCurrentUser(learner);
  KIVO::UserManager::Instance()->UserToken = TOKEN;
}

}  // namespace LearningCourse::testing
