// The play pages through the shell. The candy dispenser's: the PLAY card, the crank turned with the
// README's finger script, the stick pulled 115 px and released, and back. The hints switch from the
// crank to the stick and then go; a second run on the same data folder shows neither. The machine's
// switch, the dice's throw and the trash can's plug each end their hint.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

const std::string LEARNER = std::string(KIVO_SOURCE_DIR) + "/tools/kivo/fixtures/learner";

// makerspace/README.md, "Playing the candy dispenser".
constexpr const char* CRANK =
    "down 0 1255 628; frame 2; move 0 1272 659; frame 2; move 0 1260 688; frame 2; move 0 1241 712; frame 2; move 0 1217 731; frame 2; move 0 1188 743; frame 2; move 0 1157 748; frame 2; move 0 1125 743; frame 2; move 0 1097 731; frame 2; move 0 1072 712; frame 2; move 0 1053 688; frame 2; move 0 1041 659; frame 2; move 0 1037 628; frame 2; move 0 1041 597; frame 2; move 0 1053 568; frame 2; move 0 1072 543; frame 2; move 0 1097 524; frame 2; move 0 1125 512; frame 2; move 0 1157 508; frame 2; up 0";
// Straight down the screen's y axis from 566 to 451, which is the 115 px, with five frames of rest
// before the release.
constexpr const char* STICK =
    "down 0 933 566; frame 2; move 0 933 540; frame 2; move 0 933 510; frame 2; move 0 933 480; frame 2; "
    "move 0 933 451; frame 5; up 0";

// Dumps three times: before the crank, after it and after the stick. The test reads these blocks
// by number, so a dump added in between would shift them.
std::string Road() {
  return std::string("wait 3\ntap Page_AppStart/btn_touchToStart\nwait 5\ntap btn_making\nwait 2\ntap btn_more\nwait 2\n"
                     "tap button_download\nwait 5\ntap ExploringContentCard(Clone)[0]\nwait 3\n"
                     "tap ExploringSubContentCard(Clone)[3]\nwait 5\nscreens\ndump\nfingers ") +
         CRANK + "\nframes 60\ndump\nfingers " + STICK +
         "\nframes 60\ndump\ntap Page_MakingContentResult/button_back\nwait 3\nscreens\nquit\n";
}

// The part of out between the n-th "dump" block start (MainCanvas) and the next one.
std::string Dump(const std::string& out, int n) {
  size_t at = 0;
  // n counts from 0. Each further pass starts one character behind the last match, so it finds the
  // next block and not the same one again.
  for (int i = 0; i <= n; ++i) {
    at = out.find("MainCanvas\n", i == 0 ? 0 : at + 1);
    // Fewer than n + 1 blocks give an empty string.
    if (at == std::string::npos) return "";
  }
  const size_t end = out.find("MainCanvas\n", at + 1);
  // The last block has no successor and runs to the end of the output, so it also holds what later
  // commands printed, such as the screens output after the back button in Road().
  return out.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The catalogue road to project i's page, then its sub-card j (PLAY).
std::string PlayRoad(int project, int card) {
  // Both indices count from 0. The road ends with a dump, which becomes block 0; callers add the
  // play action, a dump for block 1 and quit.
  return "wait 3\ntap Page_AppStart/btn_touchToStart\nwait 5\ntap btn_making\nwait 2\ntap btn_more\nwait 2\n"
         "tap button_download\nwait 5\ntap ExploringContentCard(Clone)[" + std::to_string(project) + "]\nwait 3\n"
         "tap ExploringSubContentCard(Clone)[" + std::to_string(card) + "]\nwait 5\nscreens\ndump\n";
}

// Two runs given the same folder share what the app has stored there, which the tests use to look
// at a later play.
std::string Args(const std::filesystem::path& data) {
  return "--data-dir '" + data.string() + "' --server '" + LEARNER +
         "' --pref UserToken=learner-token --pref notShowDate=" + Today();
}

// makerspace/README.md, "Playing the electronic dice" and "Playing the smart trash can".
constexpr const char* THROW_DICE =
    "down 0 960 541; frame 12; move 0 1000 560; frame 2; move 0 1060 580; frame 2; move 0 1120 600; frame 4; up 0";
// Carries the plug from (1293, 450) to (1196, 555) and holds it there for five frames before
// letting go.
constexpr const char* PLUG_IN =
    "down 0 1293 450; frame 2; move 0 1270 475; frame 2; move 0 1245 505; frame 2; move 0 1220 530; frame 2; "
    "move 0 1196 555; frame 5; up 0";

TEST(MakerSpaceShell, TheMachinesSwitchHintGoesAtTheFirstTapAndStaysGoneOnTheNextPlay) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / ("kivo_rsp_" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  // The same script serves both runs, so only the content of the data folder differs between them.
  const std::string road = PlayRoad(2, 2) + "touch Modeling/Switch\nframes 30\ndump\nquit\n";
  Outcome r = RunApp(road, Args(data));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("current: PAGE_MAKING_CONTENT_RESULT\n"), std::string::npos) << r.out;
  EXPECT_NE(Dump(r.out, 0).find("Tutorial_Switch"), std::string::npos) << r.out;
  // Block 1 is the dump after the touch and the 30 frames.
  EXPECT_EQ(Dump(r.out, 1).find("Tutorial_Switch"), std::string::npos) << "the switch was tapped\n" << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;

  // The folder is deliberately not cleared here: the hint's end must have been stored by the first
  // run.
  Outcome again = RunApp(road, Args(data));
  EXPECT_EQ(again.status, 0) << again.out;
  // Shows that the machine was really on the page, without which the missing hint below would say
  // nothing.
  EXPECT_NE(again.out.find("PlayTarget_RockScissorsPaper(Clone)"), std::string::npos) << again.out;
  EXPECT_EQ(again.out.find("Tutorial_Switch"), std::string::npos) << "the hint is done on this device\n" << again.out;
  std::filesystem::remove_all(data);
}

