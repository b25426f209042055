// The making page through the shell, as a learner builds the candy dispenser: the tutorial's first
// step by a drag from the card list to the target, back with yes, the resumed second step, the finish
// popup and exit, and the regular list at the kept position, whose mini step then shows.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

const std::string LEARNER = std::string(KIVO_SOURCE_DIR) + "/tools/kivo/fixtures/learner";

std::string Today() {
  std::time_t now = std::time(nullptr);
  char text[16];
  std::strftime(text, sizeof text, "%F", std::localtime(&now));
  return text;
}

// From the first card's centre (1720, 945) out of the list to the target's point (768, 540) + (150, -150).
constexpr const char* DRAG =
    "fingers down 1 1720 945; frame; move 1 1650 940; frame; move 1 1500 900; frame; move 1 1200 700; frame; "
    "move 1 918 390; frame 3; up 1; frame\n";
constexpr const char* MAKING = "tap ExploringSubContentCard(Clone)[2]\n";

TEST(MakerSpaceShell, TheCandyDispenserIsBuiltStepByStepLeftAndResumed) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / ("kivo_making_" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  const std::string args = "--data-dir '" + data.string() + "' --server '" + LEARNER +
                           "' --pref UserToken=learner-token --pref notShowDate=" + Today();
  const std::string script =
      std::string("wait 3\ntap Page_AppStart/btn_touchToStart\nwait 5\ntap btn_making\nwait 2\ntap btn_more\nwait 2\n"
                  "tap button_download\nwait 5\ntap ExploringContentCard(Clone)[0]\nwait 3\n") +
      MAKING + "wait 5\nscreens\ndump\n" + DRAG + "wait 6\ndump\ntap Page_MakingContentAssemble/button_back\nwait 1\n" +
      "screens\ntap btn_firstBtn\nwait 3\nscreens\n" + MAKING + "wait 5\ndump\n" + DRAG + "wait 6\nscreens\n" +
      "tap button_secondBtn\nwait 3\n" + MAKING + "wait 5\ndump\nfingers down 1 x y\ntouch Nowhere/AtAll\nquit\n";
  Outcome r = RunApp(script, args);
  EXPECT_EQ(r.status, 0) << r.out;
  size_t at = r.out.find("current: PAGE_MAKING_CONTENT_ASSEMBLE\n");
  ASSERT_NE(at, std::string::npos) << r.out;
  at = r.out.find("text_stepNumber \"STEP 01\"\n      text_stepName \"Assemble the base\"", at);
  ASSERT_NE(at, std::string::npos) << r.out;
  at = r.out.find("text_stepNumber \"STEP 02\"\n      text_stepName \"Attach the candy tank\"", at);
  ASSERT_NE(at, std::string::npos) << "the drag assembled the first step\n" << r.out;
  at = r.out.find("popups: POPUP_TWO_BTN_DEFAULT\n", at);
  ASSERT_NE(at, std::string::npos) << r.out;
  at = r.out.find("current: PAGE_EXPLORING_CONTENT\n", at);
  ASSERT_NE(at, std::string::npos) << "yes leaves for the project page\n" << r.out;
  at = r.out.find("text_stepNumber \"STEP 02\"", at);
  ASSERT_NE(at, std::string::npos) << "the page resumes at the saved step\n" << r.out;
  at = r.out.find("popups: POPUP_TWO_BTN_FINISH\n", at);
  ASSERT_NE(at, std::string::npos) << r.out;
  at = r.out.find("text_stepNumber \"MINI STEP\"", at);
  ASSERT_NE(at, std::string::npos) << "the regular list at the kept position\n" << r.out;
  at = r.out.find("\nerror: ", at);
  ASSERT_NE(at, std::string::npos) << r.out;
  at = r.out.find("\nerror: ", at + 1);
  ASSERT_NE(at, std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("\nerror: ", at + 1), std::string::npos) << "one error line each\n" << r.out;
  std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace kivo_test
