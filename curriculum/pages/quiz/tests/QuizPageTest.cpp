// The quiz page from its shipped template on the page host, over a local document database: a quiz
// answered O, X, O, its rows, the result document, one answer per question, a one-question quiz,
// row selection, and the one-time tutorial.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/user/UserManager.h"
#include "course/mission/BlockCodingMissionTutorial.h"  // the tutorial popup's children register here
#include "curriculum/pages/blockcoding/BlockCodingTemplateTutorial.h"
#include "curriculum/hosts/ArduinoEditor.h"
#include "curriculum/hosts/BlockCodingTemplate.h"
#include "curriculum/hosts/CodingTab.h"
#include "curriculum/examples/ExampleProjectPage.h"
#include "curriculum/pages/circuit/CircuitPopups.h"
#include "curriculum/pages/circuit/CircuitTemplate.h"
#include "curriculum/pages/circuit/CircuitTutorials.h"
#include "curriculum/pages/content/ContentPages.h"
#include "curriculum/pages/mission/BlockCodingMissionTemplate.h"
#include "curriculum/pages/quiz/QuizTemplateTutorial.h"
#include "curriculum/pages/remote/RemoteControllerTemplate.h"
#include "curriculum/pages/simulation/SimulationPage.h"
#include "curriculum/pages/simulation/SimulationTutorials.h"
#include "curriculum/player/data/CurriculumTemplateData.h"
#include "curriculum/player/data/PageContract.h"
#include "curriculum/player/data/TemplateFactory.h"
#include "curriculum/player/popups/StepTutorial.h"
#include "curriculum/catalogue/lists/CurriculumPage.h"
#include "curriculum/catalogue/lists/LearningCards.h"
#include "curriculum/catalogue/lists/LearningSubPages.h"
#include "curriculum/catalogue/progress/CurriculumModels.h"
#include "curriculum/pages/note/LearningNoteTemplate.h"
#include "curriculum/player/unit/CurriculumMenuButton.h"
#include "curriculum/player/unit/CurriculumUnitMain.h"
#include "curriculum/guide/GuidePages.h"
#include "curriculum/guide/UnitFAQ.h"
#include "curriculum/pages/quiz/QuizTemplate.h"
#include "curriculum/player/popups/CurriculumPopups.h"
#include "curriculum/player/testing/PageHost.h"
#include "platform/cloud/Cloud.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/device/prefs/Prefs.h"

namespace Curriculum {
namespace {

namespace cloud = engine::cloud;

// O is right for all three questions, so in these tests pressing O scores and pressing X misses.
// The questions and explanations are text keys; the page shows the sentences they stand for, which
// is what the tests compare.
constexpr const char* THREE_O = R"({"template_key": "quiz", "questions": ["quiz_led_q1", "quiz_led_q2", "quiz_led_q3"],
  "answers": [1, 1, 1], "explains": ["quiz_led_e1", "quiz_led_e2", "quiz_led_e3"]})";

