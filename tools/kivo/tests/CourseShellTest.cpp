// The learning course through the shell, on the course fixture (course/testing/fixture): the road to
// the lobby of the signed-in learner with a fresh data folder, then the lobby's course button. Before a
// course is chosen it opens the course selection above the lobby; a tap on the toggle chooses the
// highlighted block course and stores it.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

const std::string COURSE_FIXTURE = std::string(KIVO_SOURCE_DIR) + "/course/testing/fixture";

// The course road of every course feature, then the given commands.
Outcome RunCourseRoad(const std::string& commands, const std::string& dataDir, const std::string& moreOptions = "") {
  return RunApp("wait 3\ntap btn_touchToStart\nwait 5\ntap btn_learningCourse\nwait 5\n" + commands + "quit\n",
                "--data-dir '" + dataDir + "' --server '" + COURSE_FIXTURE +
                    "' --pref UserToken=learner-token --pref notShowDate=$(date +%F)" +  // the lobby's notice stays away today
                    moreOptions);
}

TEST(CourseShell, TheFirstCourseVisitOpensTheSelectionAboveTheLobbyAndATapStoresTheBlockCourse) {
  TempDir data;
  auto r = RunCourseRoad("screens\ndump Page_SelectCourse\nserver\npref SelectedCourseId\ntap toggle_blockCoding\nwait 3\n"
                         "pref SelectedCourseId\n",
                         data.path().string());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("pages: PAGE_APP_START PAGE_LOBBY_START PAGE_SELECT_COURSE\ncurrent: PAGE_SELECT_COURSE\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("  panel_blockCoding\n    gmo_blockCodingHighlighted\n  panel_cLanguage\n    gmo_cLanguageUnhighlighted\n"
                       "  toggle_blockCoding [Toggle off]\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("GET /user/users 200\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("/user/courses"), std::string::npos) << "the selection asks the server nothing";
  const size_t before = r.out.find("SelectedCourseId: none\n");
  ASSERT_NE(before, std::string::npos) << "nothing stored before the tap\n" << r.out;
  EXPECT_NE(r.out.find("SelectedCourseId = 1\n", before), std::string::npos) << r.out;
}

TEST(CourseShell, BackOnTheSelectionReturnsToTheLobbyWithoutAChoice) {
  TempDir data;
  auto r = RunCourseRoad("tap btn_back\nwait 1\nscreens\npref SelectedCourseId\n", data.path().string());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("current: PAGE_LOBBY_START\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("SelectedCourseId: none\n"), std::string::npos) << r.out;
}


// The block course's map from the selection, then the earned certificate: the name entry, the page with
// today's month and day, and the download into the data folder's gallery.
const std::string TO_THE_BLOCK_MAP = "tap toggle_blockCoding\nwait 5\n";

TEST(CourseShell, TheBlockMapShowsItsCardsAndTheEarnedCertificateSavesToTheGallery) {
  TempDir data;
  auto r = RunCourseRoad(TO_THE_BLOCK_MAP + "dump Page_LearningCourse\ntap CertificationCard(Clone)/btn_card\nwait 1\n"
                         "type inputField_main Ann\ntap btn_ok\nwait 2\ndump Page_Certification\ntap btn_download\nwait 1\n"
                         "screens\ndump Popup_Toast\n",
                         data.path().string());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("    txt_courseTitle \"Arduino with block coding\"\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("      txt_courseLevel \"Basic\"\n"), std::string::npos) << r.out;
  const size_t first = r.out.find("txt_title \"Blink an LED\"");
  ASSERT_NE(first, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("txt_title \"Basic certificate\"", first), std::string::npos) << r.out;

  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  EXPECT_NE(r.out.find("    txt_name \"Ann\"\n"), std::string::npos) << r.out;
  char date[64];
  std::snprintf(date, sizeof date, "    txt_month \"%02d\"\n    txt_date \"%02d\"\n", local.tm_mon + 1, local.tm_mday);
  EXPECT_NE(r.out.find(date), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("current: PAGE_CERTIFICATION\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"Certificate saved.\""), std::string::npos) << r.out;
  EXPECT_TRUE(std::filesystem::exists(data.path() / "gallery" / "ScreenShots" / "newPic.png"));
}

