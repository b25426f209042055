#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <variant>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/tasks/TaskCompletionSource.h"
#include "platform/net/RequestRules.h"
#include "platform/net/UrlEncoding.h"

namespace engine::net {

const char* ToString(HttpMethod method) {
  switch (method) {
    case HttpMethod::GET: return "GET";
    case HttpMethod::POST: return "POST";
    case HttpMethod::PUT: return "PUT";
    case HttpMethod::DELETE: return "DELETE";
    case HttpMethod::PATCH: return "PATCH";
  }
  return "GET";
}

const char* ToString(HttpResult result) {
  switch (result) {
    case HttpResult::FINISHED: return "FINISHED";
    case HttpResult::ERROR: return "ERROR";
    case HttpResult::ABORTED: return "ABORTED";
    case HttpResult::CONNECTION_TIMEOUT: return "CONNECTION_TIMEOUT";
    case HttpResult::PROCESSING_TIMEOUT: return "PROCESSING_TIMEOUT";
    case HttpResult::OTHER: return "OTHER";
  }
  return "OTHER";
}

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string FindHeader(const HttpHeaders& headers, std::string_view name) {
  for (const auto& h : headers)
    if (EqualsIgnoreCase(h.name, name)) return h.value;
  return {};
}

namespace {

constexpr size_t kMultipartValueLimit = 256;
constexpr size_t kMinSecretLength = 8;

std::string FormEncode(const Form& form) {
  std::string out;
  for (const auto& [name, value] : form.fields) {
    if (!out.empty()) out += '&';
    out += EscapeURL(name);
    out += '=';
    out += EscapeURL(value);
  }
  return out;
}

bool NeedsMultipart(const Form& form) {
  if (!form.files.empty()) return true;
  return std::any_of(form.fields.begin(), form.fields.end(),
                     [](const auto& f) { return f.second.size() > kMultipartValueLimit; });
}

// Puts contentType in place of the request's Content-Type (keeping its position), or appends it.
void ReplaceContentType(HttpHeaders& headers, const std::string& contentType) {
  for (auto& h : headers) {
    if (EqualsIgnoreCase(h.name, "Content-Type")) {
      h.value = contentType;
      return;
    }
  }
  headers.push_back({"Content-Type", contentType});
}

void RemoveHeader(HttpHeaders& headers, std::string_view name) {
  std::erase_if(headers, [&](const HttpHeader& h) { return EqualsIgnoreCase(h.name, name); });
}

using SteadyClock = std::chrono::steady_clock;

double PositiveOr(double value, double fallback) { return std::isfinite(value) && value > 0 ? value : fallback; }

// A limit in milliseconds for the library, which reads 0 as none: at least 1, at most a day.
long Milliseconds(double seconds) { return std::max(1L, static_cast<long>(std::min(seconds, 86400.0) * 1000)); }

// One exchange on the worker: the easy handle and everything it points into.
struct Transfer {
  RequestId id = 0;
  HttpRequest request;  // its limits already resolved against the client's defaults
  int redirects = 0;    // followed so far
  std::optional<SteadyClock::time_point> deadline;  // of the whole exchange
  bool overCap = false;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  curl_mime* mime = nullptr;
  std::string postFields;
  HttpResponse response;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headerList) curl_slist_free_all(headerList);
    if (mime) curl_mime_free(mime);
  }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  if (t->response.body.size() + size * count > t->request.maxReplyBytes) {
    t->overCap = true;
    return 0;  // ends the exchange with a write error
  }
  t->response.body.append(data, size * count);
  return size * count;
}

// Reads the status line ("HTTP/1.1 401 Unauthorized") and the header lines of the final reply.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    t->response.headers.clear();  // a 100 Continue precedes the final reply
    size_t codeAt = line.find(' ');
    size_t reasonAt = codeAt == std::string_view::npos ? codeAt : line.find(' ', codeAt + 1);
    t->response.reason = reasonAt == std::string_view::npos ? "" : std::string(line.substr(reasonAt + 1));
  } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    t->response.headers.push_back({std::string(line.substr(0, colon)), std::string(value)});
  }
  return size * count;
}

