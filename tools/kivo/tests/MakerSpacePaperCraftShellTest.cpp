// The paper-craft making steps through the shell, with the finger scripts of makerspace/README.md: the
// electronic dice cut, folded (with the dice top from the tray) and pierced by fifteen touches up to the
// finish popup; the smart farm's two cuts and its staged assembly of two stages ended by its Next button;
// the smart trash can's two circle cuts and its rubber ring.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

const std::string LEARNER = std::string(KIVO_SOURCE_DIR) + "/tools/kivo/fixtures/learner";

// "Cutting a rectangle": five advances and one switch per edge, clockwise from the top.
constexpr const char* CUT =
    "down 0 800 640; frame; move 0 840 640; frame; move 0 880 640; frame; move 0 920 640; frame; move 0 960 640; frame; move 0 1000 640; frame; move 0 1040 640; frame; move 0 1100 600; frame; move 0 1100 560; frame; move 0 1100 520; frame; move 0 1100 480; frame; move 0 1100 440; frame; move 0 1100 400; frame; move 0 1060 420; frame; move 0 1020 420; frame; move 0 980 420; frame; move 0 940 420; frame; move 0 900 420; frame; move 0 860 420; frame; move 0 820 460; frame; move 0 820 500; frame; move 0 820 540; frame; move 0 820 580; frame; move 0 820 620; frame; move 0 820 660; frame; up 0; frame";
// The right flap is pulled 150 px to the left at constant height, from x 1116 to 966.
constexpr const char* FOLD_RIGHT = "down 0 1116 540; frame; move 0 1076 540; frame; move 0 1036 540; frame; move 0 996 540; frame; move 0 966 540; frame; up 0; frame";
// The mirror image about x 960: 804 lies as far to the left as 1116 to the right (156 px), and 954
// as far as 966 (6 px).
constexpr const char* FOLD_LEFT = "down 0 804 540; frame; move 0 844 540; frame; move 0 884 540; frame; move 0 924 540; frame; move 0 954 540; frame; up 0; frame";
// Drags the dice top out of the tray on the right to its place on the box and rests there for
// three frames before letting go.
constexpr const char* TRAY_CARD = "down 0 1720 925; frame; move 0 1500 800; frame; move 0 1300 600; frame; move 0 1110 343; frame 3; up 0; frame";

// The road from the start page to the page of the project with this index, counted from 0. It taps
// the download popup's button, so it is meant for a fresh data folder. The text ends with a line
// end, so callers append their next command directly.
std::string Catalogue(int project) {
  return "wait 3\ntap Page_AppStart/btn_touchToStart\nwait 5\ntap btn_making\nwait 2\ntap btn_more\nwait 2\n"
         "tap button_download\nwait 5\ntap ExploringContentCard(Clone)[" + std::to_string(project) + "]\nwait 3\n";
}

// A circle of base angle 90 pressed at (x, y): 36 movements per quarter, clockwise from its top, the
// three switching movements and the one after 360°.
std::string Circle(int x, int y) {
  // The press is at the given point itself; the drawn path starts 40 px to the right of it and 40
  // px above.
  std::string s = "fingers down 0 " + std::to_string(x) + " " + std::to_string(y) + "; frame";
  x += 40;
  y -= 40;
  s += "; move 0 " + std::to_string(x) + " " + std::to_string(y) + "; frame";
  // Count, x step and y step of the four quarters. The movement above is the first of the first
  // quarter, hence 35 here and not 36; the next two have 36 and a switching one, the last also the
  // one after 360°: 36 + 37 + 37 + 38 = 148. For Circle(866, 540) the path goes from (906, 500)
  // over (1011, 395), (900, 284) and (789, 395) to (903, 509).
  const int steps[4][3] = {{35, 3, -3}, {37, -3, -3}, {37, -3, 3}, {38, 3, 3}};
  for (const auto& q : steps)
    for (int i = 0; i < q[0]; ++i) {
      // x and y keep running across the quarters, so each one starts where the last ended.
      x += q[1];
      y += q[2];
      s += "; move 0 " + std::to_string(x) + " " + std::to_string(y) + "; frame";
    }
  return s + "; up 0; frame\n";
}

