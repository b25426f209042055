// GCC 12 reports a false maybe-uninitialized inside <regex> (used here and by httplib.h).
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "platform/testing/LoopbackServer.h"

#include <httplib.h>
#include <openssl/evp.h>

#include <strings.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/core/files/PathInside.h"
#include "platform/net/UrlEncoding.h"

namespace engine::testing {

// Holds the pattern twice: compiled for matching, and as text because the fault table is keyed by
// that text. Entries are shared pointers, so Dispatch can keep using one after it has let go of
// mutex_.
struct LoopbackServer::RouteEntry {
  std::string method;
  std::string pattern;
  std::regex regex;
  Handler handler;
};

namespace {

// Faults are found by this exact text, so they must be set with the pattern string given to Route,
// not with a path that it happens to match.
std::string Key(const std::string& method, const std::string& pattern) { return method + " " + pattern; }

std::string ContentTypeFor(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  if (ext == ".json") return "application/json";
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".txt" || ext == ".csv") return "text/plain";
  if (ext == ".html") return "text/html";
  return "application/octet-stream";
}

ReceivedRequest Record(const httplib::Request& req) {
  ReceivedRequest r;
  r.method = req.method;
  // "/a?x=1" splits into path "/a" and query "x=1". Without a "?", q is npos, so substr keeps the
  // whole target and the query stays empty.
  size_t q = req.target.find('?');
  r.path = req.target.substr(0, q);
  if (q != std::string::npos) r.query = req.target.substr(q + 1);
  for (const auto& [name, value] : req.headers) {
    // Header names compare without regard to case. The value is hashed before it is stored, so
    // route handlers see the hash as well, not just the log.
    bool secret = strcasecmp(name.c_str(), "Authorization") == 0;
    r.headers.push_back({name, secret ? LoopbackServer::HashSecret(value) : value});
  }
  r.body = req.body;
  for (const auto& [name, file] : req.files)
    r.parts.push_back({file.name, file.filename, file.content_type, file.content});
  return r;
}

// Answers from a file under dir, refusing any name that would leave it.
Reply ServeFile(const std::filesystem::path& dir, const std::string& relative) {
  // A path keeps its "+"; only %XX escapes are decoded.
  std::string kept;
  for (char c : relative) kept += c == '+' ? std::string("%2B") : std::string(1, c);
  std::string decoded = net::UnEscapeURL(kept);
  // The containment check must see the decoded name: "%2E%2E" is an ordinary file name until
  // decoding turns it into "..".
  std::optional<std::filesystem::path> file = JoinInside(dir, decoded);
  if (!file) return {404, "", "text/plain", {}};
  std::ifstream in(*file, std::ios::binary);
  if (!in) return {404, "", "text/plain", {}};
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return {200, bytes.str(), ContentTypeFor(*file), {}};
}

}  // namespace

bool HasHeader(const ReceivedRequest& request, std::string_view name) {
  for (const net::HttpHeader& header : request.headers)
    if (header.name.size() == name.size() && strncasecmp(header.name.c_str(), name.data(), name.size()) == 0) return true;
  return false;
}

std::string LoopbackServer::HashSecret(const std::string& value) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(value.data(), value.size(), digest, &length, EVP_sha256(), nullptr);
  static const char* kHex = "0123456789abcdef";
  std::string out = "sha256:";
  // Each byte gives two digits, high half first: 0xAF becomes "af". SHA-256 has 32 bytes, so 64
  // digits follow the prefix.
  for (unsigned int i = 0; i < length; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {}

LoopbackServer::~LoopbackServer() { Stop(); }

bool LoopbackServer::Start() {
  // A running thread marks the server as started, so a repeated call neither binds again nor
  // registers the handlers twice.
  if (thread_.joinable()) return true;
  auto handler = [this](const httplib::Request& req, httplib::Response& res) { Dispatch(req, res); };
  // The library gets one catch-all per method and Dispatch does the real matching at request time.
  // That is why routes may be added while the server is already running.
  server_->Get(".*", handler);
  server_->Post(".*", handler);
  server_->Put(".*", handler);
  server_->Delete(".*", handler);
  server_->Patch(".*", handler);
  // One request per connection, so a body the library leaves unread cannot spoil the next request.
  server_->set_keep_alive_max_count(1);
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) return false;
  baseUrl_ = "http://127.0.0.1:" + std::to_string(port_);
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() is a no-op until the listen loop runs, so Start returns only once it does.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!server_->is_running() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
  return server_->is_running();
}

void LoopbackServer::Stop() {
  {
    // Setting the flag under the mutex keeps a waiter from missing the wake-up between testing its
    // condition and going to sleep. Waiters are woken before the join, which could not finish
    // while a held request still blocked its handler.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) {
    server_->stop();
    thread_.join();
  }
}

void LoopbackServer::Route(const std::string& method, const std::string& pattern, Handler handler) {
  // The expression is compiled before the lock is taken. A malformed pattern throws
  // std::regex_error here and leaves routes_ unchanged.
  auto entry = std::make_shared<RouteEntry>(RouteEntry{method, pattern, std::regex(pattern), std::move(handler)});
  std::lock_guard lock(mutex_);
  routes_.push_back(std::move(entry));
}