void SetBody(Transfer& t, HttpHeaders& headers) {
  CURL* easy = t.easy;
  if (auto* raw = std::get_if<RawBody>(&t.request.body)) {
    if (!raw->contentType.empty()) ReplaceContentType(headers, raw->contentType);
    t.postFields = raw->bytes;
  } else if (auto* form = std::get_if<Form>(&t.request.body)) {
    if (!NeedsMultipart(*form)) {
      ReplaceContentType(headers, "application/x-www-form-urlencoded");
      t.postFields = FormEncode(*form);
    } else {
      RemoveHeader(headers, "Content-Type");  // the library writes the multipart type with its boundary
      t.mime = curl_mime_init(easy);
      for (const auto& [name, value] : form->fields) {
        curl_mimepart* part = curl_mime_addpart(t.mime);
        curl_mime_name(part, name.c_str());
        curl_mime_data(part, value.data(), value.size());
      }
      for (const auto& file : form->files) {
        curl_mimepart* part = curl_mime_addpart(t.mime);
        curl_mime_name(part, file.field.c_str());
        curl_mime_filename(part, file.fileName.c_str());
        curl_mime_data(part, file.bytes.data(), file.bytes.size());
        if (!file.contentType.empty()) curl_mime_type(part, file.contentType.c_str());
      }
      curl_easy_setopt(easy, CURLOPT_MIMEPOST, t.mime);
      return;
    }
  } else if (t.request.method == HttpMethod::GET) {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    return;
  }
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.postFields.size()));
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.postFields.c_str());
}

void Configure(Transfer& t) {
  CURL* easy = t.easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_URL, t.request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
  // What is left of the whole exchange's time after earlier redirects.
  if (t.deadline) {
    double left = std::chrono::duration<double>(*t.deadline - SteadyClock::now()).count();
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(left));
  }
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(t.request.connectTimeoutSeconds));
  // The library's low-speed check in whole seconds: under one byte a second for that long is a stall.
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME,
                   std::max(1L, static_cast<long>(std::ceil(std::min(t.request.stallSeconds, 86400.0)))));
  // Refuses a declared length over the cap before the body comes; OnBody counts the rest.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.request.maxReplyBytes));

  HttpHeaders headers = t.request.headers;
  SetBody(t, headers);
  curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, ToString(t.request.method));
  bool hasContentType = !FindHeader(headers, "Content-Type").empty();
  for (const auto& h : headers) {
    std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
    t.headerList = curl_slist_append(t.headerList, line.c_str());
  }
  // No 100-continue round trip, and no content type the caller did not ask for.
  t.headerList = curl_slist_append(t.headerList, "Expect:");
  if (!hasContentType && !t.mime) t.headerList = curl_slist_append(t.headerList, "Content-Type:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headerList);
}

void Finish(Transfer& t, CURLcode code) {
  HttpResponse& r = t.response;
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  r.status = static_cast<int>(status);
  if (code == CURLE_OK) {
    r.result = HttpResult::FINISHED;
    r.text = r.body;
    return;
  }
  r.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
  r.result = HttpResult::ERROR;
  if (code == CURLE_FILESIZE_EXCEEDED || (code == CURLE_WRITE_ERROR && t.overCap)) {
    r.error = "The reply is larger than the limit of " + std::to_string(t.request.maxReplyBytes) + " bytes";
    r.body.clear();
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    curl_off_t connected = 0;
    curl_easy_getinfo(t.easy, CURLINFO_CONNECT_TIME_T, &connected);
    r.result = connected > 0 ? HttpResult::PROCESSING_TIMEOUT : HttpResult::CONNECTION_TIMEOUT;
    bool wholeTimeUsed = t.deadline && SteadyClock::now() + std::chrono::milliseconds(1) >= *t.deadline;
    if (connected > 0 && !wholeTimeUsed)
      r.error = "No data for " + std::to_string(static_cast<long>(std::ceil(t.request.stallSeconds))) +
                " s: the exchange stalled";
  }
}

void Fail(HttpResponse& r, std::string error) {
  r.result = HttpResult::ERROR;
  r.error = std::move(error);
}

// The password of a URL's user part ("https://user:password@host/"). The user part as written is
// always masked, so the URL reads "https://***@host/" whatever the password's length; the password
// alone only when it is long enough not to blot out ordinary text.
void RegisterUrlPassword(const std::string& url) {
  CURLU* parsed = curl_url();
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* user = nullptr;
    char* password = nullptr;
    char* decoded = nullptr;
    curl_url_get(parsed, CURLUPART_USER, &user, 0);
    curl_url_get(parsed, CURLUPART_PASSWORD, &password, 0);
    curl_url_get(parsed, CURLUPART_PASSWORD, &decoded, CURLU_URLDECODE);
    if (password && *password) {
      Log::RegisterSecret(std::string(user ? user : "") + ":" + password);
      for (const char* secret : {password, decoded})
        if (secret && std::strlen(secret) >= kMinSecretLength) Log::RegisterSecret(secret);
    }
    curl_free(user);
    curl_free(password);
    curl_free(decoded);
  }
  curl_url_cleanup(parsed);
}

