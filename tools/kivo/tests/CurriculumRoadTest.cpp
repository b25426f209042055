// The curriculum's road on the learner fixture, through taps alone from a fresh data folder: the lobby,
// the learning hub, the first unit of "First steps", every page of it (the quiz answered, the learning
// note handed in with a picked picture) to the unit done at 7/7; and the troubleshooting guide of the
// block coding page to a stored question. Both on the tablet and on the phone screen.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/kivo/tests/RunKivo.h"

namespace kivo_test {
namespace {

const std::string TO_THE_CURRICULUM = "wait 3\ntap btn_touchToStart\nwait 5\ntap btn_learning\nwait 3\n"
                                      "tap PanelArea/Area_Curriculum/ScrollRect_Curriculum/Content/CurriculumGrid(Clone)/"
                                      "Card_learn_curriculum(Clone)\nwait 3\n";
const std::string UNITS = "Page_Curriculum/Area_Contents/ScrollRect_CurriculumUnits/Content/Card_unit(Clone)";

// The first unit from its title page to the unit done: the content pages, the three quiz questions,
// the note's picture from the camera and its text, Finish and Yes.
const std::string FIRST_UNIT =
    "tap " + UNITS + "\nwait 3\n"
    "tap Button_Next\nwait 1\ntap Button_Next\nwait 1\ntap Button_Next\nwait 1\ntap Button_Next\nwait 1\n"
    "tap Button_Next\nwait 1\n"
    "tap Button_OK\nwait 1\ntap Button_NextQuiz\nwait 1\ntap Button_OK\nwait 1\ntap Button_NextQuiz\nwait 1\n"
    "tap Button_OK\nwait 1\ntap Button_ShowResult\nwait 1\n"
    "tap Popup_CurriculumUnitTutorial/SubPage_QuizTemplateTutorial/Button_Next\nwait 1\n"
    "tap Button_Next\nwait 1\ndump NavigationArea/PageNumberContainer\n"
    "tap Button_SetMedia\nwait 1\ntap Button_TakePhoto\nwait 1\nmedia\n"
    "media pick tools/kivo/fixtures/learner/media/missing.png\n"
    "media pick tools/kivo/fixtures/learner/README.md\nmedia\n"
    "media pick tools/kivo/fixtures/learner/media/note-photo.png\nwait 1\nmedia\n"
    "type InputField_LearningNote The LED lit up.\ntap Button_Submit\nwait 3\ndump Popup_CurriculumAlert\n"
    "tap Popup_CurriculumAlert/Window/Buttons/Button_OK\nwait 3\nscreens\ndump Page_Curriculum/Area_Contents\n";

Outcome RunRoad(const std::string& commands, const TempDir& data, const std::string& screen) {
  return RunLearnerRoad(commands, data, SIGNED_IN_LEARNER + screen);
}

// The stored documents of one collection, as their JSON texts.
std::vector<std::string> Documents(const std::string& cloud, const std::string& collection) {
  std::vector<std::string> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(cloud.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return out;
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT * FROM documents", -1, &statement, nullptr) == SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        const unsigned char* text = sqlite3_column_text(statement, i);
        row += std::string(text ? reinterpret_cast<const char*>(text) : "") + "|";
      }
      if (row.rfind(collection + "|", 0) == 0) out.push_back(row);
    }
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return out;
}

const std::string PHONE = " --screen 2340x1080@440";

void WalkTheFirstUnit(const std::string& screen) {
  TempDir data;
  auto r = RunRoad(TO_THE_CURRICULUM + FIRST_UNIT, data, screen);
  EXPECT_EQ(r.status, 0) << r.out;
  ExpectInOrder(r.out, {"Text_CurrentPageNumber \"7\"", "Text_TotalPageNumber \"7\"", "media request: TakePicture\n",
                        "error: media pick: \"tools/kivo/fixtures/learner/media/missing.png\" is not a file\n",
                        "error: media pick: \"tools/kivo/fixtures/learner/README.md\" is not a PNG or JPEG picture or an MP4 video\n",
                        "media request: TakePicture\n", "media: TakePicture answered\n", "media request: none\n",
                        "Text_Description \"Your learning note is handed in. Finish the unit?\"",
                        "current: PAGE_CURRICULUM\n", "Text_Title \"Hello, LED\"", "Text_Progress \"7/7\"",
                        "Text_Title \"Blink in blocks\"", "Text_Progress \"0/5\"", "GET /user/users 200\n"});
  EXPECT_EQ(r.out.find("You have not handed in"), std::string::npos) << r.out;

  // The note's picture is the picked one, stored beside the note that names it.
  const std::filesystem::path picture = data.path() / "data/media/learningNote/first_steps/first_steps_u01/1001.jpg";
  ASSERT_TRUE(std::filesystem::exists(picture));
  const std::string jpeg = Slurp(picture);
  EXPECT_EQ(jpeg.substr(0, 3), "\xFF\xD8\xFF");
  const std::vector<std::string> notes = Documents(data / "data/cloud.db", "learningNote");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("\"imagePath\":\"/learningNote/first_steps/first_steps_u01/1001.jpg\""), std::string::npos)
      << notes[0];
  EXPECT_NE(notes[0].find("\"text\":\"The LED lit up.\""), std::string::npos) << notes[0];