// One complete run of the app on a data folder of its own. The constructor returns when the app
// has ended, so the script must finish with quit. The folder lives as long as the object.
struct MakingRun {
  std::filesystem::path data;
  Outcome r;
  explicit MakingRun(const std::string& script, const std::string& name) {
    // The path must be set before RunApp, which is given it as an argument.
    data = std::filesystem::temp_directory_path() / ("kivo_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    r = RunApp(script, "--data-dir '" + data.string() + "' --server '" + LEARNER +
                           "' --pref UserToken=learner-token --pref notShowDate=" + Today());
  }
  // Runs also when a failed ASSERT leaves the test early, so the folder is removed on that way out
  // too.
  ~MakingRun() { std::filesystem::remove_all(data); }
};

// The script runs to its end before the first check. The checks then walk through the output with
// one position that moves only forward, which proves the order of the steps and not just their
// presence.
TEST(MakerSpaceShell, TheElectronicDiceIsCutFoldedAndPiercedToTheFinish) {
  std::string script = Catalogue(1) + "tap ExploringSubContentCard(Clone)[3]\nwait 5\ndump\nfingers " + CUT +
                       "\nwait 4\ndump\nfingers " + FOLD_RIGHT + "\nfingers " + FOLD_LEFT + "\nwait 2\nfingers " +
                       TRAY_CARD + "\nwait 5\ndump\n";
  // One command per hole. Nothing is dumped in between; only the popup at the end shows that the
  // touches were enough.
  for (int i = 0; i < 15; ++i) script += "touch Step_ElectronicDice_Pierce(Clone)/Sheet\n";
  script += "wait 5\nscreens\nquit\n";
  MakingRun run(script, "dice");
  const std::string& out = run.r.out;
  EXPECT_EQ(run.r.status, 0) << out;
  // Matches two neighbouring dump lines with their indentation, so the number and the name must
  // belong to the same header.
  size_t at = out.find("text_stepNumber \"STEP 01\"\n      text_stepName \"Cut out the dice top\"");
  ASSERT_NE(at, std::string::npos) << out;
  at = out.find("Step_ElectronicDice_Cut(Clone)", at);
  ASSERT_NE(at, std::string::npos) << out;
  at = out.find("text_stepNumber \"STEP 02\"\n      text_stepName \"Fold the dice box\"", at);
  ASSERT_NE(at, std::string::npos) << "the cut ended its step\n" << out;
  at = out.find("text_stepNumber \"STEP 03\"\n      text_stepName \"Pierce the holes\"", at);
  ASSERT_NE(at, std::string::npos) << "the dice top from the tray ended the fold\n" << out;
  // Both lines come from one screens output, so the popup must lie over the making page itself.
  at = out.find("current: PAGE_MAKING_CONTENT_ASSEMBLE\npopups: POPUP_TWO_BTN_FINISH\n", at);
  ASSERT_NE(at, std::string::npos) << "the fifteenth touch ended the last step\n" << out;
  // Looks at the whole output, so a command that failed anywhere on the road is caught here even
  // if the later steps went on.
  EXPECT_EQ(out.find("error: "), std::string::npos) << out;
}