TEST(CourseShell, AChapterLoadAnswering500ShowsTheErrorToastAndNoCard) {
  TempDir data;
  TempDir server;
  nlohmann::ordered_json routes;
  std::ifstream(COURSE_FIXTURE + "/routes.json") >> routes;
  for (auto& route : routes)
    if (route["path"] == "/user/courses/1/chapters/progress") {
      route["status"] = 500;
      route["body"] = {{"success", false}, {"statusCode", 500}};
    }
  std::ofstream(server.path() / "routes.json") << routes.dump();
  auto r = RunApp("wait 3\ntap btn_touchToStart\nwait 5\ntap btn_learningCourse\nwait 5\ntap toggle_blockCoding\nwait 2\n"
                      "screens\ndump Popup_Toast\nquit\n",
                  "--data-dir '" + data.path().string() + "' --server '" + server.path().string() +
                      "' --pref UserToken=learner-token --pref notShowDate=$(date +%F)");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("\"Loading failed\""), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("(Clone)"), std::string::npos) << "no card\n" << r.out;
}

// The C course chosen on the map's course selection, then its first chapter card: on the default
// 1920 x 1080 screen at 160 dpi (13.8 in) the tablet chapter page, with one card per server lesson
// titled from the chapter asset and marked from the server (lesson 43 complete).
const std::string TO_THE_C_CHAPTER = TO_THE_BLOCK_MAP +
                                     "tap button_selectCourse\nwait 1\ntap toggle_blockCoding\nwait 5\n"
                                     "tap CLanguageStepCard(Clone)/btn_card\nwait 5\n";

TEST(CourseShell, TheCCoursesFirstChapterCardOpensTheChapterPageWithItsLessons) {
  TempDir data;
  auto r = RunCourseRoad(TO_THE_C_CHAPTER + "screens\ndump Page_ChapterDetail\nserver\npref SelectedCourseId\n"
                                            "tap Page_ChapterDetail/header/btn_back\nwait 3\nscreens\n",
                         data.path().string());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("current: PAGE_CHAPTER_DETAIL\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("    txt_title \"Variables\"\n"), std::string::npos) << r.out;
  size_t at = 0;
  for (const char* text : {"Card_Lesson(Clone)\n", "gmo_activeTheory\n", "txt_activeTitle \"What is a variable?\"\n", "gmo_uncomplete\n",
                           "Card_Lesson(Clone)\n", "gmo_activeExercise\n", "txt_activeTitle \"Declare a variable\"\n", "gmo_uncomplete\n",
                           "Card_Lesson(Clone)\n", "gmo_activeExercise\n", "txt_activeTitle \"Print a variable\"\n", "gmo_complete\n",
                           "btn_ad [Button]\n"}) {
    at = r.out.find(text, at);
    ASSERT_NE(at, std::string::npos) << text << "\n" << r.out;
    ++at;
  }
  EXPECT_NE(r.out.find("GET /user/courses/3/chapters/31/lessons 200\n"), std::string::npos) << r.out;
  const size_t stored = r.out.find("SelectedCourseId = 2\n");
  ASSERT_NE(stored, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("current: PAGE_LEARNING_COURSE\n", stored), std::string::npos) << "back returns to the map\n" << r.out;
}