  // A second run on the data folder finds the unit done, on the unit list and on the hub's unit tab.
  auto again = RunRoad(TO_THE_CURRICULUM + "dump Page_Curriculum/Area_Contents\ntap Area_Title/Layout_Title/Button_Back\n"
                                       "wait 1\ntap MenuArea/Layout_MenuTab/Toggle_Unit\nwait 2\ndump PanelArea/Area_Unit\n",
                   data, screen);
  EXPECT_EQ(again.status, 0) << again.out;
  ExpectInOrder(again.out, {"Area_Contents\n", "Text_Title \"Hello, LED\"", "Text_Progress \"7/7\"", "Area_Unit\n",
                            "Text_Title \"Hello, LED\"", "Text_Progress \"7/7\""});
}

void AskTheGuide(const std::string& screen) {
  TempDir data;
  std::string tutorial;
  for (int i = 0; i < 6; ++i) tutorial += "tap Popup_CurriculumUnitTutorial/SubPage_BlockCodingTemplateTutorial/Button_Next\nframes 2\n";
  auto r = RunRoad(TO_THE_CURRICULUM + "tap " + UNITS + "[1]\nwait 3\ntap Button_Next\nwait 1\ntap Button_Next\nwait 2\n" +
                   tutorial + "wait 1\ntap NavigationArea/Toggle_Navigation/Text_Title/Button_Guide\nwait 1\nscreens\n"
                   "tap Page_GuideMain/Button_Start\nwait 1\ndump Area_Problem\n"
                   "tap Area_Problem/Button_Yes\nwait 1\ntap Area_Problem/Button_Yes\nwait 1\ntap Area_Problem/Button_Yes\nwait 1\n"
                   "screens\ntype Page_GuideQuestion/InputField_Question My LED stays dark.\n"
                   "tap Page_GuideQuestion/Button_Submit\nwait 3\nscreens\ndump Popup_Toast\n",
               data, screen);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  ExpectInOrder(r.out, {"popups: PAGE_GUIDE_MAIN\n", "Text_ProblemIndex \"1/3\"", "current: PAGE_GUIDE_QUESTION\n",
                        "current: PAGE_CURRICULUM_UNIT_MAIN\n",
                        "txt_message \"Your question is sent. We will answer soon.\""});
  const std::vector<std::string> questions = Documents(data / "data/cloud.db", "curriculumQuestion");
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("\"question\":\"My LED stays dark.\""), std::string::npos) << questions[0];
  EXPECT_NE(questions[0].find("\"unitKey\":\"first_steps_u02\""), std::string::npos) << questions[0];
}

TEST(CurriculumRoad, TheFirstUnitIsDoneWithANoteThatHoldsThePickedPictureAndTheNextRunShowsItDone) { WalkTheFirstUnit(""); }
TEST(CurriculumRoad, OnThePhoneTheFirstUnitIsDoneWithTheNoteAndItsPicture) { WalkTheFirstUnit(PHONE); }
TEST(CurriculumRoad, TheGuideOfTheBlockCodingPageEndsInAStoredQuestion) { AskTheGuide(""); }
TEST(CurriculumRoad, OnThePhoneTheGuideEndsInAStoredQuestion) { AskTheGuide(PHONE); }

}  // namespace
}  // namespace kivo_test
