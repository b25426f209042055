// kivo app from the app-start page into the lobby, as a learner's device meets it: the shipped
// assets, a guest, the learner fixture, and a base download served by a fixture of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/kivo/tests/RunKivo.h"

namespace {

namespace fs = std::filesystem;
using kivo_test::RunApp;
using kivo_test::TempDir;

const std::string SOURCE = KIVO_SOURCE_DIR;
const std::string LEARNER = SOURCE + "/tools/kivo/fixtures/learner";

// Whether the parts appear in out in this order.
bool InOrder(const std::string& out, std::initializer_list<std::string> parts) {
  // Each search starts where the previous match ended, so matches cannot overlap and a repeated
  // part needs a second occurrence. With out "a b a", the parts {"a", "a"} match at 0 and 4, while
  // {"b", "b"} fail. Other text may stand between the parts, and an empty list holds.
  size_t at = 0;
  for (const std::string& part : parts) {
    at = out.find(part, at);
    if (at == std::string::npos) return false;
    at += part.size();
  }
  return true;
}

TEST(KivoAppStart, WithTheShippedAssetsTheStartPageShowsItsTapButtonAndVersion) {
  auto r = RunApp("wait 2\ndump Page_AppStart\ntap Page_AppStart/btn_touchToStart\nframes 5\nscreens\nquit\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(InOrder(r.out, {"Page_AppStart\n", "  btn_touchToStart [Button]\n", "  txt_version \"v0.1.0\"\n"})) << r.out;
  EXPECT_EQ(r.out.find("txt_progress"), std::string::npos) << "no download, no progress: " << r.out;
  EXPECT_EQ(r.out.find("slider_progress"), std::string::npos) << r.out;
  // Without a stored token the tap opens the title page.
  EXPECT_NE(r.out.find("pages: PAGE_APP_START PAGE_APP_TITLE\ncurrent: PAGE_APP_TITLE\n"), std::string::npos) << r.out;
}

TEST(KivoAppStart, AGuestReachesTheLobbyWithItsMusicAndTheBackKeyAsksBeforeQuitting) {
  // The preference sets a guest token, so the tap leads to the lobby and not to the title page.
  // The $(date +%F) is plain text to C++ and has to be expanded by a shell.
  auto r = RunApp("wait 2\ntap btn_touchToStart\nwait 4\nscreens\nsounds\nback\nframes 5\nscreens\n"
                  "tap Popup_AlertTwoButton/Window/btn_OK\nscreens\n",
                  "--pref UserToken=anonymous --pref notShowDate=$(date +%F)");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(InOrder(r.out, {"pages: PAGE_APP_START PAGE_LOBBY_START\ncurrent: PAGE_LOBBY_START\npopups:\n",
                              "BGMPlayer Play bgm_main\n", "popups: POPUP_ALERT_TWO_BUTTON\n", "app quit\n"}))
      << r.out;
  // The script asks for screens once more after the tap on OK, so a program still running would
  // print another "pages:" after "app quit".
  EXPECT_EQ(r.out.find("pages:", r.out.find("app quit")), std::string::npos) << "nothing runs after the quit";
}

TEST(KivoAppStart, OnTheLearnersRoadARefusedTokenGetsTheToastEndingIn401) {
  auto refused = RunApp("wait 3\ntap btn_touchToStart\nwait 5\nscreens\ndump Popup_Toast\n",
                        "--server '" + LEARNER + "' --pref UserToken=someone-else --pref notShowDate=$(date +%F)");
  EXPECT_NE(refused.out.find("toasts: POPUP_TOAST\n"), std::string::npos) << refused.out;
  EXPECT_NE(refused.out.find("(401)\"\n"), std::string::npos) << refused.out;
}

// A copy of the shipped assets whose "Default" label has 10,000 remote bytes, and a copy of the
// learner fixture that serves them unless it is told not to.
class BaseDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(SOURCE + "/assets", home / "assets", fs::copy_options::recursive);
    fs::copy(LEARNER, home / "fixture", fs::copy_options::recursive);
    const std::string catalogue = home / "assets/catalogue.json";
    // The temporary input stream closes at the end of this statement, before the same path is
    // opened again for writing.
    nlohmann::json c = nlohmann::json::parse(std::ifstream(catalogue));
    // The size is what the prompt's text comes from: 10,000 bytes read as 0.01MB at two decimals,
    // whether a megabyte is 10^6 bytes (0.0100) or 2^20 (0.0095).
    c["assets"].push_back({{"address", "Default/base"}, {"type", "TextAsset"}, {"file", "Default/base.bin"},
                           {"remote", true}, {"size", 10'000}, {"labels", {"Default"}}});
    std::ofstream(catalogue) << c.dump();
  }
  kivo_test::Outcome Run(const std::string& commands) {
    // The / binds tighter than the +, so each path under home is joined first and then put between
    // the quotes.
    return RunApp(commands, "--server '" + home / "fixture" + "'", "KIVO_ASSETS='" + home / "assets" + "' ");
  }
  // GoogleTest builds a new fixture object for each test, so a file written here by one test is
  // not there for the next.
  TempDir home;
};

TEST_F(BaseDownload, ThePromptShowsTheSizeAndItsDownloadLeadsToTheTapButton) {
  // The length must stay equal to the size that SetUp enters in the catalogue.
  home.Write("fixture/files/Default/base.bin", std::string(10'000, 'b'));
  auto r = Run("wait 2\nscreens\ndump Popup_ResourceDownload\ntap Popup_ResourceDownload/Window/button_download\n"
               "wait 3\nscreens\ndump Page_AppStart\nserver\n");
  EXPECT_EQ(r.status, 0);
  // The bare "popups:\n" matches only an empty list, since an open popup's name follows the colon
  // after a space. It shows the prompt gone before the button appears.
  EXPECT_TRUE(InOrder(r.out, {"popups: POPUP_RESOURCE_DOWNLOAD\n", "text_downloadSize \"0.01MB\"\n", "popups:\n",
                              "  btn_touchToStart [Button]\n", "GET /Default/base.bin 200\n"}))
      << r.out;
}

TEST_F(BaseDownload, AFailedDownloadShowsTheAlertThatSendsToTheStoreAndQuits) {
  // No base.bin is written here, so the catalogue names a remote file that the copied fixture was
  // not given.
  auto r = Run("wait 2\ntap Popup_ResourceDownload/Window/button_download\nwait 3\nscreens\n"
               "tap Popup_AlertOneButton/Window/button_OK\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(InOrder(r.out, {"popups: POPUP_ALERT_ONE_BUTTON\n", "open url: ", "app quit\n"})) << r.out;
  EXPECT_EQ(r.out.find("btn_touchToStart"), std::string::npos) << r.out;
}

}  // namespace