// On a phone (5.9 in) the same card opens the portrait page: its placeholder follows the three lesson
// cards, and back returns to the course map, which reloads its progress.
TEST(CourseShell, OnAPhoneTheChapterCardOpensThePhoneChapterPageAndBackReturnsToTheMap) {
  TempDir data;
  auto r = RunCourseRoad(TO_THE_C_CHAPTER + "screens\ndump tr_lessons\nserver\ntap Page_ChapterDetailPt/safeArea/header/btn_back\nwait 3\n"
                                            "screens\nserver\n",
                         data.path().string(), " --screen 2340x1080@440");
  EXPECT_EQ(r.status, 0) << r.out;
  const size_t page = r.out.find("current: PAGE_CHAPTER_DETAIL_PT\n");
  ASSERT_NE(page, std::string::npos) << r.out;
  const size_t last = r.out.find("txt_activeTitle \"Print a variable\"", page);
  ASSERT_NE(last, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("gmo_emptyCard\n", last), std::string::npos) << "the placeholder after the third card\n" << r.out;
  const size_t map = r.out.find("current: PAGE_LEARNING_COURSE\n", last);
  ASSERT_NE(map, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("GET /user/courses/3/chapters/progress 200\n", map), std::string::npos) << "the map's refresh\n" << r.out;
}

TEST(CourseShell, AScreenThatIsNotWidthByHeightAtDpiEndsTheRun) {
  for (const char* screen : {"2340x1080", "0x1080@440", "2340x1080@0", "2340*1080@440", "2340x1080@440x"}) {
    auto r = RunApp("quit\n", std::string("--screen '") + screen + "'");
    EXPECT_EQ(r.status, 2) << screen << "\n" << r.out;
    EXPECT_NE(r.out.find("error: --screen"), std::string::npos) << r.out;
  }
}

// The block map's first step card opens its step contents: the video group and the two practices of
// the shipped step; the video card opens the theory page, which ignores the back key and whose exit
// returns to the refreshed step contents.
const std::string TO_THE_STEP_CONTENTS = TO_THE_BLOCK_MAP + "tap LearningStepCard(Clone)/btn_card\nwait 5\n";

TEST(CourseShell, TheStepContentsListTheirGroupsAndTheTheoryExitRefreshesThem) {
  TempDir data;
  auto r = RunCourseRoad(TO_THE_STEP_CONTENTS + "dump Page_LearningStepContents\ntap PracticeCard(Clone)/btn_card\nwait 2\nback\n"
                                                "screens\ntap btn_back\nwait 1\ntap btn_secondBtn\nwait 2\nscreens\nserver\n",
                         data.path().string());
  EXPECT_EQ(r.status, 0) << r.out;
  size_t at = 0;
  for (const char* text : {"text_title \"Blink an LED\"", "txt_title \"How an LED blinks\"", "txt_title \"Theory video\"",
                           "txt_title \"Build an LED circuit and blink it\"", "txt_title \"3D circuit\"",
                           "txt_title \"Coding mission\"", "txt_title \"Coding mission\"", "txt_title \"Make an LED pattern\""}) {
    at = r.out.find(text, at);
    ASSERT_NE(at, std::string::npos) << text << "\n" << r.out;
    ++at;
  }
  const size_t theory = r.out.find("current: PAGE_THEORY\n");
  EXPECT_NE(theory, std::string::npos) << "the back key leaves the theory page open\n" << r.out;
  EXPECT_NE(r.out.find("current: PAGE_LEARNING_STEP_CONTENTS\n", theory), std::string::npos) << r.out;
  size_t gets = 0;
  for (size_t i = r.out.find("GET /user/chapters/11/practices 200"); i != std::string::npos;
       i = r.out.find("GET /user/chapters/11/practices 200", i + 1))
    ++gets;
  EXPECT_EQ(gets, 2u) << r.out;
}

