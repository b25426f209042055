// The sign-in cookie: its exact text on a fixed UTC clock, the build type's word, the store cleared
// before it and for a guest, set for the page's own URL only, and nothing of it in the log.
#include <gtest/gtest.h>

#include <memory>

#include "app/network/NetworkManager.h"
#include "app/network/UrlList.h"
#include "app/screens/testing/ScreenFixture.h"
#include "app/user/UserManager.h"
#include "course/editor/SignInCookie.h"
#include "platform/core/log/Log.h"
#include "platform/web/WebCookies.h"

namespace LearningCourse {
namespace {

using engine::web::WebCookies;

// The address has a path and a query, so the cookie is set and read back through a full lesson URL
// rather than a bare host.
const std::string LESSON = "https://ceditor.kivo.invalid/lessons/41?lang=en&completed=true";

class SignInCookieTest : public KIVO::testing::ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    // The fixture keeps a second handle on the list it gives to NetworkManager, so a test can
    // switch buildType after SetUp.
    urls = std::make_shared<KIVO::UrlList>();
    KIVO::NetworkManager::Instance()->Urls = urls;
    engine::DateTime::SetUtcNow(engine::DateTime::Make(2026, 12, 26, 5, 32, 0));
  }
  void TearDown() override {
    // An empty optional takes the fixed time away again, so the faked clock does not carry over
    // into later tests.
    engine::DateTime::SetUtcNow(std::nullopt);
    ScreenWorld::TearDown();
  }
  // A guest gets a token too and differs only by the ANONYMOUS provider, so the guest test shows
  // that a token alone earns no cookie.
  static void SignIn(const std::string& token, bool guest = false) {
    Data::User::User user;
    user.uid = "u1";
    if (guest) user.authProvider = KIVO::Enum::AUTH_PROVIDER::ANONYMOUS;
    KIVO::UserManager::Instance()->SetCurrentUser(user);
    KIVO::UserManager::Instance()->UserToken = token;
  }
  std::shared_ptr<KIVO::UrlList> urls;
};

TEST_F(SignInCookieTest, ALearnerGetsExactlyOneCookieForThePageUrlAfterTheStoreIsCleared) {
  struct Case {
    KIVO::BUILD_TYPE buildType;
    const char* text;
  };
  // The second pass starts with the PRODUCT cookie still stored, so its one-entry check also shows
  // that the other build's cookie is cleared. 26 December plus seven days gives 2 January 2027 at
  // the same 05:32:00.
  for (const Case& c : {Case{KIVO::BUILD_TYPE::PRODUCT,
                             "sorvane-prod-user-token=T; Expires=Sat, 02 Jan 2027 05:32:00 GMT; path=/; Secure; "
                             "SameSite=None; httponly"},
                        Case{KIVO::BUILD_TYPE::DEV,
                             "sorvane-dev-user-token=T; Expires=Sat, 02 Jan 2027 05:32:00 GMT; path=/; Secure; "
                             "SameSite=None; httponly"}}) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(WebCookies::SetCookie(LESSON, "earlier=1"));
    ASSERT_TRUE(WebCookies::SetCookie("https://other.kivo.invalid/", "elsewhere=1"));
    urls->buildType = c.buildType;
    SignIn("T");
    engine::LogCapture captured;
    EXPECT_TRUE(SignInCookie::Apply(LESSON));
    EXPECT_EQ(WebCookies::GetSetTexts(LESSON), std::vector<std::string>{c.text});
    EXPECT_EQ(WebCookies::GetCookies("https://other.kivo.invalid/"), "") << "every earlier cookie is gone";
    // The token is the single letter T, so this is stricter than a search for a token: a log line
    // with any capital T fails.
    for (const std::string& line : captured.Texts()) EXPECT_EQ(line.find('T'), std::string::npos) << line;
  }
}

TEST_F(SignInCookieTest, AGuestGetsTheStoreClearedAndNoCookie) {
  // An old cookie is planted first; without it the two emptiness checks below would pass even if
  // Apply cleared nothing.
  ASSERT_TRUE(WebCookies::SetCookie(LESSON, "sorvane-dev-user-token=old"));
  SignIn("anonymous", true);
  engine::LogCapture captured;
  EXPECT_FALSE(SignInCookie::Apply(LESSON));
  EXPECT_TRUE(WebCookies::GetSetTexts(LESSON).empty());
  EXPECT_EQ(WebCookies::GetCookies(LESSON), "");
  EXPECT_TRUE(captured.Texts().empty());
}

TEST_F(SignInCookieTest, TheExpiryIsSevenDaysLaterInEnglishAcrossMonthsYearsAndLeapDays) {
  struct Case {
    engine::DateTime now;
    const char* expires;
  };
  const Case cases[] = {
      {*engine::DateTime::Make(2028, 2, 25, 23, 59, 59), "Fri, 03 Mar 2028 23:59:59 GMT"},  // 29 February counts
      {*engine::DateTime::Make(2027, 2, 25, 0, 0, 0), "Thu, 04 Mar 2027 00:00:00 GMT"},
      {*engine::DateTime::Make(2026, 5, 3, 9, 5, 7), "Sun, 10 May 2026 09:05:07 GMT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expires);
    // Text takes the time as an argument, so these cases do not depend on the clock fixed in
    // SetUp.
    EXPECT_EQ(SignInCookie::Text("abc", KIVO::BUILD_TYPE::DEV, c.now),
              std::string("sorvane-dev-user-token=abc; Expires=") + c.expires +
                  "; path=/; Secure; SameSite=None; httponly");
  }
  // Only PRODUCT is the product word; any other value counts as development.
  EXPECT_TRUE(SignInCookie::Text("abc", static_cast<KIVO::BUILD_TYPE>(7), cases[0].now).starts_with("sorvane-dev-"));
}

}  // namespace
}  // namespace LearningCourse
