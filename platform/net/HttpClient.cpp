#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/tasks/TaskCompletionSource.h"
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

void RemoveContentType(HttpHeaders& headers) {
  std::erase_if(headers, [](const HttpHeader& h) { return EqualsIgnoreCase(h.name, "Content-Type"); });
}

// Checks the URL before anything is sent; returns an error text or empty.
std::string CheckUrl(const std::string& url) {
  CURLU* parsed = curl_url();
  std::string error;
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    error = "Malformed URL";
  } else {
    char* scheme = nullptr;
    char* host = nullptr;
    curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0);
    curl_url_get(parsed, CURLUPART_HOST, &host, 0);
    std::string s = scheme ? scheme : "", h = host ? host : "";
    if (s != "https" && s != "http") {
      error = "Unsupported URL scheme: " + s;
    } else if (s == "http" && h != "127.0.0.1" && h != "localhost" && h != "[::1]") {
      error = "Plain http is refused for host " + h + "; use https";
    }
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(parsed);
  return error;
}

// One exchange on the worker: the easy handle and everything it points into.
struct Transfer {
  RequestId id = 0;
  HttpRequest request;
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
  static_cast<Transfer*>(user)->response.body.append(data, size * count);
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
      RemoveContentType(headers);  // the library writes the multipart type with its boundary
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
  // 0, negative or NaN: no limit; anything beyond a day is a day. A limit under a millisecond is one
  // millisecond, since the library reads 0 as none.
  if (double s = t.request.timeoutSeconds; std::isfinite(s) && s > 0)
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(std::min(s, 86400.0) * 1000)));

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
  if (code == CURLE_OPERATION_TIMEDOUT) {
    curl_off_t connected = 0;
    curl_easy_getinfo(t.easy, CURLINFO_CONNECT_TIME_T, &connected);
    r.result = connected > 0 ? HttpResult::PROCESSING_TIMEOUT : HttpResult::CONNECTION_TIMEOUT;
  } else {
    r.result = HttpResult::ERROR;
  }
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
  std::mutex deliveryMutex;
  std::condition_variable delivered;
  uint64_t deliveries = 0;
  std::unique_ptr<Worker> worker;  // last: it stops before the members above go

  ClientState() {
    Loop::AddResetHook([this] {
      pending.clear();
      if (worker) worker->DropAll();
    });
  }

  Worker& GetWorker() {
    if (!worker) {
      worker = std::make_unique<Worker>();
      worker->onDone = [this](RequestId id, HttpResponse response) {
        MainThread::Post([id, r = std::move(response)]() mutable { Complete(id, std::move(r)); });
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
  Loop::Guard([&] { done(std::move(response)); }, "HTTP completion");
}

void PostFailure(RequestId id, HttpResult result, std::string error) {
  HttpResponse r;
  r.result = result;
  r.error = std::move(error);
  bool fromAbort = result == HttpResult::ABORTED;
  MainThread::Post([id, fromAbort, r = std::move(r)]() mutable {
    ClientState::Complete(id, std::move(r), fromAbort);
  });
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

}  // namespace

RequestId HttpClient::Start(HttpRequest request, Completion onDone) {
  ClientState& state = State();
  RequestId id = state.nextId++;
  state.pending[id] = Pending{std::move(onDone)};
  RegisterCredentials(request);
  if (std::string error = CheckUrl(request.url); !error.empty()) {
    PostFailure(id, HttpResult::ERROR, std::move(error));
    return id;
  }
  auto t = std::make_unique<Transfer>();
  t->id = id;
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