// A credential must not reach the log even if a caller echoes the header or the URL.
void RegisterCredentials(const HttpRequest& request) {
  std::string authorization = FindHeader(request.headers, "Authorization");
  if (!authorization.empty()) Log::RegisterSecret(authorization);
  // The credential after the scheme ("Bearer <token>") is the secret itself, logged alone or not.
  size_t credentialAt = authorization.find(' ');
  if (credentialAt != std::string::npos) credentialAt = authorization.find_first_not_of(' ', credentialAt);
  if (credentialAt != std::string::npos && authorization.size() - credentialAt >= kMinSecretLength)
    Log::RegisterSecret(authorization.substr(credentialAt));
  RegisterUrlPassword(request.url);
  size_t q = request.url.find('?');
  if (q == std::string::npos) return;
  std::string query = request.url.substr(q + 1, request.url.find('#', q) - q - 1);
  size_t start = 0;
  while (start < query.size()) {
    size_t amp = query.find('&', start);
    std::string pair = query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    size_t eq = pair.find('=');
    std::string key = pair.substr(0, eq);
    // Masking is process-wide, so a value too short to be a credential ("t", "abc") would blot out
    // ordinary log text; real tokens are far longer.
    if (eq != std::string::npos && (key == "token" || key == "access_token") && pair.size() - eq - 1 >= kMinSecretLength) {
      Log::RegisterSecret(pair.substr(eq + 1));
      Log::RegisterSecret(UnEscapeURL(pair.substr(eq + 1)));
    }
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
}

// The next request of a redirect reply, configured; none when the reply is the answer or the
// redirect is refused (then the reply becomes an ERROR saying why).
std::unique_ptr<Transfer> FollowRedirect(Transfer& t) {
  HttpResponse& r = t.response;
  if (r.result != HttpResult::FINISHED || !IsFollowedRedirect(r.status)) return nullptr;
  char* location = nullptr;
  if (curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location) return nullptr;
  std::string to = location;
  if (t.redirects >= MAX_REDIRECTS) {
    Fail(r, "Too many redirects (more than " + std::to_string(MAX_REDIRECTS) + ")");
    return nullptr;
  }
  RedirectHop hop = PlanRedirect(t.request.url, to, r.status, t.request.method);
  if (!hop.error.empty()) {
    Fail(r, hop.error);
    return nullptr;
  }
  auto next = std::make_unique<Transfer>();
  next->id = t.id;
  next->redirects = t.redirects + 1;
  next->deadline = t.deadline;
  next->request = std::move(t.request);
  next->request.url = std::move(to);
  next->request.method = hop.method;
  if (!hop.keepsBody) {
    next->request.body = std::monostate{};
    RemoveHeader(next->request.headers, "Content-Type");
    RemoveHeader(next->request.headers, "Content-Length");
  }
  if (!hop.keepsAuthorization) RemoveHeader(next->request.headers, "Authorization");
  RegisterCredentials(next->request);
  Configure(*next);
  return next;
}

// The worker: owns the multi handle and every running transfer. Talks to the main thread only
// through its inbox (new transfers, aborts) and MainThread::Post.
class Worker {
 public:
  Worker() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { Run(); });
  }

  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
    for (auto& [easy, t] : running_) curl_multi_remove_handle(multi_, easy);
    running_.clear();
    curl_multi_cleanup(multi_);
  }

  void Add(std::unique_ptr<Transfer> t) {
    {
      std::lock_guard lock(mutex_);
      incoming_.push_back(std::move(t));
    }
    curl_multi_wakeup(multi_);
  }

  void Drop(RequestId id) {
    {
      std::lock_guard lock(mutex_);
      dropped_.push_back(id);
    }
    curl_multi_wakeup(multi_);
  }

  void DropAll() {
    {
      std::lock_guard lock(mutex_);
      dropAll_ = true;
    }
    curl_multi_wakeup(multi_);
  }

  std::function<void(RequestId, HttpResponse)> onDone;

 private:
  void Run() {
    for (;;) {
      if (!TakeInbox()) return;
      int active = 0;
      curl_multi_perform(multi_, &active);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        auto it = running_.find(easy);
        if (it == running_.end()) continue;
        Finish(*it->second, msg->data.result);
        curl_multi_remove_handle(multi_, easy);
        std::unique_ptr<Transfer> t = std::move(it->second);
        running_.erase(it);
        if (std::unique_ptr<Transfer> next = FollowRedirect(*t)) {
          curl_multi_add_handle(multi_, next->easy);
          running_[next->easy] = std::move(next);
          continue;
        }
        onDone(t->id, std::move(t->response));
      }
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
  }

  // Moves the inbox into the multi handle; false once the worker must stop.
  bool TakeInbox() {
    std::deque<std::unique_ptr<Transfer>> incoming;
    std::vector<RequestId> dropped;
    bool dropAll = false;
    {
      std::lock_guard lock(mutex_);
      if (stop_) return false;
      incoming.swap(incoming_);
      dropped.swap(dropped_);
      std::swap(dropAll, dropAll_);
    }
    auto isDropped = [&](RequestId id) { return std::find(dropped.begin(), dropped.end(), id) != dropped.end(); };
    // Drops first: a DropAll (a reset) must not take transfers started after it.
    for (auto it = running_.begin(); it != running_.end();) {
      if (!dropAll && !isDropped(it->second->id)) {
        ++it;
        continue;
      }
      curl_multi_remove_handle(multi_, it->first);
      it = running_.erase(it);
    }
    for (auto& t : incoming) {
      if (isDropped(t->id)) continue;
      curl_multi_add_handle(multi_, t->easy);
      running_[t->easy] = std::move(t);
    }
    return true;
  }

  CURLM* multi_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  bool stop_ = false;
  bool dropAll_ = false;
  std::deque<std::unique_ptr<Transfer>> incoming_;
  std::vector<RequestId> dropped_;
  std::map<CURL*, std::unique_ptr<Transfer>> running_;
};