TEST(CourseShell, APracticesLoadAnswering500ShowsTheVideoGroupAndTheErrorToast) {
  TempDir data;
  TempDir server;
  nlohmann::ordered_json routes;
  std::ifstream(COURSE_FIXTURE + "/routes.json") >> routes;
  for (auto& route : routes)
    if (route["path"] == "/user/chapters/[0-9]+/practices") {
      route["status"] = 500;
      route["body"] = {{"success", false}, {"statusCode", 500}};
    }
  std::ofstream(server.path() / "routes.json") << routes.dump();
  auto r = RunApp("wait 3\ntap btn_touchToStart\nwait 5\ntap btn_learningCourse\nwait 5\n" + TO_THE_BLOCK_MAP +
                      "tap LearningStepCard(Clone)/btn_card\nwait 1\ndump Page_LearningStepContents\ndump Popup_Toast\nquit\n",
                  "--data-dir '" + data.path().string() + "' --server '" + server.path().string() +
                      "' --pref UserToken=learner-token --pref notShowDate=$(date +%F)");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("txt_title \"Theory video\""), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("txt_title \"Make an LED pattern\""), std::string::npos) << "no practice group\n" << r.out;
  EXPECT_NE(r.out.find("\"Loading failed\""), std::string::npos) << r.out;
}

// The block step's first mission card opens the coding mission: title and objectives, OK, the
// first-time overlay, the serial-monitor hint and then the coding-button hint, the terminal with the
// sketch's lines, and back to the refreshed step contents. The script played to its end (the coding
// hint tapped), so a second visit on the same data shows neither the overlay nor a hint after OK.
const std::string TO_THE_MISSION =
    TO_THE_STEP_CONTENTS + "tap PracticeCardGroup(Clone)[1]/tr_practiceGroupParent/PracticeCard(Clone)[1]/btn_card\nwait 10\n";

TEST(CourseShell, TheFirstMissionCardOpensTheCodingMissionWithItsHintsAndTerminal) {
  TempDir data;
  auto r = RunCourseRoad(TO_THE_MISSION + "screens\ndump Page_CodingMission\ntap btn_ok\nwait 1\n"
                                          "tap btn_closeLearningCourseFirstTutorial\nwait 1\ndump tutorial_serialMonitor\n"
                                          "tap btn_serialMonitorHint\nwait 1\ndump tutorial_codingIcon\ntap btn_codingIcon\nwait 1\n"
                                          "tap btn_serialMonitor\nwait 2\ndump tr_modals\nserver\ntap btn_simulationBack\nwait 5\n"
                                          "screens\nserver\n",
                         data.path().string());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("current: PAGE_CODING_MISSION\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("txt_pageTitle \"Say hello on the serial monitor and blink the LED\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("txt_learningObjectives \"The board greets you on the serial monitor"), std::string::npos) << r.out;
  const size_t hint = r.out.find("txt_serialMonitorHint \"Tap the serial monitor button");
  ASSERT_NE(hint, std::string::npos) << r.out;
  const size_t coding = r.out.find("txt_codingIconHint \"Tap the coding button", hint);
  ASSERT_NE(coding, std::string::npos) << r.out;
  const size_t terminal = r.out.find("txt_inputPrefab(Clone) \"Hello, Kivo!", coding);
  ASSERT_NE(terminal, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("txt_inputPrefab(Clone) \"LED on", terminal), std::string::npos) << r.out;
  const size_t back = r.out.find("current: PAGE_LEARNING_STEP_CONTENTS\n", terminal);
  ASSERT_NE(back, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("GET /user/chapters/11/practices 200", back), std::string::npos) << "the refresh's practices\n" << r.out;

  auto again = RunCourseRoad(TO_THE_MISSION + "tap btn_ok\nwait 1\ndump Page_CodingMission\n", data.path().string());
  EXPECT_EQ(again.status, 0) << again.out;
  EXPECT_NE(again.out.find("tutorial_serialMonitor\n"), std::string::npos) << again.out;
  EXPECT_EQ(again.out.find("gmo_learningCourseFirstTutorial"), std::string::npos) << again.out;
  EXPECT_EQ(again.out.find("gmo_serialGroup"), std::string::npos) << again.out;
  EXPECT_EQ(again.out.find("gmo_codingIconGroup"), std::string::npos) << again.out;
}

