// GCC 12 reports a false maybe-uninitialized inside <regex>.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "tools/kivo/FixtureServer.h"

#include <httplib.h>
#include <strings.h>

#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/log/Log.h"
#include "platform/core/text/JsonDepth.h"
#include "platform/net/UrlEncoding.h"
#include "platform/testing/LoopbackServer.h"

namespace kivo {
namespace {

namespace fs = std::filesystem;
using engine::testing::LoopbackServer;
using engine::testing::ReceivedRequest;
using engine::testing::Reply;

// The body of every 401 reply that Start's handlers give.
constexpr const char* UNAUTHORIZED_BODY = R"({"success": false})";

// An empty file counts as read and gives an empty text: copying nothing marks the string stream as
// failed, but the result looks at the file stream only.
bool ReadText(const fs::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  text = bytes.str();
  return static_cast<bool>(in) || in.eof();
}

// The file under files that a GET of path reaches, as the directory route serves it; empty when none.
fs::path FileFor(const fs::path& files, const std::string& path) {
  // Works on the decoded name, so an escaped form is judged like the plain one: "%2e%2e/a" is
  // refused just as "../a" is. The path must not be empty, because its first character, the slash,
  // is dropped.
  std::string kept;
  // A plus is escaped before decoding so that it comes out as a plus and not as a space: "a+b.png"
  // becomes "a%2Bb.png" and then "a+b.png" again.
  for (char c : path.substr(1)) kept += c == '+' ? std::string("%2B") : std::string(1, c);
  std::string decoded = engine::net::UnEscapeURL(kept);
  if (decoded.empty() || decoded.find('\0') != std::string::npos) return {};
  fs::path relative(decoded);
  // Joining an absolute path to files would replace files altogether, so such a path has no file.
  // A request for "//a" is a case of this, as "/a" is left after the first slash.
  if (relative.is_absolute()) return {};
  for (const auto& part : relative)
    if (part == ".." || part == "." || part.empty()) return {};
  return files / relative;
}

}  // namespace

// Defined here because the header only declares LoopbackServer, and destroying the unique_ptr
// needs the full type.
FixtureServer::~FixtureServer() = default;

// Stops at the first problem, so error names one route and no half-read server is handed out.
// Nothing listens yet; that begins with Start.
std::unique_ptr<FixtureServer> FixtureServer::Load(const fs::path& dir, std::string& error) {
  // The constructor is private, which make_unique cannot reach.
  std::unique_ptr<FixtureServer> server(new FixtureServer());
  std::string text;
  const fs::path routesFile = dir / "routes.json";
  if (!ReadText(routesFile, text)) {
    error = "cannot read " + routesFile.string();
    return nullptr;
  }
  nlohmann::json routes = engine::ParseJson<nlohmann::json>(text, false);
  if (!routes.is_array()) {
    error = routesFile.string() + " is not a JSON array of routes";
    return nullptr;
  }
  for (size_t i = 0; i < routes.size(); ++i) {
    const nlohmann::json& entry = routes[i];
    // Counted from 1 for the reader: index 0 is reported as "route 1".
    const std::string where = routesFile.string() + ": route " + std::to_string(i + 1);
    if (!entry.is_object() || !entry.contains("method") || !entry["method"].is_string() || !entry.contains("path") ||
        !entry["path"].is_string()) {
      error = where + " needs a \"method\" and a \"path\" text";
      return nullptr;
    }
    Route route;
    route.method = entry["method"].get<std::string>();
    // The text is kept beside the compiled form because Start gives the text to the server, while
    // RouteFor matches with the compiled one.
    route.pattern = entry["path"].get<std::string>();
    try {
      // Compiled while loading, so a bad expression is reported with its route number and not
      // during a request.
      route.path = std::regex(route.pattern);
    } catch (const std::regex_error&) {
      error = where + ": \"path\" is not a regular expression";
      return nullptr;
    }
    if (entry.contains("bearer")) {
      // An empty bearer is refused because an empty text in a Route means that no bearer is
      // needed; it would quietly open the route to everyone.
      if (!entry["bearer"].is_string() || entry["bearer"].get<std::string>().empty()) {
        error = where + ": \"bearer\" must be a text";
        return nullptr;
      }
      route.bearer = entry["bearer"].get<std::string>();
    }
    if (entry.contains("status")) {
      if (!entry["status"].is_number_integer() || entry["status"].get<int>() < 100 ||
          entry["status"].get<int>() > 599) {
        error = where + ": \"status\" must be an HTTP status from 100 to 599";
        return nullptr;
      }
      route.status = entry["status"].get<int>();
    }
    if (entry.contains("after")) {
      const nlohmann::json& after = entry["after"];
      // A value that is not a text becomes an empty one, which has no space and so fails the same
      // check as a malformed text.
      const std::string text = after.is_string() ? after.get<std::string>() : std::string();
      const size_t space = text.find(' ');
      // Both halves must be there: "GET /a" passes, " /a" and "GET " do not. The text is later
      // compared letter for letter with the answered requests, so its path is a plain path and not
      // an expression.
      if (space == std::string::npos || space == 0 || space + 1 == text.size()) {
        error = where + ": \"after\" must be \"METHOD PATH\"";
        return nullptr;
      }
      route.after = text;
    }
    if (entry.contains("body"))
      route.body = entry["body"].is_string() ? entry["body"].get<std::string>() : entry["body"].dump();
    server->routes_.push_back(std::move(route));
  }
  const fs::path realtimeFile = dir / "realtime.json";
  if (fs::exists(realtimeFile)) {
    // The text is parsed only to check it; what is kept and handed out is the text itself.
    if (!ReadText(realtimeFile, server->realtime_) ||
        !engine::ParseJson<nlohmann::json>(server->realtime_, false).is_object()) {
      error = realtimeFile.string() + " is not a JSON object";
      return nullptr;
    }
  }
  // Without the folder files_ stays empty, and that is how Start and StatusOf know that no
  // directory is served.
  if (fs::is_directory(dir / "files")) server->files_ = dir / "files";
  return server;
}

bool FixtureServer::Start() {
  server_ = std::make_unique<LoopbackServer>();
  // Routes of one path may differ by bearer: every handler answers with the first route that
  // matches and accepts the request's bearer, so whichever the server picks gives the same reply.
  for (const Route& route : routes_) {
    // The handler keeps this pointer and reads routes_ at each request, so the object must outlive
    // its server and the routes must not change once it has started.
    server_->Route(route.method, route.pattern, [this](const ReceivedRequest& request) {
      const Route* answering = RouteFor(request);
      // Also covers a path whose routes all wait for an "after" request: no route is in force, and
      // the reply is 401 and not 404.
      if (!answering || !Authorized(*answering, request)) return Reply{401, UNAUTHORIZED_BODY, "application/json", {}};
      if (answering->status >= 200 && answering->status < 300) {
        // Taken only now because RouteFor locks the same mutex, which cannot be locked twice by
        // one thread. Since the route is already chosen, a request never opens a route for its own
        // reply, only for later ones.
        std::lock_guard lock(mutex_);
        answered_.insert(request.method + " " + request.path);
      }
      // The placeholder is filled in for each reply, because the address is not known when the
      // fixture is loaded.
      return Reply{answering->status, WithBaseUrl(answering->body), "application/json", {}};
    });
  }
  if (!files_.empty()) server_->ServeDirectory("", files_);
  return server_->Start();
}

std::string FixtureServer::baseUrl() const { return server_ ? server_->baseUrl() : std::string(); }

std::optional<std::string> FixtureServer::Fetch(const std::string& path) const {
  // Nothing can be fetched before Start, and a path without its leading slash is refused before
  // any request is made.
  if (!server_ || path.empty() || path[0] != '/') return std::nullopt;
  const std::string base = baseUrl();
  httplib::Client client(base);
  client.set_connection_timeout(5);
  client.set_read_timeout(10);
  httplib::Result reply = client.Get(path);
  // Stricter than the 2xx rule for "after": a 204 reply gives none here. A failed connection gives
  // none as well.
  if (!reply || reply->status != 200) return std::nullopt;
  return reply->body;
}

// A reply body names the server's own address (its port is chosen at start) by the placeholder.
std::string FixtureServer::WithBaseUrl(std::string body) const {
  // Each search goes on behind the address just inserted, so replaced text is not looked at again
  // and the loop ends.
  const std::string url = baseUrl();
  for (size_t at = body.find(BASE_URL_PLACEHOLDER); at != std::string::npos;
       at = body.find(BASE_URL_PLACEHOLDER, at + url.size()))
    body.replace(at, std::strlen(BASE_URL_PLACEHOLDER), url);
  return body;
}

// A bearer used by several routes appears once for each of them.
std::vector<std::string> FixtureServer::bearers() const {
  std::vector<std::string> out;
  for (const Route& route : routes_)
    if (!route.bearer.empty()) out.push_back(route.bearer);
  return out;
}

// The server's log holds the Authorization value only as its digest, so the bearer is compared so.
bool FixtureServer::Authorized(const Route& route, const ReceivedRequest& request) {
  if (route.bearer.empty()) return true;
  // The digest covers the whole header value, so the "Bearer " prefix has to be hashed along with
  // the token.
  const std::string expected = LoopbackServer::HashSecret("Bearer " + route.bearer);
  for (const auto& header : request.headers)
    if (strcasecmp(header.name.c_str(), "Authorization") == 0 && header.value == expected) return true;
  return false;
}

// Of the routes in force (their "after" request answered), the first matching one whose bearer the
// request carries, else the first matching one.
const FixtureServer::Route* FixtureServer::RouteFor(const ReceivedRequest& request) const {
  // If one route asks for bearer A and the next for B, a request with B gets the second. A request
  // with neither gets the first, and the caller's own Authorized check turns that into a 401.
  const Route* first = nullptr;
  // Guards answered_, which the handlers add to. The returned pointer outlives the lock, which
  // works because routes_ stays as Load left it.
  std::lock_guard lock(mutex_);
  for (const Route& route : routes_) {
    // The expression must match the whole path: "/a" does not match "/a/b".
    if (route.method != request.method || !std::regex_match(request.path, route.path)) continue;
    if (!route.after.empty() && !answered_.count(route.after)) continue;
    if (Authorized(route, request)) return &route;
    if (!first) first = &route;
  }
  return first;
}

// The status the request was answered with, worked out again from the request alone: the server's
// log keeps requests, not replies.
int FixtureServer::StatusOf(const ReceivedRequest& request) const {
  // Follows the order of the server's answers: a matching route comes first, even if it refuses
  // the request with 401, and the directory is tried only when no route matches.
  if (const Route* route = RouteFor(request)) return Authorized(*route, request) ? route->status : 401;
  // A path shorter than two characters is at most "/" and names no file; the check also keeps
  // FileFor from getting an empty path.
  if (request.method != "GET" || files_.empty() || request.path.size() < 2) return 404;
  const fs::path file = FileFor(files_, request.path);
  return !file.empty() && fs::is_regular_file(file) ? 200 : 404;
}

std::vector<std::string> FixtureServer::TakeRequests() {
  std::vector<std::string> lines;
  if (!server_) return lines;
  std::vector<ReceivedRequest> requests = server_->requests();
  // reported_ counts the requests already handed out: with 5 reported and 7 in the log, this call
  // gives the entries at 5 and 6.
  for (size_t i = reported_; i < requests.size(); ++i) {
    const ReceivedRequest& r = requests[i];
    // The paths come from the client and may carry secrets, so each finished line goes through the
    // log's redaction.
    lines.push_back(engine::Log::Redact(r.method + " " + r.path + " " + std::to_string(StatusOf(r))));
  }
  // Set from the copy taken above and not from the live log, so a request that arrives in the
  // meantime is left for the next call.
  reported_ = requests.size();
  return lines;
}

}  // namespace kivo
