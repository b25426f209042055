// The redirect rule on its own, for the https cases a loopback test server (plain http) cannot show.
#include "platform/net/RequestRules.h"

#include <gtest/gtest.h>

namespace engine::net {
namespace {

struct RedirectCase {
  const char* from;
  const char* to;
  const char* error;  // empty: followed
  // Compared only when the hop is followed, so the false in the refused rows carries no
  // expectation.
  bool keepsAuthorization;
};

TEST(RequestRules, RedirectsNeverLeaveHttpsOrReachPlainHttpOutsideLoopback) {
  // The flag is expected to survive only when scheme, host and port all match. Host case is
  // ignored and a missing https port counts as 443, so API.example.com:443 matches
  // api.example.com, while port 8443 does not. The numeric loopback host and localhost are
  // different hosts here, so that hop is followed with the flag off.
  const RedirectCase cases[] = {
      {"https://api.example.com/a", "https://api.example.com/b", "", true},
      {"https://api.example.com/a", "https://API.example.com:443/b", "", true},
      {"https://api.example.com/a", "https://cdn.example.net/b", "", false},
      {"https://api.example.com/a", "https://api.example.com:8443/b", "", false},
      {"https://api.example.com/a", "http://api.example.com/b", "Redirect from https to http refused (host api.example.com)",
       false},
      {"https://api.example.com/a", "http://127.0.0.1:8080/b", "Redirect from https to http refused (host 127.0.0.1)",
       false},
      {"http://127.0.0.1:8080/a", "https://api.example.com/b", "", false},
      {"http://127.0.0.1:8080/a", "http://localhost:8080/b", "", false},
      {"http://127.0.0.1:8080/a", "http://127.0.0.1:8080/b", "", true},
      {"http://127.0.0.1:8080/a", "http://example.com/b",
       "Redirect refused: Plain http is refused for host example.com; use https", false},
      {"https://api.example.com/a", "ftp://api.example.com/b", "Redirect refused: Unsupported URL scheme: ftp", false},
      {"https://api.example.com/a", "file:///etc/passwd", "Redirect refused: Unsupported URL scheme: file", false},
  };
  for (const RedirectCase& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    RedirectHop hop = PlanRedirect(c.from, c.to, 302, HttpMethod::GET);
    // The whole message is compared, including the host or scheme it names, so rewording an error
    // means updating the table.
    EXPECT_EQ(hop.error, c.error);
    if (hop.error.empty()) {
      EXPECT_EQ(hop.keepsAuthorization, c.keepsAuthorization);
    }
  }
}

TEST(RequestRules, OnlyTheFiveRedirectStatusesAreFollowed) {
  for (int status : {301, 302, 303, 307, 308}) EXPECT_TRUE(IsFollowedRedirect(status)) << status;
  // Being in the 3xx range is not enough: 300 and 304 to 306 must be rejected, as must 309 just
  // past the last accepted status.
  for (int status : {200, 300, 304, 305, 306, 309, 401}) EXPECT_FALSE(IsFollowedRedirect(status)) << status;
}

}  // namespace
}  // namespace engine::net