// Opens the real page with its controller and model on the page host. Each test gets an empty
// database on disk and a signed-in user "42", because the result is saved under the user's uid.
// Tests press buttons through onClick and then read the widgets, the model, the host's callbacks
// or the stored document.
class QuizPage : public testing::PageHost {
 protected:
  void SetUp() override {
    PageHost::SetUp();
    // The process id keeps test runs that happen side by side in separate directories. Tests in
    // one process share the path, so it is emptied before each of them.
    dir = std::filesystem::temp_directory_path() / ("kivo-quiz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(cloud::Cloud::OpenStore(dir / "cloud.db"));
    auto check = cloud::Cloud::CheckAndFixDependenciesAsync();
    ASSERT_TRUE(Until([&] { return check.IsCompleted(); }));
    Data::User::User user;
    // Document() and the seeded write below use this same uid as the document name.
    user.uid = "42";
    KIVO::UserManager::Instance()->SetCurrentUser(user);
  }
  void TearDown() override {
    PageHost::TearDown();
    std::filesystem::remove_all(dir);
  }
  SubPage_QuizTemplate* Open(const char* json) {
    std::shared_ptr<CurriculumTemplateData> record = Record(json);
    // The JSON carries no unit, so it is set here. The two keys joined by an underscore name the
    // field of the result: "first_steps" and "first_steps_u01" give "first_steps_first_steps_u01".
    record->curriculumKey = "first_steps";
    record->unitKey = "first_steps_u01";
    auto* view = dynamic_cast<SubPage_QuizTemplate*>(OpenKind("quiz", record));
    // EXPECT and not ASSERT, since an ASSERT cannot return from a function with a return value. A
    // failed cast therefore hands back null, and the tests assert on the view before using it.
    EXPECT_TRUE(view);
    return view;
  }
  Controller_QuizTemplate* Controller() const { return page->GetComponent<Controller_QuizTemplate>(); }
  cloud::DocumentSnapshot Document() {
    // The read is asynchronous, so the loop runs until it has completed before the result is
    // taken.
    auto get = cloud::DocumentDatabase::DefaultInstance()->Collection("curriculumQuiz").Document("42").GetSnapshotAsync();
    Until([&] { return get.IsCompleted(); });
    return get.Result();
  }
  // The flag names the button pressed, not whether the answer is right. The two agree only because
  // the tests' records have O as each correct answer.
  static void Answer(SubPage_QuizTemplate* view, bool o) { (o ? view->button_OK : view->button_X)->onClick.Invoke(); }
  // Marks the tutorial as already seen, so that its popup does not open over the result view in
  // tests about something else.
  static void NoTutorialDue() { engine::Prefs::SetString(Model_QuizTemplate::TUTORIAL_KEY, "true"); }
  static bool Shown(const DesignSystem::CustomButton* button) { return button->gameObject()->activeSelf(); }
  std::filesystem::path dir;
};

TEST_F(QuizPage, AnsweredOXOAgainstOOOShowsTwoOfThreeWithItsRowsAndWritesTheResult) {
  NoTutorialDue();
  // Another unit's result is stored first, and the write is awaited, so that the check at the end
  // can tell a merge from a replaced document.
  auto earlier = cloud::DocumentDatabase::DefaultInstance()->Collection("curriculumQuiz").Document("42").SetAsync(
      cloud::ValueMap{{"moving_robot_moving_robot_u01", cloud::ValueMap{{"correctAnswerCount", int64_t{1}}}}});
  Until([&] { return earlier.IsCompleted(); });
  SubPage_QuizTemplate* view = Open(THREE_O);
  ASSERT_TRUE(view);
  Show();
  EXPECT_EQ(view->typography_Title->text, "The long leg of an LED goes to +.");
  EXPECT_EQ(view->text_QuestionCount->text, "3");
  EXPECT_NEAR(view->slider_Progress->value(), 100.0f / 3, 1e-3);
  // O is right throughout, so this array serves both as the buttons to press and as the expected
  // score of each question.
  const bool answers[] = {true, false, true};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(view->text_CurrentQuestionCount->text, std::to_string(i + 1));
    Answer(view, answers[i]);
    EXPECT_TRUE(view->window_Explain->activeSelf());
    EXPECT_EQ(view->image_SmileFace->activeSelf(), answers[i]);
    EXPECT_EQ(view->image_CryingFace->activeSelf(), !answers[i]);
    // After the last answer there is no next question; the checks below expect the result button
    // in place of the next one.
    if (i < 2) view->button_NextQuiz->onClick.Invoke();
  }
  EXPECT_FALSE(Shown(view->button_NextQuiz.Get()));
  EXPECT_TRUE(Shown(view->button_ShowResult.Get()));
  // Answering all questions does not complete the page yet; showing the result does.
  EXPECT_TRUE(callbacks.empty());
  view->button_ShowResult->onClick.Invoke();

