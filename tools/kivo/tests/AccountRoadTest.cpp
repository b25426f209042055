// The account roads on the learner fixture, each from a fresh data folder through taps: the sign-up
// with its address check and nickname into the lobby, the guest whose marker token shows as it is,
// the signed-in learner's account page: the nickname, leaving class room 7 and joining class 17 by its
// code; and the settings' two sound switches and language. What the road stores is found again by a
// second run on the same data folder.
#include <gtest/gtest.h>

#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

// For a run with no stored language or user: it picks English on the way. Later runs on the same
// folder skip that tap.
const std::string TO_THE_TITLE = "wait 2\ntap btn_touchToStart\nwait 1\ntap tr_languageSelection/btn_english\nwait 3\n";
// For a run that already has a user token, from the folder or from --pref: the first touch leads
// to the lobby, whose menu opens the account page.
const std::string TO_THE_ACCOUNT_PAGE =
    "wait 3\ntap btn_touchToStart\nwait 5\ntap btn_integratedMenu\nwait 1\ntap menu_home_MyPage\nwait 2\n";

// The callers use more for extra command-line options and begin it with a space, as in " --pref
// NAME=VALUE".
Outcome RunRoad(const std::string& commands, const TempDir& data, const std::string& more = "") {
  return RunLearnerRoad(commands, data, more);
}

// Both runs share one data folder, and the second gets no --pref, so it can reach the account page
// only with what the sign-up stored.
TEST(AccountRoad, ASignUpChecksTheAddressTakesTheNicknameAndReachesTheLobbyAndTheNextRunGoesStraightThere) {
  TempDir data;
  auto r = RunRoad(TO_THE_TITLE + "tap btn_usingFirst\nwait 1\ntype inputField_signUpEmail newcomer@kivo.test\n"
                              "type inputField_signUpPassword pw-newcomer-1\ntap btn_signUp\nwait 3\ndump tr_inputNickname\n"
                              "type inputField_nickname Newcomer\ntap btn_complete\nwait 3\nscreens\npref UserToken\n",
               data);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  // The request lines are expected after all command output, although the sign-up made its
  // requests before the lobby appeared. The order checked among them is address check, creation,
  // then reading the user back.
  ExpectInOrder(r.out, {"tr_inputNickname\n", "btn_complete [Button]", "current: PAGE_LOBBY_START\n", "UserToken = \"***\"\n",
                        "GET /user/users/exists 200\n", "POST /user/users 201\n", "GET /user/users 200\n"});
  // The masked UserToken above shows that a token is stored; here neither the typed password nor
  // the token itself may appear anywhere in the output.
  for (const char* secret : {"pw-newcomer-1", "newcomer-token"}) EXPECT_EQ(r.out.find(secret), std::string::npos) << secret;

  // The nickname and address must show on the account page without being typed again, next to a
  // fresh GET of the user.
  auto again = RunRoad(TO_THE_ACCOUNT_PAGE + "screens\ndump gameObj_defalutProfile\n", data);
  EXPECT_EQ(again.status, 0) << again.out;
  ExpectInOrder(again.out, {"current: PAGE_MY_PAGE\n", "text_userNickname \"Newcomer\"",
                            "text_userEmail \"newcomer@kivo.test\"", "GET /user/users 200\n"});
}

// The guest's UserToken is a fixed marker and no secret, so it is printed in full where a real
// token shows as asterisks.
TEST(AccountRoad, AGuestEntersTheLobbyAsksNothingAndItsMarkerShowsUnmasked) {
  TempDir data;
  auto r = RunRoad(TO_THE_TITLE + "tap btn_anonymous\nwait 3\nscreens\npref UserToken\nlog\n", data);
  EXPECT_EQ(r.status, 0) << r.out;
  ExpectInOrder(r.out, {"current: PAGE_LOBBY_START\n", "UserToken = \"anonymous\"\n"});
  // The path prefix covers every /user/ request at once, whatever its method or status.
  EXPECT_EQ(r.out.find("/user/"), std::string::npos) << "a guest asks the server nothing\n" << r.out;
  EXPECT_EQ(r.out.find("***"), std::string::npos) << r.out;

  // No language and no guest button is tapped this time: the stored choice and marker alone must
  // lead from the first touch to the lobby.
  auto again = RunRoad("wait 2\ntap btn_touchToStart\nwait 4\nscreens\n", data);
  EXPECT_NE(again.out.find("current: PAGE_LOBBY_START\n"), std::string::npos) << again.out;
  EXPECT_EQ(again.out.find("/user/"), std::string::npos) << again.out;
}

