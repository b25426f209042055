// The common popups as a learner meets them in kivo app: opened by key, tapped, timed out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/kivo/tests/RunKivo.h"

namespace {

using kivo_test::ExpectInOrder;

size_t Count(const std::string& out, const std::string& fragment) {
  size_t n = 0;
  for (size_t at = out.find(fragment); at != std::string::npos; at = out.find(fragment, at + 1)) ++n;
  return n;
}

TEST(KivoAppPopups, TheTwoButtonPopupTheToastAndTheTimerRecordOpenByKey) {
  kivo_test::Outcome r = kivo_test::RunApp(
      "open POPUP_TWO_BTN_DEFAULT \"Leave?\" \"Saved.\" \"Stay\"\nframes 5\nscreens\ndump Popup_TwoBtnDefault\n"
      "tap Popup_TwoBtnDefault/Window/btn_oneBtn\nframes 5\nscreens\n"
      "open POPUP_TOAST \"Copied\" 0\nframes 12\nscreens\ndump Popup_Toast\nwait 4.5\nscreens\n"
      "open POPUP_TWO_BTN_TIMER_RECORD 3725.9 none none none \"Again\"\nframes 5\ndump Popup_TwoBtnTimerRecord\n"
      "open POPUP_NOPE\nquit\n");
  EXPECT_EQ(r.status, 0) << r.out;
  ExpectInOrder(r.out, {"popups: POPUP_TWO_BTN_DEFAULT\n", "Popup_TwoBtnDefault\n", "\"Leave?\"", "\"Stay\"",
                        "popups:\n", "toasts: POPUP_TOAST\n", "Popup_Toast\n", "\"Copied\"", "toasts:\n",
                        "Popup_TwoBtnTimerRecord\n", "\"01\"", "\"02\"", "\"05\"", "\"Again\"", "error: "});
  // The default popup shows no picture: its image area and pictures are off.
  const size_t dumpAt = r.out.find("Popup_TwoBtnDefault\n");
  ASSERT_NE(dumpAt, std::string::npos);
  const std::string defaultDump = r.out.substr(dumpAt, r.out.find("pages:", dumpAt) - dumpAt);
  EXPECT_EQ(defaultDump.find("gmo_"), std::string::npos) << defaultDump;
  EXPECT_EQ(Count(r.out, "error:"), 1u) << r.out;
  EXPECT_NE(r.out.find("error: open takes a screen key (such as PAGE_APP_START), not \"POPUP_NOPE\""), std::string::npos);
}

}  // namespace