// The coding simulation page and the done pages, opened by key above the lobby without a board (the
// mission page's hand-over of its board is covered by the page tests): the editor loads, "simulate" fetches and releases the sketch (nothing runs
// without a board), "frame" opens the done page, and Done completes the mission on the server.
namespace {

const std::string OPEN_SIMULATION = "open PAGE_CODING_SIMULATION none 1112 11 none none false 111\nwait 1\n";

// The course fixture with one route's status and body replaced.
void WriteFixtureWith(const std::filesystem::path& dir, const std::string& path, int status) {
  nlohmann::ordered_json routes;
  std::ifstream(COURSE_FIXTURE + "/routes.json") >> routes;
  for (auto& route : routes)
    if (route["path"] == path) {
      route["status"] = status;
      route["body"] = {{"success", false}, {"statusCode", status}};
    }
  std::ofstream(dir / "routes.json") << routes.dump();
  std::filesystem::copy(COURSE_FIXTURE + "/files", dir / "files", std::filesystem::copy_options::recursive);
}

Outcome RunOnLobby(const std::string& commands, const std::string& dataDir, const std::string& fixture) {
  return RunApp("wait 3\ntap btn_touchToStart\nwait 5\n" + commands + "quit\n",
                "--data-dir '" + dataDir + "' --server '" + fixture +
                    "' --pref UserToken=learner-token --pref notShowDate=$(date +%F)");
}

}  // namespace