  EXPECT_TRUE(view->template_Result->activeSelf());
  EXPECT_EQ(view->typography_CorrectQuizCount->text, "2");
  EXPECT_EQ(view->text_TotalQuiz->text, "3");
  ASSERT_EQ(view->ResultCount(), 3);
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* row = view->ResultRow(i);
    EXPECT_EQ(row->GetComponentInChildren<engine::Text>()->text, "Q)" + std::to_string(i + 1));
    // Searching with rfind from position 0 is a starts-with test, so anything that follows the
    // template's name in a copy's name is ignored.
    EXPECT_EQ(row->name.rfind(answers[i] ? "CorrectAnswerArea" : "WrongAnswerArea", 0), 0u) << row->name;
    // Child 0 of a row is its highlight and the last child its separator. Row 0 is selected
    // without a click, which is also why its explanation is expected below.
    EXPECT_EQ(row->transform()->GetChild(0)->gameObject()->activeSelf(), i == 0) << "row 0 highlighted";
    const int last = row->transform()->childCount() - 1;
    EXPECT_EQ(row->transform()->GetChild(last)->gameObject()->activeSelf(), i != 2) << "the last separator hidden";
  }
  EXPECT_EQ(view->typography_ResultExplain->text, "Right. The long leg is the + side.");
  // One call, with true, although one of the three answers was wrong: completion does not depend
  // on the score.
  EXPECT_EQ(callbacks, (std::vector<bool>{true}));

  // The save starts with the result view and offers nothing here to await, so some time is given
  // to it before the document is read.
  Seconds(0.5);
  cloud::DocumentSnapshot document = Document();
  ASSERT_TRUE(document.Exists());
  // The dot steps into the nested map, so this reads correctAnswerCount inside the unit's own
  // field.
  EXPECT_EQ(document.GetValue<int64_t>("first_steps_first_steps_u01.correctAnswerCount"), 2);
  EXPECT_EQ(document.GetValue<int64_t>("first_steps_first_steps_u01.questionCount"), 3);
  EXPECT_EQ(document.GetValue<int64_t>("moving_robot_moving_robot_u01.correctAnswerCount"), 1) << "an earlier field survives";
  for (const std::string& line : log.Texts()) EXPECT_EQ(line.find("Not Found"), std::string::npos) << line;
}

// Presses X once and then O twice on the same question. If the later clicks counted, Scorings
// would hold false, true, true and the count would be 2.
TEST_F(QuizPage, OAndXDuringTheFeedbackChangeNothing) {
  NoTutorialDue();
  SubPage_QuizTemplate* view = Open(THREE_O);
  ASSERT_TRUE(view);
  Show();
  Answer(view, false);
  Answer(view, true);
  Answer(view, true);
  auto* model = page->GetComponent<Model_QuizTemplate>();
  EXPECT_EQ(model->Scorings, (std::vector<bool>{false}));
  EXPECT_EQ(model->CorrectAnswerCount, 0);
  EXPECT_TRUE(view->image_CryingFace->activeSelf());
}

// With one question the first is also the last, so the choice between the next and the result
// button has to come out right at index 0, both on opening and after a retry.
TEST_F(QuizPage, AOneQuestionQuizShowsShowResultAfterTheAnswerAndAfterRetry) {
  NoTutorialDue();
  SubPage_QuizTemplate* view = Open(R"({"template_key": "quiz", "questions": ["quiz_led_q1"], "answers": [1], "explains": ["quiz_led_e1"]})");
  ASSERT_TRUE(view);
  Show();
  Answer(view, true);
  EXPECT_FALSE(Shown(view->button_NextQuiz.Get()));
  EXPECT_TRUE(Shown(view->button_ShowResult.Get()));
  view->button_ShowResult->onClick.Invoke();
  view->button_Retry->onClick.Invoke();
  Seconds(0.1);
  EXPECT_EQ(view->ResultCount(), 0);
  EXPECT_FALSE(view->template_Result->activeSelf());
  Answer(view, false);
  EXPECT_FALSE(Shown(view->button_NextQuiz.Get()));
  EXPECT_TRUE(Shown(view->button_ShowResult.Get()));
  view->button_ShowResult->onClick.Invoke();
  EXPECT_EQ(view->typography_CorrectQuizCount->text, "0");
  // Two showings give two reports, the second with a score of 0.
  EXPECT_EQ(callbacks, (std::vector<bool>{true, true}));
}

