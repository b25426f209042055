// The account screens in kivo app as a learner meets them: the e-mail sign-in on the title page
// against the learner fixture, the settings page's music switch surviving a restart, and the class
// code road into the account page, its nickname change and the link of the temporary account. No
// output of a run shows the typed password or a token.
#include <gtest/gtest.h>

#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace {

using kivo_test::RunApp;
using kivo_test::Today;
using kivo_test::TempDir;

const std::string LEARNER = std::string(KIVO_SOURCE_DIR) + "/tools/kivo/fixtures/learner";
constexpr const char* PASSWORD = "pw-4711-secret";

std::string ServerArgs(const TempDir& data) {
  return "--server '" + LEARNER + "' --data-dir '" + data / "data" + "' --pref notShowDate=" + Today();
}

// From the app-start tap without a token, through the language list, to the lobby.
TEST(KivoAccounts, TheTitlePageSignsTheLearnerInByEmailAndTheNextRunGoesStraightToTheLobby) {
  TempDir data;
  auto first = RunApp(std::string("wait 2\ntap Page_AppStart/btn_touchToStart\nwait 1\nscreens\ndump\n") +
                          "tap tr_languageSelection/btn_english\nwait 3\ntap btn_alreadyMaker\n" +
                          "type inputField_signInEmail learner1@kivo.test\ntype inputField_signInPassword " + PASSWORD +
                          "\ntap btn_emailSignIn\nwait 5\nscreens\npref UserToken\nlog\n",
                      ServerArgs(data));
  EXPECT_NE(first.out.find("current: PAGE_APP_TITLE"), std::string::npos) << "the tap without a token\n" << first.out;
  EXPECT_NE(first.out.find("btn_english"), std::string::npos) << "the language list shows\n" << first.out;
  EXPECT_NE(first.out.find("current: PAGE_LOBBY_START"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("UserToken = \"***\""), std::string::npos) << first.out;
  EXPECT_EQ(first.out.find(PASSWORD), std::string::npos) << first.out;
  EXPECT_EQ(first.out.find("learner-token"), std::string::npos) << first.out;

  // The second run goes from the tap to the lobby, whose menu opens the settings page.
  auto second = RunApp(
      "wait 2\ntap Page_AppStart/btn_touchToStart\nwait 5\nscreens\ntap btn_integratedMenu\nwait 1\n"
      "tap menu_home_Setting\nwait 1\nscreens\ntap toggle_backgroundSound\nsounds\n",
      ServerArgs(data));
  EXPECT_NE(second.out.find("current: PAGE_LOBBY_START"), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("current: PAGE_SETTING"), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("BGMPlayer volume 0.3 mute on"), std::string::npos) << second.out;
  auto third = RunApp("wait 2\nsounds\n", ServerArgs(data));
  EXPECT_NE(third.out.find("BGMPlayer volume 0.3 mute on"), std::string::npos) << third.out;
}

// The title page opened by key, so the e-mail road is checked on any build of the app start.
TEST(KivoAccounts, TheEmailSignInStoresTheTokenWithoutShowingPasswordOrToken) {
  TempDir data;
  auto r = RunApp(std::string("open PAGE_APP_TITLE\nwait 2\ntap btn_alreadyMaker\n") +
                      "type inputField_signInEmail learner1@kivo.test\ntype inputField_signInPassword " + PASSWORD +
                      "\ntap btn_emailSignIn\nwait 3\npref UserToken\nserver\nlog\n",
                  ServerArgs(data) + " --pref LanguageCode=English");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("POST /user/users/auth/login 201"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("UserToken = \"***\""), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(PASSWORD), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("learner-token"), std::string::npos) << r.out;
}

TEST(KivoAccounts, TheMusicSwitchMutesTheMusicAndStaysOffInTheNextRun) {
  TempDir data;
  const std::string args = "--data-dir '" + data / "data" + "'";
  auto first = RunApp("wait 1\nopen PAGE_SETTING\ntap toggle_backgroundSound\nsounds\n", args);
  EXPECT_NE(first.out.find("BGMPlayer volume 0.3 mute on"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("SFXPlayer volume 0.8 mute off"), std::string::npos) << first.out;
  auto second = RunApp("wait 1\nsounds\n", args);
  EXPECT_NE(second.out.find("BGMPlayer volume 0.3 mute on"), std::string::npos) << second.out;
}

// A pupil enters by class code, renames itself on the account page and links an e-mail account; the
// next run reaches the lobby with the linked account.
TEST(KivoAccounts, AClassCodePupilRenamesItselfAndLinksAnEmailAccountThatTheNextRunKeeps) {
  TempDir data;
  auto first = RunApp(
      "wait 3\ntap Page_AppStart/btn_touchToStart\nwait 1\ntap tr_languageSelection/btn_english\nwait 3\n"
      "tap btn_classCodeSignIn\ntype inputField_classCode ab12cd\ntap btn_verifyingClassCode\nwait 2\n"
      "type inputField_nickname Kim\ntap btn_complete\nwait 2\ntap btn_Start\nwait 5\nscreens\n"
      "tap btn_integratedMenu\nwait 1\ntap menu_home_MyPage\nwait 2\ndump\ntap toggle_myClass\ndump\ntap toggle_profile\n"
      "tap btn_changeNickname\nwait 1\ntype inputField_nickname Kimmy\ntap btn_ok\nwait 2\ndump\n"
      "tap btn_linkAccount\nwait 1\ntype inputField_email learner1@kivo.test\ntype inputField_password secret1\n"
      "tap btn_confirm\nwait 3\nscreens\nserver\npref UserToken\nlog\n",
      ServerArgs(data));
  size_t lobby = first.out.find("current: PAGE_LOBBY_START");
  ASSERT_NE(lobby, std::string::npos) << first.out;
  size_t account = first.out.find("Page_MyPage", lobby);
  ASSERT_NE(account, std::string::npos) << first.out;
  size_t renamed = first.out.find("text_userNickname \"Kimmy\"", account);
  std::string beforeRename = first.out.substr(account, renamed == std::string::npos ? std::string::npos : renamed - account);
  EXPECT_NE(beforeRename.find("text_userNickname \"Kim\""), std::string::npos) << first.out;
  EXPECT_NE(beforeRename.find("text_className \"Maker class 17\""), std::string::npos) << first.out;
  EXPECT_NE(beforeRename.find("btn_linkAccount"), std::string::npos) << first.out;
  EXPECT_EQ(beforeRename.find("text_userEmail"), std::string::npos) << "a temporary account has no e-mail line\n" << first.out;
  EXPECT_NE(renamed, std::string::npos) << first.out;
  EXPECT_NE(first.out.find("PATCH /user/users 200"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("PATCH /user/users/anonymous/link 200"), std::string::npos) << first.out;
  EXPECT_NE(first.out.rfind("current: PAGE_LOBBY_START"), lobby) << "the link ends on the lobby\n" << first.out;
  EXPECT_EQ(first.out.find("error:"), std::string::npos) << first.out;
  for (const char* secret : {"secret1", "temp-token", "learner-token"})
    EXPECT_EQ(first.out.find(secret), std::string::npos) << secret << "\n" << first.out;

  auto second = RunApp(
      "wait 3\ntap Page_AppStart/btn_touchToStart\nwait 5\nscreens\ntap btn_integratedMenu\nwait 1\n"
      "tap menu_home_MyPage\nwait 2\ndump\n",
      ServerArgs(data));
  EXPECT_NE(second.out.find("current: PAGE_LOBBY_START"), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("text_userEmail \"learner1@kivo.test\""), std::string::npos) << second.out;
  EXPECT_EQ(second.out.find("btn_linkAccount"), std::string::npos) << second.out;
}

}  // namespace
