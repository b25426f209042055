// The maker space's road on the learner fixture, from a fresh data folder through the lobby's making
// button: the kit page, the exploring catalogue with its content download from the fixture, the candy
// dispenser's project page, its making page built step by step by drags to the finish popup, and its
// play page. The downloaded content is kept: a second run goes to the project without a download.
// And the mood lamp's kit course, whose colour mission runs its sketch on the lamp board: the strip
// turns red, then blue.
#include <gtest/gtest.h>

#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

// From the first part card's centre out of the list onto the step's assembly target.
const std::string DRAG =
    "fingers down 1 1720 945; frame; move 1 1650 940; frame; move 1 1500 900; frame; move 1 1200 700; frame; "
    "move 1 918 390; frame 3; up 1; frame\nwait 6\n";
const std::string TO_THE_CATALOGUE = "wait 3\ntap Page_AppStart/btn_touchToStart\nwait 5\ntap btn_making\nwait 2\ntap btn_more\nwait 2\n";

Outcome RunRoad(const std::string& commands, const TempDir& data) {
  return RunLearnerRoad(commands, data, SIGNED_IN_LEARNER);
}

TEST(MakerSpaceRoad, TheCandyDispenserIsMadeStepByStepToItsFinishAndPlayedAndItsContentIsKept) {
  TempDir data;
  auto r = RunRoad(TO_THE_CATALOGUE + "screens\ntap button_download\nwait 5\nscreens\ntap ExploringContentCard(Clone)[0]\nwait 3\n"
                                      "screens\ndump txt_title\ntap ExploringSubContentCard(Clone)[2]\nwait 5\nscreens\n" +
                       DRAG + "screens\n" + DRAG + "screens\ndump Popup_TwoBtnFinish\ntap button_secondBtn\nwait 3\nscreens\n"
                       "tap ExploringSubContentCard(Clone)[3]\nwait 5\nscreens\ndump Page_MakingContentResult\n",
                   data);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  ExpectInOrder(r.out, {"popups: POPUP_ADDITIONAL_RESOURECS_DOWNLOAD\n", "current: PAGE_EXPLORING_MAIN\npopups:\n",
                        "current: PAGE_EXPLORING_CONTENT\n", "txt_title \"Candy dispenser\"",
                        "current: PAGE_MAKING_CONTENT_ASSEMBLE\n", "popups: POPUP_TWO_BTN_FINISH\n",
                        "text_message \"You finished making it!\"", "current: PAGE_EXPLORING_CONTENT\n",
                        "current: PAGE_MAKING_CONTENT_RESULT\n", "PlayTarget_CandyDispenser(Clone)",
                        "GET /makerspace/ExploringContent.txt 200\n"});

  auto again = RunRoad(TO_THE_CATALOGUE + "screens\ntap ExploringContentCard(Clone)[0]\nwait 3\nscreens\n", data);
  EXPECT_EQ(again.status, 0) << again.out;
  EXPECT_EQ(again.out.find("DOWNLOAD"), std::string::npos) << again.out;
  EXPECT_EQ(again.out.find("ExploringContent.txt"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("current: PAGE_EXPLORING_CONTENT\n"), std::string::npos) << again.out;
}

TEST(MakerSpaceRoad, TheMoodLampsColourMissionRunsItsSketchOnTheLampBoard) {
  TempDir data;
  auto r = RunRoad("wait 3\ntap Page_AppStart/btn_touchToStart\nwait 5\ntap btn_making\nwait 3\nscreens\nboard\n"
                   "tap btn_moodLamp\nwait 5\nscreens\ndump Page_KivoKitContent/header/txt_title\n"
                   "tap PracticeCardGroup(Clone)[0]/tr_practiceGroupParent/PracticeCard(Clone)[1]/btn_card\nwait 10\n"
                   "screens\ndump Page_CodingMission\nwait 0.25\nboard\nwait 0.5\nboard\n",
                   data);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  const std::string red = ": #FF0000 #FF0000 #FF0000 #FF0000 #FF0000 #FF0000 #FF0000 #FF0000\n";
  const std::string blue = ": #0000FF #0000FF #0000FF #0000FF #0000FF #0000FF #0000FF #0000FF\n";
  ExpectInOrder(r.out, {"current: PAGE_KIVO_KIT\n", "board: no strips\n", "current: PAGE_KIVO_KIT_CONTENT\n",
                        "txt_title \"Mood lamp kit\"", "current: PAGE_CODING_MISSION\n", "txt_pageTitle \"Change the colours\"",
                        "txt_learningObjectives \"Make the mood lamp change its colour in turn.\"", "board neopixel "});
  // Half a second apart the lamp shows the sketch's two colours, one after the other.
  const size_t mission = r.out.find("current: PAGE_CODING_MISSION\n");
  const size_t firstRed = r.out.find(red, mission), firstBlue = r.out.find(blue, mission);
  ASSERT_TRUE(firstRed != std::string::npos && firstBlue != std::string::npos) << r.out;
  ExpectInOrder(r.out, {"GET /user/courses/2/chapters/progress 200\n", "GET /user/chapters/21/practices 200\n"});
}

}  // namespace
}  // namespace kivo_test
