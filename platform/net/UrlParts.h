// A URL read by libcurl's parser, the one the HTTP client sends with, so that every part of the
// engine splits a URL the same way ("http://[::1]:8080/a" has the host "[::1]").
#pragma once

#include <optional>
#include <string>

namespace engine::net {

struct UrlParts {
  std::string scheme;  // lower case
  std::string host;    // lower case; an IPv6 address keeps its brackets
  std::string path;    // "/" when the URL names none
};

// None for a URL that the parser refuses (no scheme, a bad host or port, control bytes).
std::optional<UrlParts> ParseUrl(const std::string& url);

}  // namespace engine::net