// The steps build on each other: the code button is expected only once the learner has left room
// 7, so leaving comes before joining.
TEST(AccountRoad, TheLearnerRenamesItselfLeavesItsClassRoomAndJoinsAnotherByItsCode) {
  TempDir data;
  // The profile and the class panel are dumped before and after each change, so the output holds
  // the old and the new state for the ordered check.
  auto r = RunRoad(TO_THE_ACCOUNT_PAGE + "dump gameObj_defalutProfile\ntap btn_changeNickname\nwait 1\n"
                                     "type inputField_nickname Kimmy\ntap btn_ok\nwait 2\ndump gameObj_defalutProfile\n"
                                     "tap toggle_myClass\nwait 1\ndump gameObj_myClass\ntap btn_exitClass\nwait 1\n"
                                     "dump Popup_TwoBtnDefault\ntap btn_secondBtn\nwait 3\ndump gameObj_myClass\n"
                                     "tap btn_classCode\nwait 1\ntype inputField_classCode AB12CD\n"
                                     "tap Popup_EnterClassCode/Window/button_ok\nwait 3\nscreens\ndump gameObj_myClass\n",
               data, " --pref UserToken=learner-token");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  // The names must change from learner1 to Kimmy and from class 7 through no class to class 17.
  // Among the requests, the code AB12CD is validated before the join, which then uses the
  // department number 17 and not the code.
  ExpectInOrder(r.out, {"text_userNickname \"learner1\"", "text_userNickname \"Kimmy\"", "text_className \"Class room 7\"",
                        "txt_secondBtnTxt \"Leave\"", "gameObj_noClass", "btn_classCode [Button]",
                        "current: PAGE_MY_PAGE\n", "text_className \"Maker class 17\"", "PATCH /user/users 200\n",
                        "PUT /user/users/department/7/out 200\n", "GET /user/departments/AB12CD/validate 200\n",
                        "PUT /user/users/department/17/in 200\n", "GET /user/users 200\n"});
}

// The run starts in English, and the language popup is dumped before Spanish is tapped, while
// English is still the current choice.
TEST(AccountRoad, TheSettingsSwitchBothSoundsOffAndChangeTheLanguageWhichTheNextRunKeeps) {
  TempDir data;
  auto r = RunRoad("wait 3\ntap btn_touchToStart\nwait 5\ntap btn_integratedMenu\nwait 1\ntap menu_home_Setting\nwait 1\n"
               "screens\ntap toggle_backgroundSound\ntap toggle_effectSound\ntap btn_changeLanguage\nwait 1\nscreens\n"
               "dump Popup_SelectLanguage/Window/button_english\ntap Popup_SelectLanguage/Window/button_spanish\nwait 3\n"
               "screens\ndump Page_Setting\nsounds\npref LanguageCode\n",
               data, " --pref UserToken=learner-token");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  // The button of the current language is disabled. The empty popups line after PAGE_SETTING shows
  // that choosing a language closed the popup. Muting leaves the volumes at 0.8 and 0.3, so the
  // switches are checked by "mute on" and not by a volume of 0.
  ExpectInOrder(r.out, {"current: PAGE_SETTING\n", "popups: POPUP_SELECT_LANGUAGE\n", "button_english [Button disabled]",
                        "current: PAGE_SETTING\npopups:\n", "toggle_backgroundSound [Toggle off]",
                        "toggle_effectSound [Toggle off]", "SFXPlayer volume 0.8 mute on", "BGMPlayer volume 0.3 mute on",
                        "LanguageCode = \"Spanish\"\n", "GET /user/users 200\n"});

  // No --pref is given, so the mutes and the language can come only from the data folder.
  auto again = RunRoad("wait 3\nsounds\npref LanguageCode\n", data);
  ExpectInOrder(again.out, {"SFXPlayer volume 0.8 mute on", "BGMPlayer volume 0.3 mute on", "LanguageCode = \"Spanish\"\n"});
}

// A Korean learner switches to English in the settings: the page and the lobby below it change every shown
// text at once, and the next start is English from its first screen.
TEST(AccountRoad, AKoreanLearnerSwitchesToEnglishAndEveryShownTextFollowsAlsoAtTheNextStart) {
  TempDir data;
  // Korean is set for the first run only; passing it again below would hide whether the switch to
  // English was stored.
  const std::string korean = " --pref UserToken=learner-token --pref LanguageCode=Korean";
  // The lobby's menu text and the settings page are each dumped on both sides of the switch,
  // within one run, so a text that kept its old language until a restart would fail.
  auto r = RunRoad("wait 3\ntap btn_touchToStart\nwait 5\ndump txt_integratedMenu\ntap btn_integratedMenu\nwait 1\n"
                   "tap menu_home_Setting\nwait 1\ndump Page_Setting\ntap btn_changeLanguage\nwait 1\n"
                   "tap Popup_SelectLanguage/Window/button_english\nwait 3\ndump Page_Setting\ndump txt_integratedMenu\n"
                   "pref LanguageCode\n",
                   data, korean);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  // The Korean texts must all come before the English ones. The last menu text belongs to the
  // lobby under the open settings page, so it shows that covered pages are updated too.
  ExpectInOrder(r.out, {"txt_integratedMenu \"메뉴\"", "txt_label \"배경 음악\"", "txt_label \"언어 바꾸기\"",
                        "txt_label \"Music\"", "txt_label \"Change language\"", "txt_integratedMenu \"Menu\"",
                        "LanguageCode = \"English\"\n"});

  // Only the token is passed, so an English menu here proves that the language was read from the
  // folder.
  auto again = RunRoad("wait 3\ntap btn_touchToStart\nwait 5\ndump txt_integratedMenu\n", data, " --pref UserToken=learner-token");
  EXPECT_EQ(again.status, 0) << again.out;
  ExpectInOrder(again.out, {"txt_integratedMenu \"Menu\""});
}

}  // namespace
}  // namespace kivo_test
