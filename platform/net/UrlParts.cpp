/*
 * Splits a URL into scheme, host and path with libcurl's parser, copying each string before it is
 * freed.
 */
#include "platform/net/UrlParts.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace engine::net {
namespace {

using CurlUrl = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

std::string LowerPart(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return "";
  std::string out(text);
  curl_free(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

std::optional<UrlParts> ParseUrl(const std::string& url) {
  CurlUrl parsed(curl_url(), curl_url_cleanup);
  // The flag admits schemes that libcurl cannot transfer, so a result means only that the URL is
  // well formed, not that the client may request it.
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return std::nullopt;
  UrlParts parts{LowerPart(parsed.get(), CURLUPART_SCHEME), LowerPart(parsed.get(), CURLUPART_HOST), ""};
  char* path = nullptr;
  if (curl_url_get(parsed.get(), CURLUPART_PATH, &path, 0) == CURLUE_OK && path) {
    parts.path = path;
    curl_free(path);
  }
  if (parts.path.empty()) parts.path = "/";
  return parts;
}

}  // namespace engine::net