void LoopbackServer::ServeDirectory(const std::string& prefix, const std::filesystem::path& dir) {
  std::string escaped;
  for (char c : prefix) {
    // The prefix is literal text, so its regex characters are escaped: "/v1.0" becomes "/v1\.0"
    // and does not match "/v1x0".
    if (std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos) escaped += '\\';
    escaped += c;
  }
  // Counts the slash after the prefix: for "/files" skip is 7, and "/files/list.json" leaves
  // "list.json". The ".+" in the route demands at least one character there, so substr stays
  // within the path.
  size_t skip = prefix.size() + 1;
  Route("GET", escaped + "/.+", [dir, skip](const ReceivedRequest& r) { return ServeFile(dir, r.path.substr(skip)); });
}

// The caller must hold mutex_. A missing entry is created with defaults, so faults can be set
// before their route exists.
LoopbackServer::Faults& LoopbackServer::FaultsFor(const std::string& method, const std::string& pattern) {
  return faults_[Key(method, pattern)];
}

void LoopbackServer::ForceStatus(const std::string& method, const std::string& pattern, int status) {
  std::lock_guard lock(mutex_);
  FaultsFor(method, pattern).status = status;
}

void LoopbackServer::Delay(const std::string& method, const std::string& pattern, int ms) {
  std::lock_guard lock(mutex_);
  FaultsFor(method, pattern).delayMs = ms;
}

void LoopbackServer::DropConnection(const std::string& method, const std::string& pattern) {
  std::lock_guard lock(mutex_);
  FaultsFor(method, pattern).drop = true;
}

void LoopbackServer::OverrideBody(const std::string& method, const std::string& pattern, std::string body) {
  std::lock_guard lock(mutex_);
  FaultsFor(method, pattern).body = std::move(body);
}

void LoopbackServer::Hold(const std::string& method, const std::string& pattern) {
  std::lock_guard lock(mutex_);
  FaultsFor(method, pattern).hold = true;
}

void LoopbackServer::Release(const std::string& method, const std::string& pattern) {
  {
    std::lock_guard lock(mutex_);
    FaultsFor(method, pattern).hold = false;
  }
  changed_.notify_all();
}

void LoopbackServer::ClearFaults() {
  {
    std::lock_guard lock(mutex_);
    // This drops holds too, so waiting requests must be woken to notice that their entry is gone.
    faults_.clear();
  }
  changed_.notify_all();
}

std::vector<ReceivedRequest> LoopbackServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

int LoopbackServer::heldCount() const {
  std::lock_guard lock(mutex_);
  return held_;
}

bool LoopbackServer::WaitForTurn(const std::string& key, int delayMs) {
  std::unique_lock lock(mutex_);
  if (delayMs > 0) {
    // Only stopping ends the delay early; a notification from Release or ClearFaults finds the
    // condition still false and the wait goes on.
    changed_.wait_for(lock, std::chrono::milliseconds(delayMs), [this] { return stopping_; });
  }
  // Looks the entry up afresh each time, because ClearFaults may erase it during the wait and a
  // kept reference would dangle. It also means a Hold set during the delay still takes effect.
  auto held = [&] {
    auto it = faults_.find(key);
    return it != faults_.end() && it->second.hold;
  };
  if (held()) {
    // The lock is not released between this increment and the wait, so once heldCount shows the
    // request, it is already waiting.
    ++held_;
    changed_.wait(lock, [&] { return stopping_ || !held(); });
    --held_;
  }
  return !stopping_;
}

void LoopbackServer::Dispatch(const httplib::Request& req, httplib::Response& res) {
  ReceivedRequest received = Record(req);
  std::shared_ptr<RouteEntry> route;
  Faults faults;
  {
    std::lock_guard lock(mutex_);
    // Logged before matching and waiting, so requests() also shows unmatched requests and those
    // still held.
    requests_.push_back(received);
    for (const auto& r : routes_) {
      if (r->method == req.method && std::regex_match(received.path, r->regex)) {
        route = r;
        break;
      }
    }
    // Copies the faults, which fixes status, body, delay and drop as of arrival. Later changes
    // reach only later requests, except for hold, which WaitForTurn reads live.
    if (route) faults = faults_[Key(route->method, route->pattern)];
  }
  if (!route) {
    res.status = 404;
    return;
  }
  if (!WaitForTurn(Key(route->method, route->pattern), faults.delayMs)) {
    res.status = 503;
    return;
  }
  // Checked after the delay and hold, so those combine with a drop, but before the handler, which
  // then does not run.
  if (faults.drop) {
    // Headers promise a body that never comes: the client sees the connection end early.
    res.set_content_provider(1024, "text/plain", [](size_t, size_t, httplib::DataSink&) { return false; });
    return;
  }
  Reply reply;
  try {
    // Runs without mutex_, so a handler may call back into the server, for example requests(),
    // without deadlock.
    reply = route->handler(received);
  } catch (const std::exception& e) {
    reply = {500, e.what(), "text/plain", {}};
  }
  // Overrides come after the handler, so its side effects still happen and its headers and content
  // type survive. Being optional, an override body that is empty still replaces the reply's.
  if (faults.status) reply.status = *faults.status;
  if (faults.body) reply.body = *faults.body;
  res.status = reply.status;
  for (const auto& h : reply.headers) res.set_header(h.name, h.value);
  res.set_content(reply.body, reply.contentType);
}

}  // namespace engine::testing
