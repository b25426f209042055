/*
 * Decides from the text of a request whether it may be sent and how a redirect goes on; nothing
 * here touches the network or keeps state between calls. URLs are split by libcurl's parser into
 * scheme, host and port, and the decisions compare those parts rather than the raw text. The
 * checks return a message that is empty when the request is allowed, and the redirect planner puts
 * the target of a hop through the same URL check as a first request.
 */
#include "platform/net/RequestRules.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdio>
#include <optional>

namespace engine::net {

namespace {

struct Origin {
  std::string scheme, host, port;
  bool operator==(const Origin&) const = default;
};

std::string Part(CURLU* url, CURLUPart part, unsigned flags = 0) {
  char* text = nullptr;
  std::string out;
  if (curl_url_get(url, part, &text, flags) == CURLUE_OK && text) out = text;
  curl_free(text);
  return out;
}

std::optional<Origin> OriginOf(const std::string& url) {
  CURLU* parsed = curl_url();
  std::optional<Origin> out;
  // The default port is filled in, so an https URL without a port and the same one with ":443"
  // give equal origins.
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK)
    out = Origin{Part(parsed, CURLUPART_SCHEME), Part(parsed, CURLUPART_HOST),
                 Part(parsed, CURLUPART_PORT, CURLU_DEFAULT_PORT)};
  if (out) {
    // Host names ignore case: "LOCALHOST" has to pass as loopback and equal "localhost". The cast
    // keeps tolower defined for bytes above 0x7F.
    for (char& c : out->host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  curl_url_cleanup(parsed);
  return out;
}

bool IsLoopback(const std::string& host) { return host == "127.0.0.1" || host == "localhost" || host == "[::1]"; }

// RFC 7230 tchar.
bool IsTokenChar(char c) {
  auto u = static_cast<unsigned char>(c);
  if ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!IsTokenChar(c)) return false;
  return true;
}

bool HoldsLineBreakOrNul(std::string_view text) {
  // The length 3 is spelled out because the set itself contains NUL; a view made from the bare
  // literal would end before it, and NUL would go unnoticed.
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A header name as an error may show it: control and non-ASCII bytes as \xNN.
std::string Shown(std::string_view name) {
  std::string out;
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) {
      out += c;
    } else {
      // Holds the backslash, the x, two digits and the terminating NUL.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", u);
      out += escaped;
    }
  }
  return out;
}

// The value is never shown: it may be a credential.
std::string CheckHeader(std::string_view name, std::string_view value) {
  if (!IsToken(name)) return "Header name \"" + Shown(name) + "\" refused: a header name must be a token";
  if (HoldsLineBreakOrNul(value)) return "Header \"" + std::string(name) + "\" refused: its value holds CR, LF or NUL";
  return {};
}

}  // namespace

std::string CheckUrl(const std::string& url) {
  std::optional<Origin> origin = OriginOf(url);
  if (!origin) return "Malformed URL";
  if (origin->scheme != "https" && origin->scheme != "http") return "Unsupported URL scheme: " + origin->scheme;
  if (origin->scheme == "http" && !IsLoopback(origin->host))
    return "Plain http is refused for host " + origin->host + "; use https";
  return {};
}

std::string CheckHeaders(const HttpRequest& request) {
  for (const HttpHeader& h : request.headers)
    if (std::string error = CheckHeader(h.name, h.value); !error.empty()) return error;
  if (auto* raw = std::get_if<RawBody>(&request.body))
    return CheckHeader("Content-Type", raw->contentType);
  if (auto* form = std::get_if<Form>(&request.body)) {
    for (const FormFile& file : form->files)
      if (std::string error = CheckHeader("Content-Type", file.contentType); !error.empty()) return error;
  }
  return {};
}

bool IsFollowedRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

RedirectHop PlanRedirect(const std::string& from, const std::string& to, int status, HttpMethod method) {
  RedirectHop hop;
  hop.method = method;
  std::optional<Origin> source = OriginOf(from), target = OriginOf(to);
  if (!source || !target) {
    hop.error = "Redirect refused: malformed Location";
    return hop;
  }
  // Tested before CheckUrl, which would accept http on the loopback host even when the redirect
  // comes from https.
  if (source->scheme == "https" && target->scheme == "http") {
    hop.error = "Redirect from https to http refused (host " + target->host + ")";
    return hop;
  }
  if (std::string error = CheckUrl(to); !error.empty()) {
    hop.error = "Redirect refused: " + error;
    return hop;
  }
  // A PUT answered with 303 goes on as a GET without body, while after 302 it stays a PUT with its
  // body; 307 and 308 never enter this branch.
  if ((status == 303 && method != HttpMethod::GET) || ((status == 301 || status == 302) && method == HttpMethod::POST)) {
    hop.method = HttpMethod::GET;
    hop.keepsBody = false;
  }
  hop.keepsAuthorization = *source == *target;
  return hop;
}

}  // namespace engine::net
