// A local HTTP stand-in for tests: the app's server, the compile service and the file server, on
// 127.0.0.1 at a free port. Routes answer from test code; per-route faults (status, delay, dropped
// connection, body, hold until released) make failures and races deterministic. Every request is
// logged in memory, with the Authorization value replaced by its SHA-256.
// Handlers run on the server's threads; the log and the faults may be used from the test thread.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/net/Http.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace engine::testing {

struct ReceivedPart {
  std::string name;
  std::string fileName;
  std::string contentType;
  std::string content;
};

struct ReceivedRequest {
  std::string method;
  std::string path;   // as sent, still percent-encoded
  std::string query;  // as sent, without "?"
  net::HttpHeaders headers;
  std::string body;   // empty for a multipart form: see parts
  std::vector<ReceivedPart> parts;
};

// Whether the request carried a header called name (any case). The server's parser drops a header
// whose value is empty, so such a header reads as absent here.
bool HasHeader(const ReceivedRequest& request, std::string_view name);

struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  net::HttpHeaders headers;
};

class LoopbackServer {
 public:
  using Handler = std::function<Reply(const ReceivedRequest&)>;

  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Binds 127.0.0.1 on a free port and serves on a thread of its own; false if no port could be bound.
  bool Start();
  // Releases held replies and joins the server thread; called by the destructor.
  void Stop();
  const std::string& baseUrl() const { return baseUrl_; }
  int port() const { return port_; }

  // pattern is a regular expression over the whole path. The first matching route answers;
  // a request that matches none gets 404.
  void Route(const std::string& method, const std::string& pattern, Handler handler);
  // GET prefix/<file> answers with the file under dir; names that leave dir get 404.
  void ServeDirectory(const std::string& prefix, const std::filesystem::path& dir);

  // Faults of the route registered with (method, pattern).
  void ForceStatus(const std::string& method, const std::string& pattern, int status);
  void Delay(const std::string& method, const std::string& pattern, int ms);
  void DropConnection(const std::string& method, const std::string& pattern);
  void OverrideBody(const std::string& method, const std::string& pattern, std::string body);
  // Replies of the route wait until Release (or Stop).
  void Hold(const std::string& method, const std::string& pattern);
  void Release(const std::string& method, const std::string& pattern);
  void ClearFaults();

  std::vector<ReceivedRequest> requests() const;
  // Replies currently waiting for Release.
  int heldCount() const;

  // The form in which the log shows an Authorization value.
  static std::string HashSecret(const std::string& value);

 private:
  struct Faults {
    std::optional<int> status;
    int delayMs = 0;
    bool drop = false;
    std::optional<std::string> body;
    bool hold = false;
  };
  struct RouteEntry;

  void Dispatch(const httplib::Request& request, httplib::Response& response);
  Faults& FaultsFor(const std::string& method, const std::string& pattern);
  // Waits out the route's delay and hold; false if the server stopped meanwhile.
  bool WaitForTurn(const std::string& key, int delayMs);

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::string baseUrl_;
  int port_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  int held_ = 0;
  std::vector<std::shared_ptr<RouteEntry>> routes_;
  std::map<std::string, Faults> faults_;  // by "METHOD pattern"
  std::vector<ReceivedRequest> requests_;
};

}  // namespace engine::testing