// Main-thread side: the completions still owed, by request id.
struct Pending {
  HttpClient::Completion done;
  bool aborted = false;  // only the ABORTED completion may still run
};

struct ClientState {
  std::unordered_map<RequestId, Pending> pending;
  RequestId nextId = 1;
  HttpLimits limits;
  std::mutex deliveryMutex;
  std::condition_variable delivered;
  uint64_t deliveries = 0;
  std::unique_ptr<Worker> worker;  // last: it stops before the members above go

  // Answers posted to the main thread (by the worker or at once, as a failure) and those run there: an
  // exchange still out with no answer on its way is owed.
  std::atomic<uint64_t> answersPosted{0};
  uint64_t answersRun = 0;
  // The owed-replies wait: per state of the exchanges (worker deliveries so far, exchanges out), at most
  // this much real time, so an exchange that a server never answers costs it once.
  static constexpr int OWED_WAIT_MS = 2000;
  std::pair<uint64_t, size_t> owedState{~uint64_t{0}, 0};
  int owedWaitedMs = 0;

  void WaitForOwedReplies() {
    const uint64_t onTheirWay = answersPosted.load() - answersRun;
    if (!worker || pending.size() <= onTheirWay) return;
    uint64_t seen;
    {
      std::lock_guard lock(deliveryMutex);
      seen = deliveries;
    }
    if (std::pair(seen, pending.size()) != owedState) {
      owedState = {seen, pending.size()};
      owedWaitedMs = 0;
    }
    if (owedWaitedMs >= OWED_WAIT_MS) return;
    const auto start = std::chrono::steady_clock::now();
    {
      std::unique_lock lock(deliveryMutex);
      delivered.wait_for(lock, std::chrono::milliseconds(OWED_WAIT_MS - owedWaitedMs), [&] { return deliveries > seen; });
    }
    owedWaitedMs += static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
  }

  // Posts an answer to the main thread.
  void PostAnswer(std::function<void()> answer) {
    ++answersPosted;
    MainThread::Post([this, answer = std::move(answer)] {
      ++answersRun;
      answer();
    });
  }

  ClientState() {
    Loop::SetOwedRepliesWait([this] { WaitForOwedReplies(); });
    Loop::AddResetHook([this] {
      answersRun = answersPosted.load();  // the reset drops what was posted
      pending.clear();
      limits = HttpLimits{};
      if (worker) worker->DropAll();
    });
  }

