// The content server of `kivo app --server DIR`: a loopback server inside the shell's process that
// answers from a fixture folder, so a learner's road runs offline. DIR/routes.json lists the
// replies, DIR/files/ is served as a directory under the base URL, and DIR/realtime.json (when
// present) seeds the realtime database. Kept apart from the shell so that only this file links the
// test server.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <regex>
#include <string>
#include <vector>

namespace engine::testing {
class LoopbackServer;
struct ReceivedRequest;
}  // namespace engine::testing

namespace kivo {

class FixtureServer {
 public:
  // Reads and checks the fixture; null with the problem in error. routes.json is an array of
  // {"method", "path" (a regular expression over the whole path), "bearer" (optional), "status"
  // (default 200), "body" (a text as it is, any other JSON value as its JSON text), "after"
  // (optional: "METHOD PATH" of a request that must have been answered with a 2xx status before this
  // route answers, so a road can see what it changed)}. "{{baseUrl}}" in a body reads as the server's
  // base URL (no trailing "/"). Routes of one method and path may differ by
  // bearer; the first whose bearer the request carries answers.
  static std::unique_ptr<FixtureServer> Load(const std::filesystem::path& dir, std::string& error);
  ~FixtureServer();

  // Starts serving on 127.0.0.1 at a free port; false if no port could be bound.
  bool Start();
  std::string baseUrl() const;
  // The text of realtime.json, empty without one.
  const std::string& realtime() const { return realtime_; }
  // Every bearer that a route asks for: the shell masks them in what it prints.
  std::vector<std::string> bearers() const;
  // A GET of path on the server itself, as a device's player fetches a file: the body of a 200 reply,
  // none otherwise. Recorded like every request.
  std::optional<std::string> Fetch(const std::string& path) const;
  // The requests received since the last call, one a line as "METHOD PATH STATUS".
  std::vector<std::string> TakeRequests();

 private:
  struct Route {
    std::string method;
    std::string pattern;
    std::regex path;
    std::string bearer;
    int status = 200;
    std::string body;
    std::string after;  // empty: always
  };
  static constexpr const char* BASE_URL_PLACEHOLDER = "{{baseUrl}}";
  FixtureServer() = default;
  std::string WithBaseUrl(std::string body) const;
  static bool Authorized(const Route& route, const engine::testing::ReceivedRequest& request);
  const Route* RouteFor(const engine::testing::ReceivedRequest& request) const;
  int StatusOf(const engine::testing::ReceivedRequest& request) const;

  std::filesystem::path files_;
  std::string realtime_;
  std::vector<Route> routes_;
  mutable std::mutex mutex_;
  std::set<std::string> answered_;  // "METHOD PATH" of the requests answered with a 2xx status
  std::unique_ptr<engine::testing::LoopbackServer> server_;
  size_t reported_ = 0;
};

}  // namespace kivo
