// What the HTTP client lets a request do, decided before anything is sent: the schemes and hosts
// it may reach, the headers it may carry, and how a redirect is followed.
#pragma once

#include <string>
#include <string_view>

#include "platform/net/Http.h"

namespace engine::net {

// Redirects followed for one exchange; the next one fails it.
inline constexpr int MAX_REDIRECTS = 10;

// Why the URL cannot be requested, or empty: http and https only, plain http only to the loopback host.
std::string CheckUrl(const std::string& url);

// Why the request's headers cannot be sent, or empty: a name must be an RFC 7230 token, and no name
// or value (the body's and the form parts' content types included) may hold CR, LF or NUL.
std::string CheckHeaders(const HttpRequest& request);

// The next request of a redirect from `from` to `to` (the reply's Location, made absolute).
struct RedirectHop {
  std::string error;  // not empty: the redirect is refused and the exchange fails with this
  HttpMethod method = HttpMethod::GET;
  bool keepsBody = true;           // false: sent without body or Content-Type
  bool keepsAuthorization = true;  // only to the same scheme, host and port
};
// Never from https to http, never to plain http outside loopback. 303 turns every method but GET
// into GET, 301 and 302 turn POST into GET; 307 and 308 keep the method and body.
RedirectHop PlanRedirect(const std::string& from, const std::string& to, int status, HttpMethod method);

// Whether a reply status with a Location is a redirect the client follows.
bool IsFollowedRedirect(int status);

}  // namespace engine::net