TEST(MakerSpaceShell, TheSmartFarmIsCutAndAssembledInTwoStages) {
  // After the two cuts four cards are dragged. The one at y 675 goes first and must be refused, as
  // its stage has not come yet. Then the legs go from y 945 to x 866 and 1054, 94 px to either
  // side of 960. The last drag repeats the first one exactly and is now accepted.
  const std::string script =
      Catalogue(3) + "tap ExploringSubContentCard(Clone)[2]\nwait 5\ndump\nfingers " + CUT + "\nwait 3\ndump\nfingers " +
      CUT + "\nwait 3\ndump\n"
      "fingers down 0 1720 675; frame 10; move 0 1500 700; frame; move 0 960 618; frame 2; up 0; frame\n"
      "fingers down 0 1720 945; frame 10; move 0 1500 800; frame; move 0 866 478; frame 2; up 0; frame\ndump\n"
      "fingers down 0 1720 945; frame 10; move 0 1500 800; frame; move 0 1054 478; frame 2; up 0; frame\ndump\n"
      "fingers down 0 1720 675; frame 10; move 0 1500 700; frame; move 0 960 618; frame 2; up 0; frame\n"
      "screens\ntap Step_SmartFarm_Assembly(Clone)/btn_next\nwait 5\nscreens\nquit\n";
  MakingRun run(script, "farm_making");
  const std::string& out = run.r.out;
  EXPECT_EQ(run.r.status, 0) << out;
  size_t at = out.find("text_stepName \"Cut the front opening\"");
  ASSERT_NE(at, std::string::npos) << out;
  at = out.find("text_stepName \"Cut the top opening\"", at);
  ASSERT_NE(at, std::string::npos) << out;
  at = out.find("text_stepNumber \"STEP 03\"\n      text_stepName \"Assemble the smart farm\"", at);
  ASSERT_NE(at, std::string::npos) << out;
  // The stage-2 card tried first does nothing; the legs' card counts down to 0.
  at = out.find("Card_Legs\n", at);
  ASSERT_NE(at, std::string::npos) << out;
  at = out.find("text_count \"1\"", at);
  ASSERT_NE(at, std::string::npos) << "the first leg placed\n" << out;
  at = out.find("text_count \"0\"", at);
  ASSERT_NE(at, std::string::npos) << "the second leg placed\n" << out;
  // The line end right after "popups:" means that no popup is open, so placing the last card has
  // not ended the step.
  at = out.find("current: PAGE_MAKING_CONTENT_ASSEMBLE\npopups:\n", at);
  ASSERT_NE(at, std::string::npos) << "stage 2 placed, the step waits for Next\n" << out;
  // Found only in the second screens output, printed after the tap on btn_next.
  at = out.find("popups: POPUP_TWO_BTN_FINISH\n", at);
  ASSERT_NE(at, std::string::npos) << "Next ended the last step\n" << out;
  EXPECT_EQ(out.find("error: "), std::string::npos) << out;
}

TEST(MakerSpaceShell, TheSmartTrashCansCirclesAreCutAndItsRingHooked) {
  // The two circles are pressed 94 px to the left and right of x 960, with a dump between them to
  // show the state after one. The ring is then pulled straight down from y 447 to 600.
  const std::string script = Catalogue(4) + "tap ExploringSubContentCard(Clone)[2]\nwait 5\ndump\n" + Circle(866, 540) +
                             "dump\n" + Circle(1054, 540) + "wait 3\ndump\n" +
                             "fingers down 0 960 447; frame; move 0 960 500; frame; move 0 960 600; frame; up 0; frame\n"
                             "wait 3\nscreens\nquit\n";
  MakingRun run(script, "trash_making");
  const std::string& out = run.r.out;
  EXPECT_EQ(run.r.status, 0) << out;
  size_t at = out.find("text_stepName \"Cut the wastebin front\"");
  ASSERT_NE(at, std::string::npos) << out;
  // Starting one character further skips the match just found. The second match then comes from
  // the dump between the circles.
  at = out.find("text_stepName \"Cut the wastebin front\"", at + 1);
  ASSERT_NE(at, std::string::npos) << "one circle does not end the step\n" << out;
  at = out.find("text_stepName \"Hook the rubber ring\"", at);
  ASSERT_NE(at, std::string::npos) << out;
  at = out.find("popups: POPUP_TWO_BTN_FINISH\n", at);
  ASSERT_NE(at, std::string::npos) << out;
  EXPECT_EQ(out.find("error: "), std::string::npos) << out;
}

}  // namespace
}  // namespace kivo_test