  Worker& GetWorker() {
    if (!worker) {
      worker = std::make_unique<Worker>();
      worker->onDone = [this](RequestId id, HttpResponse response) {
        PostAnswer([id, r = std::make_shared<HttpResponse>(std::move(response))]() mutable { Complete(id, std::move(*r)); });
        {
          std::lock_guard lock(deliveryMutex);
          ++deliveries;
        }
        delivered.notify_all();
      };
    }
    return *worker;
  }

  static void Complete(RequestId id, HttpResponse response, bool fromAbort = false);
};

ClientState& State() {
  static ClientState state;
  return state;
}

void ClientState::Complete(RequestId id, HttpResponse response, bool fromAbort) {
  auto& pending = State().pending;
  auto it = pending.find(id);
  if (it == pending.end()) return;  // reset meanwhile
  if (it->second.aborted && !fromAbort) return;
  HttpClient::Completion done = std::move(it->second.done);
  pending.erase(it);
  Guard([&] { done(std::move(response)); }, "HTTP completion");
}

void PostFailure(RequestId id, HttpResult result, std::string error) {
  HttpResponse r;
  r.result = result;
  r.error = std::move(error);
  bool fromAbort = result == HttpResult::ABORTED;
  State().PostAnswer([id, fromAbort, r = std::make_shared<HttpResponse>(std::move(r))]() mutable {
    ClientState::Complete(id, std::move(*r), fromAbort);
  });
}

}  // namespace

RequestId HttpClient::Start(HttpRequest request, Completion onDone) {
  ClientState& state = State();
  RequestId id = state.nextId++;
  state.pending[id] = Pending{std::move(onDone)};
  RegisterCredentials(request);
  std::string error = CheckHeaders(request);
  if (error.empty()) error = CheckUrl(request.url);
  if (!error.empty()) {
    PostFailure(id, HttpResult::ERROR, std::move(error));
    return id;
  }
  auto t = std::make_unique<Transfer>();
  t->id = id;
  // 0, negative or NaN: no limit on the whole exchange.
  if (double s = request.timeoutSeconds; std::isfinite(s) && s > 0)
    t->deadline = SteadyClock::now() + std::chrono::milliseconds(Milliseconds(s));
  request.connectTimeoutSeconds = PositiveOr(request.connectTimeoutSeconds, state.limits.connectTimeoutSeconds);
  request.stallSeconds = PositiveOr(request.stallSeconds, state.limits.stallSeconds);
  if (request.maxReplyBytes == 0) request.maxReplyBytes = state.limits.maxReplyBytes;
  t->request = std::move(request);
  Configure(*t);
  state.GetWorker().Add(std::move(t));
  return id;
}

Task<HttpResponse> HttpClient::Send(HttpRequest request, RequestId* id) {
  TaskCompletionSource<HttpResponse> source;
  RequestId started = Start(std::move(request), [source](HttpResponse r) { source.TrySetResult(std::move(r)); });
  if (id) *id = started;
  return source.Task();
}

void HttpClient::Abort(RequestId id) {
  ClientState& state = State();
  auto it = state.pending.find(id);
  if (it == state.pending.end() || it->second.aborted) return;
  it->second.aborted = true;
  if (state.worker) state.worker->Drop(id);
  PostFailure(id, HttpResult::ABORTED, "Request aborted");
}

size_t HttpClient::PendingCount() { return State().pending.size(); }

void HttpClient::SetDefaultLimits(const HttpLimits& limits) {
  // A bound that is not a positive number keeps the built-in one: every exchange stays bounded.
  const HttpLimits builtIn;
  State().limits = {PositiveOr(limits.connectTimeoutSeconds, builtIn.connectTimeoutSeconds),
                    PositiveOr(limits.stallSeconds, builtIn.stallSeconds),
                    limits.maxReplyBytes > 0 ? limits.maxReplyBytes : builtIn.maxReplyBytes};
}
HttpLimits HttpClient::DefaultLimits() { return State().limits; }

uint64_t HttpClient::WorkerDeliveries() {
  ClientState& state = State();
  std::lock_guard lock(state.deliveryMutex);
  return state.deliveries;
}

bool HttpClient::WaitForWorker(uint64_t seen, int maxMs) {
  ClientState& state = State();
  std::unique_lock lock(state.deliveryMutex);
  return state.delivered.wait_for(lock, std::chrono::milliseconds(maxMs),
                                  [&] { return state.deliveries > seen; });
}

}  // namespace engine::net
