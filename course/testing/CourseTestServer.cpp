#include "course/testing/CourseTestServer.h"

#include "app/network/NetworkManager.h"
#include "app/network/UrlList.h"
#include "app/user/UserManager.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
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
  const char* source = std::getenv("KIVO_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "course" / "testing" / "fixture";
}

CourseTestServer::CourseTestServer() {
  std::ifstream in(FixtureDir() / "routes.json");
  Json routes = Json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
  if (!routes.is_array()) throw std::runtime_error("the course fixture's routes.json is no array");
  for (const Json& entry : routes) {
    Route route;
    route.method = entry.at("method").get<std::string>();
    route.pattern = entry.at("path").get<std::string>();
    if (entry.contains("bearer")) route.bearer = entry["bearer"].get<std::string>();
    route.status = entry.value("status", 200);
    const Json& body = entry.at("body");
    route.body = body.is_string() ? body.get<std::string>() : body.dump();
    server_.Route(route.method, route.pattern, [this, route](const engine::testing::ReceivedRequest& request) {
      return Answer(route, request);
    });
  }
}

engine::testing::Reply CourseTestServer::Answer(const Route& route, const engine::testing::ReceivedRequest& request) {
  {
    std::lock_guard lock(mutex_);
    if (auto it = overrides_.find(request.method + " " + request.path); it != overrides_.end()) return it->second;
  }
  // The handler sees the Authorization value only as its digest, as the log keeps it.
  if (route.bearer && engine::net::FindHeader(request.headers, "Authorization") !=
                          engine::testing::LoopbackServer::HashSecret("Bearer " + *route.bearer))
    return JsonReply(401, R"({"success":false})");
  return JsonReply(route.status, route.body);
}

void CourseTestServer::SetData(const std::string& method, const std::string& path, Json data, int status) {
  Json envelope{{"success", status < 400}, {"statusCode", status}, {"data", std::move(data)}};
  SetBody(method, path, envelope.dump(), status);
}

void CourseTestServer::SetBody(const std::string& method, const std::string& path, std::string body, int status) {
  std::lock_guard lock(mutex_);
  overrides_[method + " " + path] = JsonReply(status, std::move(body));
}

std::vector<engine::testing::ReceivedRequest> CourseTestServer::Requests(const std::string& prefix) const {
  std::vector<engine::testing::ReceivedRequest> matching;
  for (auto& request : server_.requests())
    if (request.path.rfind(prefix, 0) == 0) matching.push_back(std::move(request));
  return matching;
}

void CourseTestServer::SignInLearner() const {
  auto urls = std::make_shared<KIVO::UrlList>();
  urls->devKivoApiUrl = server_.baseUrl();
  KIVO::NetworkManager::Instance()->Urls = urls;
  Data::User::User learner;
  learner.uid = "1001";
  KIVO::UserManager::Instance()->SetCurrentUser(learner);
  KIVO::UserManager::Instance()->UserToken = TOKEN;
}

}  // namespace LearningCourse::testing
