// The one cookie store of the process: every later web-view load carries the cookies that match its
// URL (host, and path prefix). Cookies are "name=value" with optional Domain and Path attributes;
// other attributes do not change which loads carry a cookie. Each cookie also keeps the Set-Cookie
// text it was set with, so a test can read what was set for a URL.
#pragma once

#include <string>
#include <vector>

namespace engine::web {

// One set of cookies. The process store is one; each view keeps another for the cookies its page
// sets by script, which go with the view.
class CookieJar {
 public:
  void Clear() { cookies_.clear(); }
  bool SetCookie(const std::string& url, const std::string& headerText);
  std::string GetCookies(const std::string& url) const;
  // The Set-Cookie texts, as given, of the cookies still held that were set for exactly url.
  std::vector<std::string> GetSetTexts(const std::string& url) const;

 private:
  struct Cookie {
    std::string name, value, domain, path;
    std::string setUrl, setText;
  };
  std::vector<Cookie> cookies_;
};

class WebCookies {
 public:
  static void ClearAll();
  // headerText is a Set-Cookie value ("token=abc; Path=/"). A later cookie of the same name, domain and
  // path replaces the earlier one. Returns false for text without a name.
  static bool SetCookie(const std::string& url, const std::string& headerText);
  // The Cookie header for url: "a=1; b=2", in the order the cookies were set.
  static std::string GetCookies(const std::string& url);
  // The Set-Cookie texts, as they were given, of the cookies still held that were set for exactly
  // url, in the order they were set (a replaced or cleared cookie's text is gone with it).
  static std::vector<std::string> GetSetTexts(const std::string& url);
};

}  // namespace engine::web
