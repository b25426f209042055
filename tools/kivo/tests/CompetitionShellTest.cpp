// The competition hub and match list through the shell, on the learner's road: the title, the lobby,
// the lobby's competition button, the primary competition, then the school match's entry code.
#include <gtest/gtest.h>

#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

const std::string LEARNER = std::string(KIVO_SOURCE_DIR) + "/tools/kivo/fixtures/learner";

// Tries five digits first, which must leave the popup open with its message, then the accepted
// code 012345 in the same popup, which leads on to registration.
TEST(KivoAppCompetition, TheSchoolMatchAsksForItsSixDigitEntryCodeBeforeRegistration) {
  TempDir data;
  auto r = RunApp("wait 3\ntap btn_touchToStart\nwait 5\ntap btn_voltiad\nwait 3\nscreens\n"
                  "tap btn_primary_fc1\nwait 3\ndump Page_VoltiadContent\n"
                  "tap tr_matches/VoltiadMatchCard(Clone)/btn_enter\nwait 1\nscreens\n"
                  "type inputField_main 12345\ntap btn_ok\nwait 1\ndump Popup_TwoBtnTextInput\n"
                  "tap btn_reset\ntype inputField_main 012345\ntap btn_ok\nwait 2\nscreens\nlog\nquit\n",
                  "--data-dir '" + data.path().string() + "' --server '" + LEARNER +
                      "' --pref UserToken=learner-token --pref notShowDate=" + Today());
  EXPECT_EQ(r.status, 0) << r.out;
  // The training match is expected ahead of the school match in the list, and the message about
  // six digits has to appear before the registration page does.
  ExpectInOrder(r.out, {"current: PAGE_VOLTIAD_MAIN", "txt_title \"Primary school FC-1\"", "tr_trainingMatch",
                        "img_dumbbell", "txt_title \"Training match\"", "tr_matches", "txt_title \"School match\"",
                        "txt_date \"2023. 05. 01 ~\"", "popups: POPUP_TWO_BTN_TEXT_INPUT",
                        "txt_wrongText \"Enter the six-digit code.\"",
                        "current: PAGE_VOLTIAD_USER_INFO"});
  // The last "toasts:" belongs to the final `screens`, which runs just before `log`. Cutting there
  // leaves out the earlier popup dump, where the typed digits may legitimately appear.
  const size_t log = r.out.rfind("toasts:");
  ASSERT_NE(log, std::string::npos) << r.out;
  const std::string logged = r.out.substr(log);
  EXPECT_EQ(logged.find("learner-token"), std::string::npos) << logged;
  // One search covers both typed codes, because 012345 contains 12345.
  EXPECT_EQ(logged.find("12345"), std::string::npos) << logged;
}

// 123456 has the right length, so it gets past the six-digit message and is turned down with a
// different one. The closing `screens` shows that the popup is still open after the refusal, so
// another code can be entered.
TEST(KivoAppCompetition, AWrongCodeOfSixDigitsKeepsThePopupWithItsError) {
  TempDir data;
  auto r = RunApp("wait 3\ntap btn_touchToStart\nwait 5\ntap btn_voltiad\nwait 3\ntap btn_primary_fc1\nwait 3\n"
                  "tap tr_matches/VoltiadMatchCard(Clone)/btn_enter\nwait 1\n"
                  "type inputField_main 123456\ntap btn_ok\nwait 1\ndump Popup_TwoBtnTextInput\nscreens\nquit\n",
                  "--data-dir '" + data.path().string() + "' --server '" + LEARNER +
                      "' --pref UserToken=learner-token --pref notShowDate=" + Today());
  EXPECT_EQ(r.status, 0) << r.out;
  ExpectInOrder(r.out, {"txt_wrongText \"The entry code is not valid.\"", "popups: POPUP_TWO_BTN_TEXT_INPUT"});
}

}  // namespace
}  // namespace kivo_test
