// The learning course's roads on the learner fixture, from a fresh data folder through the lobby's
// course button: the block course's selection, map (its certificate still locked), step, contents, the
// theory video played to its end from the fixture, the chapter's open coding mission with the sketch's
// serial text, the coding simulation that fetches and releases the sketch, the done page that completes
// the mission, back to the refreshed contents and map, where the certificate is now unlocked, and the
// certificate saved; the step's second mission card opening its mission on its board;
// the C course's chapter, lesson and done page. The block road also runs on the phone screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

const std::string TO_THE_COURSE = "wait 3\ntap btn_touchToStart\nwait 5\ntap btn_learningCourse\nwait 5\n";
const std::string PHONE = " --screen 2340x1080@440";

Outcome RunRoad(const std::string& commands, const TempDir& data, const std::string& screen = "") {
  return RunLearnerRoad(commands, data, SIGNED_IN_LEARNER + screen);
}

void WalkTheBlockCourse(const std::string& screen) {
  TempDir data;
  auto r = RunRoad(TO_THE_COURSE + "screens\ntap toggle_blockCoding\nwait 5\nscreens\n"
                                   "tap CertificationCard(Clone)/btn_card\nwait 1\ndump Popup_TwoBtnDefault\n"
                                   "tap Popup_TwoBtnDefault/Window/btn_oneBtn\nwait 1\nscreens\n"
                                   "tap LearningStepCard(Clone)/btn_card\nwait 5\nscreens\n"
                                   "tap PracticeCard(Clone)/btn_card\nwait 2\nscreens\ntap btn_play\nwait 7\ndump Popup_TwoBtnFinish\n"
                                   "tap Popup_TwoBtnFinish/Window/button_secondBtn\nwait 2\n"
                                   "tap PracticeCardGroup(Clone)[1]/tr_practiceGroupParent/PracticeCard(Clone)[1]/btn_card\n"
                                   "wait 10\nscreens\ntap btn_ok\nwait 1\ntap btn_closeLearningCourseFirstTutorial\nwait 1\n"
                                   "tap btn_serialMonitorHint\nwait 1\ntap btn_codingIcon\nwait 1\ntap btn_serialMonitor\nwait 2\n"
                                   "dump txt_inputPrefab(Clone)\ntap btn_coding\nwait 3\nscreens\nweb\n"
                                   "web send kivo://simulate?code=blink.ino\nwait 3\nweb send kivo://frame\nwait 1\nscreens\n"
                                   "dump Page_LearningCourseDone\ntap btn_done\nwait 3\nscreens\ntap btn_simulationBack\nwait 5\n"
                                   "screens\ntap button_back\nwait 3\nscreens\n"
                                   "tap CertificationCard(Clone)/btn_card\nwait 1\nscreens\ndump Popup_TwoBtnTextInput\n"
                                   "type inputField_main Ann\ntap btn_ok\nwait 2\n"
                                   "dump Page_Certification\ntap btn_download\nwait 1\nscreens\ndump Popup_Toast\n",
                   data, screen);
  EXPECT_EQ(r.status, 0) << r.out;
  ExpectInOrder(r.out, {"current: PAGE_SELECT_COURSE\n", "current: PAGE_LEARNING_COURSE\n",
                        "txt_title \"Not completed yet\"", "current: PAGE_LEARNING_COURSE\npopups:\n",
                        "current: PAGE_LEARNING_STEP_CONTENTS\n", "current: PAGE_THEORY\n", "text_message \"You watched the whole video!\"",
                        "current: PAGE_CODING_MISSION\n",
                        "txt_inputPrefab(Clone) \"Hello, Kivo!", "current: PAGE_CODING_SIMULATION\n",
                        "/?isStep=true&projectId=1111&practiceId=111&userId=1001", "current: PAGE_LEARNING_COURSE_DONE\n",
                        "txt_title \"Mission complete!\"", "current: PAGE_CODING_MISSION\n",
                        "current: PAGE_LEARNING_STEP_CONTENTS\n", "current: PAGE_LEARNING_COURSE\n",
                        "popups: POPUP_TWO_BTN_TEXT_INPUT\n", "Enter your name", "txt_name \"Ann\"",
                        "current: PAGE_CERTIFICATION\n", "\"Certificate saved.\""});
  ExpectInOrder(r.out, {"GET /user/courses/1/chapters/progress 200\n", "GET /user/chapters/11/practices 200\n",
                        "GET /en/theory/led_blink.mp4 200\n", "GET /arduino/blink.ino 200\n", "DELETE /arduino 200\n",
                        "POST /user/practices/111/arduino-basic-missions/1111/complete 201\n",
                        "GET /user/chapters/11/practices 200\n", "GET /user/courses/1/chapters/progress 200\n"});
  EXPECT_EQ(r.out.find("Loading failed"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Not completed yet", r.out.find("POST /user/practices/")), std::string::npos)
      << "the certificate is unlocked once the mission is done\n" << r.out;
  EXPECT_TRUE(std::filesystem::exists(data.path() / "data/gallery/ScreenShots/newPic.png"));

  // The chosen course is stored: the next run opens its map at once, without the selection.
  auto again = RunRoad(TO_THE_COURSE + "screens\n", data, screen);
  EXPECT_NE(again.out.find("pages: PAGE_APP_START PAGE_LOBBY_START PAGE_LEARNING_COURSE\n"), std::string::npos)
      << again.out;
}

TEST(CourseRoad, TheBlockCourseFromItsSelectionThroughAMissionAndItsDonePageToTheSavedCertificate) {
  WalkTheBlockCourse("");
}

TEST(CourseRoad, OnThePhoneTheBlockCourseRunsTheSameRoad) { WalkTheBlockCourse(PHONE); }

// The step's second mission (already done) opens on its board like the first.
TEST(CourseRoad, TheSecondMissionCardOpensItsMissionOnItsBoard) {
  TempDir data;
  auto r = RunRoad(TO_THE_COURSE + "tap toggle_blockCoding\nwait 5\ntap LearningStepCard(Clone)/btn_card\nwait 5\n"
                                   "tap PracticeCardGroup(Clone)[1]/tr_practiceGroupParent/PracticeCard(Clone)[2]/btn_card\n"
                                   "wait 10\nscreens\ndump Page_CodingMission\nlog\n",
                   data);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Loading failed"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("no board template"), std::string::npos) << r.out;
  ExpectInOrder(r.out, {"current: PAGE_CODING_MISSION\n", "txt_pageTitle \"Blink an LED\"", "GET /user/chapters/11/practices 200\n"});
}

TEST(CourseRoad, TheCCoursesChapterLessonAndDonePageMarkTheLessonComplete) {
  TempDir data;
  auto r = RunRoad(TO_THE_COURSE + "tap toggle_blockCoding\nwait 5\ntap button_selectCourse\nwait 1\n"
                                   "tap toggle_blockCoding\nwait 5\ntap CLanguageStepCard(Clone)/btn_card\nwait 5\nscreens\n"
                                   "tap Card_Lesson(Clone)/btn_card\nwait 5\nweb\n"
                                   "web send kivo://ceditor?action=open&target=complete-page\nwait 1\nscreens\n"
                                   "tap btn_done\nwait 3\nscreens\ndump tr_lessons\n",
                   data);
  EXPECT_EQ(r.status, 0) << r.out;
  ExpectInOrder(r.out, {"current: PAGE_CHAPTER_DETAIL\n", "/lessons/41?lang=en-US&completed=false\n",
                        "current: PAGE_CLANG_LESSON_DONE\n", "current: PAGE_CHAPTER_DETAIL\n",
                        "txt_activeTitle \"What is a variable?\"\n", "gmo_complete\n"});
  ExpectInOrder(r.out, {"GET /user/courses/3/chapters/31/lessons 200\n", "POST /user/c-problems/lessons/41/progress 201\n",
                        "GET /user/courses/3/chapters/31/lessons 200\n"});
}

}  // namespace
}  // namespace kivo_test
