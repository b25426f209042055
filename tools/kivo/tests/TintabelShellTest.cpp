/*
 * Drives the paint-by-code popups straight from shell commands, without walking through the pages
 * that lead to them. Each test runs one script in a single app run and then reads the printed
 * output from front to back. Every position found is the start of the next search, so the checks
 * also prove the order in which popups opened and closed.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace {

using kivo_test::RunApp;

// The paint-by-code popups through `open`, as the game page opens them on the road.
TEST(KivoAppTintabel, TheFailedAndClearPopupsOpenShowTheirTextsAndCloseByTheirButtons) {
  auto r = RunApp(
      "wait 3\\nopen POPUP_TINTABEL_FAILED \"overGrid\"\\nframes 2\\ndump txt_message\\ntap btn_replay\\nframes 2\\n"
      "screens\\nopen POPUP_TINTABEL_CLEAR 2 \"Well done\" none\\nframes 2\\ndump txt_message\\ntap btn_next\\n"
      "frames 2\\nscreens\\nquit\\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  const size_t failed = r.out.find("txt_message \"");
  ASSERT_NE(failed, std::string::npos) << r.out;
  // With nothing between "popups:" and "toasts:", no popup is open at that moment.
  const size_t firstScreens = r.out.find("popups:\ntoasts:", failed);
  ASSERT_NE(firstScreens, std::string::npos) << "the failed popup's replay closes it: " << r.out;
  const size_t clear = r.out.find("txt_message \"Well done\"", firstScreens);
  ASSERT_NE(clear, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("popups:\ntoasts:", clear), std::string::npos) << "next closes the clear popup: " << r.out;
}

TEST(KivoAppTintabel, TheAlertAndTheObjectiveOpenFromTheShell) {
  auto r = RunApp(
      "frames 5\\nopen POPUP_TINTABEL_ALERT \"Leave this level?\" \"Leave\" \"Cancel\"\\nframes 2\\n"
      "dump txt_okButtonLabel\\ntap btn_ok\\nframes 2\\nscreens\\n"
      "open POPUP_TINTABEL_LEARNING_OBJECTIVE\\nframes 2\\ntap Popup_TintabelLearningObjective/Window/btn_ok\\nframes 2\\nscreens\\nquit\\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("txt_okButtonLabel \"Leave\""), std::string::npos) << r.out;
  // Without actions the alert stays (its actions are what close it); the objective's OK closes only
  // the objective.
  const std::string alertOnly = "popups: POPUP_TINTABEL_ALERT\ntoasts:";
  // The first match is the screens after the alert's own button, the second the one after the
  // objective's OK. A newline right after the name means that no other popup is open.
  const size_t first = r.out.find(alertOnly);
  ASSERT_NE(first, std::string::npos) << r.out;
  EXPECT_NE(r.out.find(alertOnly, first + 1), std::string::npos) << r.out;
}

}  // namespace
