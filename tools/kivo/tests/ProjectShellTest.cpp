// The project page through the shell: the learner's road to the lobby, the lobby's project button, the
// project site loaded in the web view in English, and the site's "close" back to the lobby.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace {

using kivo_test::RunApp;
using kivo_test::TempDir;

const std::string LEARNER = std::string(KIVO_SOURCE_DIR) + "/tools/kivo/fixtures/learner";

TEST(ProjectShell, TheLobbysProjectButtonOpensTheSiteInEnglishAndItsCloseReturnsToTheLobby) {
  TempDir data;
  auto r = RunApp("wait 3\ntap btn_touchToStart\nwait 5\ntap btn_project\nwait 2\nscreens\nweb\n"
                  "web send kivo://close\nwait 1\nscreens\nweb\nlog\nquit\n",
                  "--server '" + LEARNER + "' --data-dir '" + data / "data" +
                      "' --pref UserToken=learner-token --pref notShowDate=$(date +%F)");
  EXPECT_EQ(r.status, 0) << r.out;
  kivo_test::ExpectInOrder(r.out, {"current: PAGE_PROJECT\n", "web view: shown ", "current: PAGE_LOBBY_START\npopups:\n",
                                   "web view: none"});
  // The project site is the fixture server's base (the URL list points every base at it).
  EXPECT_TRUE(std::regex_search(r.out, std::regex("\nload: http://127\\.0\\.0\\.1:[0-9]+/en\n"))) << r.out;
  EXPECT_EQ(r.out.find("learner-token"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("error"), std::string::npos) << r.out;
}

}  // namespace