TEST(CourseShell, TheSimulationPageFetchesAndReleasesTheSketchAndItsDonePageCompletesTheMission) {
  TempDir data;
  auto r = RunOnLobby(OPEN_SIMULATION + "web\nserver\nweb send kivo://simulate?code=blink.ino\nwait 2\nserver\ndump Page_CodingSimulation\n"
                                        "web send kivo://frame\nwait 1\nscreens\nweb\ntap btn_done\nwait 2\nscreens\nserver\nlog\n",
                      data.path().string(), COURSE_FIXTURE);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("/?isStep=true&projectId=1112&practiceId=111&userId="), std::string::npos) << r.out;
  const size_t fetch = r.out.find("GET /arduino/blink.ino 200\n");
  ASSERT_NE(fetch, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("DELETE /arduino 200\n", fetch), std::string::npos) << r.out;
  // Without a board the editor stays in place and nothing runs.
  EXPECT_NE(r.out.find("\"simulate\" without a board"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("current: PAGE_LEARNING_COURSE_DONE\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("web view: hidden"), std::string::npos) << "the editor stays alive under the done page\n" << r.out;
  const size_t done = r.out.find("POST /user/practices/111/arduino-basic-missions/1112/complete 201\n");
  ASSERT_NE(done, std::string::npos) << r.out;
  EXPECT_NE(r.out.rfind("current: PAGE_LOBBY_START\n"), std::string::npos) << r.out;
  EXPECT_GT(r.out.rfind("current: PAGE_LOBBY_START\n"), r.out.find("current: PAGE_LEARNING_COURSE_DONE\n")) << r.out;
}

TEST(CourseShell, AMissingSketchIsStillReleasedAndARefusedCompletionKeepsTheDonePageWithTheWarning) {
  TempDir data;
  TempDir server;
  WriteFixtureWith(server.path(), "/user/practices/[0-9]+/arduino-basic-missions/[0-9]+/complete", 401);
  auto r = RunOnLobby(OPEN_SIMULATION + "web send kivo://simulate?code=missing.ino\nwait 2\nserver\n"
                                        "web send kivo://frame\nwait 1\ntap btn_done\nwait 2\nscreens\ndump Popup_Toast\n",
                      data.path().string(), server.path().string());
  EXPECT_EQ(r.status, 0) << r.out;
  const size_t fetch = r.out.find("GET /arduino/missing.ino 404\n");
  ASSERT_NE(fetch, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("DELETE /arduino 200\n", fetch), std::string::npos) << r.out;
  EXPECT_NE(r.out.rfind("current: PAGE_LEARNING_COURSE_DONE\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"Please check that you are signed in.\""), std::string::npos) << r.out;
}

// A lesson card opens the C lesson in the web C editor; its "complete-page" opens the done page, whose
// Done records the lesson and returns to the chapter page, which marks the lesson complete.
const std::string TO_THE_LESSON_DONE_PAGE = "tap Card_Lesson(Clone)/btn_card\nwait 5\nweb\n"
                                            "web send kivo://ceditor?action=open&target=complete-page\nwait 1\n";

TEST(CourseShell, ALessonFinishedInTheEditorIsRecordedAndTheChapterPageMarksItComplete) {
  TempDir data;
  auto r = RunCourseRoad(TO_THE_C_CHAPTER + TO_THE_LESSON_DONE_PAGE + "screens\ntap btn_done\nwait 3\nscreens\nserver\ndump tr_lessons\n",
                         data.path().string());
  EXPECT_EQ(r.status, 0) << r.out;
  const size_t load = r.out.find("load: ");
  ASSERT_NE(load, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("/lessons/41?lang=en-US&completed=false\n", load), std::string::npos) << r.out;
  const size_t done = r.out.find("current: PAGE_CLANG_LESSON_DONE\n", load);
  ASSERT_NE(done, std::string::npos) << r.out;
  const size_t back = r.out.find("current: PAGE_CHAPTER_DETAIL\n", done);
  ASSERT_NE(back, std::string::npos) << r.out;
  size_t at = back;
  for (const char* line : {"GET /user/courses/3/chapters/31/lessons 200\n", "GET /user/courses/3/chapters/31/lessons 200\n",
                           "POST /user/c-problems/lessons/41/progress 201\n", "GET /user/courses/3/chapters/31/lessons 200\n",
                           "txt_activeTitle \"What is a variable?\"\n", "gmo_complete\n", "txt_activeTitle \"Declare a variable\"\n",
                           "gmo_uncomplete\n"}) {
    at = r.out.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << r.out;
    ++at;
  }
}

TEST(CourseShell, ARefusedLessonCompletionWarnsKeepsTheDonePageAndBackReturnsToTheChapter) {
  TempDir data;
  TempDir server;
  WriteFixtureWith(server.path(), "/user/c-problems/lessons/[0-9]+/progress", 401);
  auto r = RunOnLobby("tap btn_learningCourse\nwait 5\n" + TO_THE_C_CHAPTER + TO_THE_LESSON_DONE_PAGE +
                          "tap btn_done\nwait 3\nscreens\ndump Popup_Toast\nback\nwait 3\nscreens\nserver\ndump tr_lessons\n",
                      data.path().string(), server.path().string());
  EXPECT_EQ(r.status, 0) << r.out;
  const size_t stays = r.out.find("current: PAGE_CLANG_LESSON_DONE\n");
  ASSERT_NE(stays, std::string::npos) << r.out;
  const size_t warning = r.out.find("txt_message \"Please check that you are signed in.\"", stays);
  ASSERT_NE(warning, std::string::npos) << r.out;
  const size_t back = r.out.find("current: PAGE_CHAPTER_DETAIL\n", warning);
  ASSERT_NE(back, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("POST /user/c-problems/lessons/41/progress 401\n", back), std::string::npos) << r.out;
  const size_t first = r.out.find("txt_activeTitle \"What is a variable?\"\n", back);
  ASSERT_NE(first, std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("gmo_uncomplete\n", first), r.out.find("gmo_", first + 1)) << "the lesson stays open\n" << r.out;
}

TEST(CourseShell, TheLessonDonePageRecordsTheLesson) {
  TempDir data;
  auto r = RunOnLobby("open PAGE_LEARNING_COURSE_DONE_PT 5 \"Pointers\"\nwait 1\ndump Page_LearningCourseDonePt\ntap btn_done\nwait 2\n"
                      "server\n",
                      data.path().string(), COURSE_FIXTURE);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("txt_title \"Lesson complete!\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("POST /user/c-problems/lessons/5/progress 201\n"), std::string::npos) << r.out;
}
}  // namespace
}  // namespace kivo_test
