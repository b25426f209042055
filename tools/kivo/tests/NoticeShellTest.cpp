// The title page's Microsoft sign-in and the lobby's notice and menu in kivo app, from a fresh data
// folder: the authorisation page in the title page's own view, the callback message, the lobby with
// the fixture's notices, the link and "do not show today", then a second run without the notice and
// the customer-service mail. No output shows the token.
#include <gtest/gtest.h>

#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace {

using kivo_test::RunApp;
using kivo_test::TempDir;
using kivo_test::Today;

const std::string LEARNER = std::string(KIVO_SOURCE_DIR) + "/tools/kivo/fixtures/learner";
const std::string SITE = "https://project.kivo.invalid";

std::string ServerArgs(const TempDir& data) { return "--server '" + LEARNER + "' --data-dir '" + data / "data" + "'"; }

TEST(KivoNotice, MicrosoftSignInReachesTheLobbyWhoseNoticeHidesForTheDay) {
  TempDir data;
  auto first = RunApp("wait 3\ntap btn_touchToStart\nwait 1\ntap tr_languageSelection/btn_english\nwait 3\n"
                      "tap btn_alreadyMaker\ntap btn_microsoftSignIn\nframes 2\nweb\n"
                      "web raw \"" + SITE + "/callback/microsoft?email=learner@example.com&token=learner-token\"\n"
                      "wait 5\nscreens\ndump Popup_Notice\ntap Content/Typography(Clone)[1]\n"
                      "tap Button_NotShowToday\nframes 10\nscreens\npref notShowDate\nserver\nlog\nquit\n",
                      ServerArgs(data));
  EXPECT_EQ(first.status, 0) << first.out;
  EXPECT_NE(first.out.find("web view: shown https://login.microsoft.invalid/common/oauth2/v2.0/authorize?client_id="
                           "00000000-0000-4000-8000-000000000001&scope=00000000-0000-4000-8000-000000000001/.default"
                           "&response_type=code&response_mode=fragment&redirect_uri=" + SITE +
                           "/callback/microsoft&state=12345"),
            std::string::npos)
      << first.out;
  kivo_test::ExpectInOrder(first.out, {"current: PAGE_LOBBY_START\npopups: POPUP_NOTICE\n",
                                       "Typography(Clone) \"Welcome to kivo! New lessons arrive every week.\"",
                                       "Typography(Clone) [Button] \"https://news.kivo.invalid/spring-update\"",
                                       "Typography(Clone) \"The servers rest on Sunday from 2 to 4 am.\"",
                                       "open url: https://news.kivo.invalid/spring-update\n",
                                       "current: PAGE_LOBBY_START\npopups:\n",
                                       "notShowDate = \"" + Today() + "\"", "GET /user/users 200"});
  EXPECT_EQ(first.out.find("learner-token"), std::string::npos) << first.out;
  EXPECT_EQ(first.out.find("error"), std::string::npos) << first.out;

  // The same day the lobby skips the notice; its menu reaches customer service and the notice.
  auto second = RunApp("wait 3\ntap btn_touchToStart\nwait 5\nscreens\ntap btn_integratedMenu\nframes 10\n"
                       "tap menu_home_CustomerService\nwait 1\nscreens\ntap btn_sendEmail\ntap btn_back\nframes 5\n"
                       "tap btn_integratedMenu\nframes 10\ntap menu_home_Notice\nwait 1\nscreens\nquit\n",
                       ServerArgs(data));
  EXPECT_EQ(second.status, 0) << second.out;
  kivo_test::ExpectInOrder(second.out,
                           {"current: PAGE_LOBBY_START\npopups:\n", "current: PAGE_CUSTOMER_SERVICE\n",
                            "open url: mailto:support@kivo.invalid?subject=Send%20us%20a%20question&body=",
                            "Device%20Model%20%3A%20", "current: PAGE_LOBBY_START\npopups: POPUP_NOTICE\n"});
}

TEST(KivoNotice, AMicrosoftMessageWithoutATokenStaysOnTheTitlePage) {
  TempDir data;
  auto r = RunApp("wait 3\ntap btn_touchToStart\nwait 1\ntap tr_languageSelection/btn_english\nwait 3\n"
                  "tap btn_alreadyMaker\ntap btn_microsoftSignIn\nframes 2\n"
                  "web raw \"" + SITE + "/callback/microsoft?email=learner@example.com&token=\"\nwait 2\n"
                  "screens\npref UserToken\nquit\n",
                  ServerArgs(data));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("current: PAGE_APP_TITLE\npopups:\ntoasts: POPUP_TOAST"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("UserToken: none"), std::string::npos) << r.out;
}

}  // namespace
