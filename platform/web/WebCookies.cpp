/*
 * Keeps cookies in memory and picks those that a request to a URL should carry. Setting parses one
 * header text into a cookie tied to the URL's host, or to a wider domain the text names, and
 * replaces an earlier cookie of the same name, domain and path. Reading matches the URL's host and
 * path against the stored cookies. The static calls share one jar that is dropped with the loop.
 */
#include "platform/web/WebCookies.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "platform/core/loop/ResetOnLoop.h"
#include "platform/net/UrlParts.h"

namespace engine::web {
namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

bool DomainMatches(const std::string& host, const std::string& domain) {
  if (host == domain) return true;
  // The character before the suffix must be a dot: "app.site.test" matches "site.test", while
  // "mysite.test" does not.
  return host.size() > domain.size() && host.ends_with(domain) && host[host.size() - domain.size() - 1] == '.';
}

bool PathMatches(const std::string& path, const std::string& cookiePath) {
  if (!path.starts_with(cookiePath)) return false;
  // Matches whole path segments: "/docs" covers "/docs" and "/docs/a" but not "/docsold".
  return path.size() == cookiePath.size() || cookiePath.ends_with('/') || path[cookiePath.size()] == '/';
}

CookieJar& Store() {
  static ResetOnLoop<CookieJar> jar;
  return *jar;
}

}  // namespace

void WebCookies::ClearAll() { Store().Clear(); }
bool WebCookies::SetCookie(const std::string& url, const std::string& headerText) { return Store().SetCookie(url, headerText); }
std::string WebCookies::GetCookies(const std::string& url) { return Store().GetCookies(url); }
std::vector<std::string> WebCookies::GetSetTexts(const std::string& url) { return Store().GetSetTexts(url); }

bool CookieJar::SetCookie(const std::string& url, const std::string& headerText) {
  std::optional<net::UrlParts> at = net::ParseUrl(url);
  if (!at || at->host.empty()) return false;  // no site to keep the cookie for
  Cookie cookie;
  cookie.domain = at->host;
  cookie.path = "/";
  cookie.setUrl = url;
  cookie.setText = headerText;
  size_t start = 0;
  bool first = true;
  // The bound includes size(), so an empty text gets one round and is refused for want of a name.
  // "id=7; Path=/docs" gives name id and value 7 in the first round and the path in the second.
  while (start <= headerText.size()) {
    size_t end = headerText.find(';', start);
    std::string part = Trim(headerText.substr(start, end == std::string::npos ? std::string::npos : end - start));
    // Split at the first '=' only, so a value may contain more of them.
    size_t eq = part.find('=');
    std::string key = Trim(part.substr(0, eq)), value = eq == std::string::npos ? "" : Trim(part.substr(eq + 1));
    if (first) {
      if (key.empty() || eq == std::string::npos) return false;
      cookie.name = key;
      cookie.value = value;
      first = false;
    } else if (Lower(key) == "domain" && !value.empty()) {
      std::string domain = Lower(value[0] == '.' ? value.substr(1) : value);
      if (!DomainMatches(at->host, domain)) return false;  // a page may not set cookies for other sites
      cookie.domain = domain;
    } else if (Lower(key) == "path" && value.starts_with("/")) {
      cookie.path = value;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  auto& cookies = cookies_;
  // The replacement is appended, so a cookie set again moves to the end of the header GetCookies
  // builds.
  std::erase_if(cookies, [&](const Cookie& c) {
    return c.name == cookie.name && c.domain == cookie.domain && c.path == cookie.path;
  });
  cookies.push_back(std::move(cookie));
  return true;
}

std::string CookieJar::GetCookies(const std::string& url) const {
  std::optional<net::UrlParts> at = net::ParseUrl(url);
  std::string header;
  if (!at || at->host.empty()) return header;
  for (const auto& c : cookies_) {
    if (!DomainMatches(at->host, c.domain) || !PathMatches(at->path, c.path)) continue;
    if (!header.empty()) header += "; ";
    header += c.name + "=" + c.value;
  }
  return header;
}

// Compares the full URL text as it was given to SetCookie; domain and path play no part.
std::vector<std::string> CookieJar::GetSetTexts(const std::string& url) const {
  std::vector<std::string> texts;
  for (const auto& c : cookies_)
    if (c.setUrl == url) texts.push_back(c.setText);
  return texts;
}

}  // namespace engine::web