TEST(MakerSpaceShell, TheDiceHintGoesWithTheFirstRollAndThePlugHintWithThePlug) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / ("kivo_dice_" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  // The throw holds the dice for twelve frames and then moves it 160 px to the right before the
  // release.
  Outcome dice = RunApp(PlayRoad(1, 4) + "fingers " + THROW_DICE + "\nframes 30\ndump\nquit\n", Args(data));
  EXPECT_EQ(dice.status, 0) << dice.out;
  EXPECT_NE(Dump(dice.out, 0).find("Tutorial_ShakeDice"), std::string::npos) << dice.out;
  EXPECT_EQ(Dump(dice.out, 1).find("Tutorial_ShakeDice"), std::string::npos) << "the dice rolled\n" << dice.out;

  // Runs on the folder the dice run has left. The plug hint must still appear, so ending one
  // project's hint does not end another's.
  Outcome can = RunApp(PlayRoad(4, 3) + "fingers " + PLUG_IN + "\nframes 30\ndump\nquit\n", Args(data));
  EXPECT_EQ(can.status, 0) << can.out;
  EXPECT_NE(Dump(can.out, 0).find("Tutorial_Plug"), std::string::npos) << can.out;
  EXPECT_EQ(Dump(can.out, 1).find("Tutorial_Plug"), std::string::npos) << "the plug is in\n" << can.out;
  std::filesystem::remove_all(data);
}

TEST(MakerSpaceShell, TheCandyDispenserPlaysFromItsPlayCardWithItsTwoHints) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / ("kivo_makerplay_" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  // Built once and used for both runs, so that they get the same folder and the same date.
  const std::string args = "--data-dir '" + data.string() + "' --server '" + LEARNER +
                           "' --pref UserToken=learner-token --pref notShowDate=" + Today();
  Outcome r = RunApp(Road(), args);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("current: PAGE_MAKING_CONTENT_RESULT\n"), std::string::npos) << r.out;
  // The three blocks in the order of Road(): untouched, after the crank, after the stick.
  const std::string first = Dump(r.out, 0), turned = Dump(r.out, 1), launched = Dump(r.out, 2);
  EXPECT_NE(first.find("Tutorial_Rotation"), std::string::npos) << r.out;
  // The hints take turns: the stick's must wait until the crank's has gone.
  EXPECT_EQ(first.find("Tutorial_Launch"), std::string::npos) << r.out;
  EXPECT_EQ(turned.find("Tutorial_Rotation"), std::string::npos) << "the crank dispensed\n" << r.out;
  EXPECT_NE(turned.find("Tutorial_Launch"), std::string::npos) << r.out;
  // The common prefix covers both hints, so the crank's must not come back either.
  EXPECT_EQ(launched.find("Tutorial_"), std::string::npos) << "the candy was launched\n" << r.out;
  // The last screens output is the one after the back button; the first "current:" line belongs to
  // the play page.
  const size_t back = r.out.rfind("current: ");
  ASSERT_NE(back, std::string::npos);
  // The 32 characters include the line end, so a page whose name merely begins this way does not
  // match.
  EXPECT_EQ(r.out.compare(back, 32, "current: PAGE_EXPLORING_CONTENT\n"), 0) << r.out;

  Outcome again = RunApp(Road(), args);
  EXPECT_EQ(again.status, 0) << again.out;
  EXPECT_NE(again.out.find("current: PAGE_MAKING_CONTENT_RESULT\n"), std::string::npos) << again.out;
  // Searches the whole output and not single blocks, so neither hint may show up at any of the
  // three dumps.
  EXPECT_EQ(again.out.find("Tutorial_"), std::string::npos) << "both hints are done on this device\n" << again.out;
  std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace kivo_test
