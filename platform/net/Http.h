// The request and response of the engine's HTTP client: what a caller fills in and what comes back.
// Bodies are plain bytes; a form is encoded by the client (URL-encoded or multipart, see HttpClient).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine::net {

enum class HttpMethod { GET, POST, PUT, DELETE, PATCH };
const char* ToString(HttpMethod method);

struct HttpHeader {
  std::string name;
  std::string value;
  bool operator==(const HttpHeader&) const = default;
};
using HttpHeaders = std::vector<HttpHeader>;

// Case-insensitive lookup of the first header called name; empty when there is none.
std::string FindHeader(const HttpHeaders& headers, std::string_view name);

struct RawBody {
  std::string bytes;
  std::string contentType;  // replaces the request's Content-Type when not empty
};

struct FormFile {
  std::string field;
  std::string fileName;
  std::string bytes;
  std::string contentType;
};

struct Form {
  std::vector<std::pair<std::string, std::string>> fields;  // sent in this order
  std::vector<FormFile> files;
};

using HttpBody = std::variant<std::monostate, RawBody, Form>;

inline HttpBody Raw(std::string bytes, std::string contentType) {
  return RawBody{std::move(bytes), std::move(contentType)};
}

// The bounds every exchange has; the client's defaults are a setting (HttpClient::SetDefaultLimits).
struct HttpLimits {
  double connectTimeoutSeconds = 30;
  double stallSeconds = 30;  // no byte sent or received for this long (whole seconds, at least 1)
  uint64_t maxReplyBytes = uint64_t{256} << 20;  // a longer reply body fails the exchange
};

struct HttpRequest {
  HttpMethod method = HttpMethod::GET;
  std::string url;
  HttpHeaders headers;  // sent in list order
  HttpBody body;        // sent with every method, GET included
  double timeoutSeconds = 0;  // the whole exchange, redirects included; 0: no limit
  // This request's own bounds; 0 takes the client's default.
  double connectTimeoutSeconds = 0;
  double stallSeconds = 0;
  uint64_t maxReplyBytes = 0;
};

// The client's final state of one exchange.
enum class HttpResult { FINISHED, ERROR, ABORTED, CONNECTION_TIMEOUT, PROCESSING_TIMEOUT, OTHER };
const char* ToString(HttpResult result);

struct HttpResponse {
  HttpResult result = HttpResult::OTHER;
  std::string error;    // the client's message for ERROR and the time-outs
  int status = 0;
  std::string reason;   // the status line's text, e.g. "Unauthorized"
  HttpHeaders headers;
  std::string body;     // the reply bytes
  std::string text;     // the reply as UTF-8 text

  bool IsSuccessStatus() const { return status >= 200 && status < 300; }
};

}  // namespace engine::net
