// The one cookie store of the process: every later web-view load carries the cookies that match its
// URL (host, and path prefix). Cookies are "name=value" with optional Domain and Path attributes;
// other attributes are kept out of the store.
#pragma once

#include <string>

namespace engine::web {

class WebCookies {
 public:
  static void ClearAll();
  // headerText is a Set-Cookie value ("token=abc; Path=/"). A later cookie of the same name, domain and
  // path replaces the earlier one. Returns false for text without a name.
  static bool SetCookie(const std::string& url, const std::string& headerText);
  // The Cookie header for url: "a=1; b=2", in the order the cookies were set.
  static std::string GetCookies(const std::string& url);
};

}  // namespace engine::web