// Leaves row 2 selected before each retry, so a selection index carried over from the earlier
// round would show up in the last part of the test.
TEST_F(QuizPage, SelectingARowShowsItsExplanationAndRowZeroAgainAfterRetry) {
  NoTutorialDue();
  SubPage_QuizTemplate* view = Open(THREE_O);
  ASSERT_TRUE(view);
  Show();
  // The second round runs on rows built after a retry and checks that their buttons select as the
  // first ones did.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 3; ++i) {
      Answer(view, true);
      if (i < 2) view->button_NextQuiz->onClick.Invoke();
    }
    view->button_ShowResult->onClick.Invoke();
    view->ResultRow(2)->GetComponentInChildren<DesignSystem::CustomButton>()->onClick.Invoke();
    EXPECT_EQ(view->typography_ResultExplain->text, "The resistor protects the LED.");
    // Both rows are checked, because selecting a row must also take the highlight off the one
    // selected before.
    EXPECT_FALSE(view->ResultRow(0)->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_TRUE(view->ResultRow(2)->transform()->GetChild(0)->gameObject()->activeSelf());
    view->button_Retry->onClick.Invoke();
  }
  for (int i = 0; i < 3; ++i) {
    Answer(view, true);
    if (i < 2) view->button_NextQuiz->onClick.Invoke();
  }
  view->button_ShowResult->onClick.Invoke();
  // No row has been clicked in this round, so index 0 comes from the reset and not from a
  // selection.
  EXPECT_EQ(Controller()->currentSelectedResultIndex, 0);
  EXPECT_TRUE(view->ResultRow(0)->transform()->GetChild(0)->gameObject()->activeSelf());
  // Clicking the row that is already selected must leave its explanation in place.
  view->ResultRow(0)->GetComponentInChildren<DesignSystem::CustomButton>()->onClick.Invoke();
  EXPECT_EQ(view->typography_ResultExplain->text, "Right. The long leg is the + side.");
}

TEST_F(QuizPage, TheTutorialOpensOverTheFirstResultOnADeviceAndAgainAfterFalse) {
  struct Case {
    const char* stored;  // nullptr: a fresh device
    bool due;
  };
  // A missing value and "false" both make the tutorial due. The "yes" case shows that a value
  // other than "true" can also count as seen.
  for (const Case& c : {Case{nullptr, true}, Case{"false", true}, Case{"yes", false}}) {
    if (c.stored)
      engine::Prefs::SetString(Model_QuizTemplate::TUTORIAL_KEY, c.stored);
    else
      engine::Prefs::DeleteKey(Model_QuizTemplate::TUTORIAL_KEY);
    SubPage_QuizTemplate* view = Open(R"({"template_key": "quiz", "questions": ["quiz_led_q1"], "answers": [1], "explains": ["quiz_led_e1"]})");
    ASSERT_TRUE(view);
    Show();
    Answer(view, true);
    view->button_ShowResult->onClick.Invoke();
    Seconds(0.3);
    std::vector<KIVO::Frame*> popups = Manager().PopupStack();
    // The stack must hold exactly the tutorial or nothing. On failure the message names the stored
    // value and prints the log.
    ASSERT_EQ(popups.size(), c.due ? 1u : 0u) << (c.stored ? c.stored : "fresh") << ::testing::PrintToString(log.Texts());
    if (c.due) {
      auto* tutorial = dynamic_cast<Popup_CurriculumUnitTutorial*>(popups.back());
      ASSERT_TRUE(tutorial);
      // The popup holds the tutorials of several page kinds as children, and child 6 is the quiz
      // one.
      EXPECT_TRUE(tutorial->transform()->GetChild(6)->gameObject()->activeSelf());
      // The key is already "true" while the popup is still open, so the tutorial counts as seen
      // without a click on its button.
      EXPECT_EQ(engine::Prefs::GetString(Model_QuizTemplate::TUTORIAL_KEY), "true");
      // Opened once: a second result view does not open it again.
      Manager().CloseFrame(false);
      Seconds(0.3);
      view->button_Retry->onClick.Invoke();
      Answer(view, true);
      view->button_ShowResult->onClick.Invoke();
      Seconds(0.3);
      EXPECT_TRUE(Manager().PopupStack().empty());
    }
    // Each case opens a page of its own, so the old one is destroyed and given time to go before
    // the next case starts.
    engine::Object::Destroy(page->gameObject());
    Seconds(0.1);
  }
}

}  // namespace
}  // namespace Curriculum
