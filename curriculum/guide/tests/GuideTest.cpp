// The troubleshooting guide from its shipped templates over a probe unit page, with guide data of
// chosen sizes: the checks' counter and slider, Yes and No, the solution's Back, the question's write
// to "curriculumQuestion" and its toasts; and the unit FAQ page's rows and folding.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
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
#include "curriculum/pages/quiz/QuizTemplate.h"
#include "curriculum/pages/quiz/QuizTemplateTutorial.h"
#include "curriculum/pages/remote/RemoteControllerTemplate.h"
#include "curriculum/pages/simulation/SimulationPage.h"
#include "curriculum/pages/simulation/SimulationTutorials.h"
#include "curriculum/player/data/CurriculumTemplateData.h"
#include "curriculum/player/data/PageContract.h"
#include "curriculum/player/data/TemplateFactory.h"
#include "curriculum/player/popups/CurriculumPopups.h"
#include "curriculum/player/popups/StepTutorial.h"
#include "curriculum/catalogue/lists/CurriculumPage.h"
#include "curriculum/catalogue/lists/LearningCards.h"
#include "curriculum/catalogue/lists/LearningSubPages.h"
#include "curriculum/catalogue/progress/CurriculumModels.h"
#include "curriculum/pages/note/LearningNoteTemplate.h"
#include "curriculum/player/unit/CurriculumMenuButton.h"
#include "curriculum/player/unit/CurriculumUnitMain.h"
#include "curriculum/catalogue/testing/CatalogueFixture.h"
#include "curriculum/guide/GuidePages.h"
#include "curriculum/guide/UnitFAQ.h"
#include "app/resources/ResourceManager.h"
#include "app/util/UtilMethod.h"
#include "platform/core/objects/GameObject.h"
#include "platform/templates/Instantiate.h"
#include "platform/ui/driver/UiDriver.h"

namespace Curriculum::testing {
namespace {

using KIVO::FRAME_KEY;
using KIVO::testing::OpenedProbe;

// Builds guide data with n records that differ only in their index, so a test has to tell the
// checks apart by the counter and not by text or picture. With n = 0 the list is present but
// empty.
json Checks(int n) {
  json records = json::array();
  for (int i = 0; i < n; ++i)
    records.push_back({{"index", i},
                       {"problem", {{"description", "guide_problem_usb_cable"}, {"image_name", "guide_problem_usb_cable"}}},
                       {"solution",
                        {{"description", "guide_solution_power_led"}, {"image_name", "guide_solution_power_led"}}}});
  return {{"CurriculumGuideData", records}};
}

// Walks the guide by simulated clicks. StartWith must come first, since it opens the start screen
// that ToChecks leaves and ToQuestion builds on ToChecks. Results are read back from three places:
// the unit probe's journal lines, the stored cloud documents and the arguments kept by the toast
// probes.
class Guide : public CatalogueWorld {
 protected:
  // The guide data (none: the shipped file), the probe unit page open beneath, the learner signed in.
  void StartWith(std::optional<std::string> guideData) {
    // Written before anything starts, so the checks page finds this data when it loads.
    if (guideData) assets.Write("JsonFiles/CurriculumGuideData.json", *guideData);
    // The name given here is the prefix of the probe's journal lines; Refreshes looks for
    // "Unit.OnRefresh" and would count nothing under another name.
    templates->Add(FRAME_KEY::PAGE_CURRICULUM_UNIT_MAIN, {.name = "Unit"});
    templates->Add(FRAME_KEY::POPUP_TOAST, {.name = "Toast"});
    Start();
    SignIn();
    // The returned task is dropped, so the Until below is what waits for the page. The guide may
    // open only after that, or it would not lie over the unit page.
    Manager().OpenPageAsync(FRAME_KEY::PAGE_CURRICULUM_UNIT_MAIN, {}).Forget();
    ASSERT_TRUE(Until([] { return Unit() != nullptr; }));
    Manager().OpenPopupAsync(FRAME_KEY::PAGE_GUIDE_MAIN, engine::Args{std::string("u1"), std::string("c1")}).Forget();
    ASSERT_TRUE(Until([] { return TopPopupKey() == "PAGE_GUIDE_MAIN"; }));
  }
  static KIVO::testing::ProbeScreenController* Unit() {
    KIVO::Frame* unit = OpenedProbe(FRAME_KEY::PAGE_CURRICULUM_UNIT_MAIN);
    return unit ? unit->gameObject()->GetComponent<KIVO::testing::ProbeScreenController>() : nullptr;
  }
  // Counts over the whole journal, including refreshes from opening the pages, so tests take a
  // reading beforehand and compare the difference.
  static int Refreshes() {
    int n = 0;
    for (const std::string& line : engine::testing::Journal())
      if (line == "Unit.OnRefresh") ++n;
    return n;
  }
  // Gives nullptr both when no page is open and when the current page is of another type, so it
  // serves as a wait condition and as a check that a page has gone.
  template <class View>
  static View* Current() {
    KIVO::Frame* page = Manager().CurrentPage();
    return page ? dynamic_cast<View*>(page) : nullptr;
  }
  // A failed ASSERT leaves only this helper, not the calling test, which goes on with its next
  // step. The short wait lets the click's tasks and page changes run before the caller looks at
  // the result.
  static void Tap(const std::string& path) {
    ASSERT_TRUE(engine::ui::Click(path).ok) << path;
    Seconds(0.2);
  }
  void ToChecks() {
    Tap("Page_GuideMain/Button_Start");
    ASSERT_TRUE(Until([] { return Current<Page_GuideProblem>() != nullptr; }));
    // The page can be current before its data and picture are loaded, so the extra half second
    // lets the first check fill in.
    Seconds(0.5);
  }
  void ToQuestion() {
    // Yes is pressed until the checks page is gone, which suits any number of checks from one
    // upwards. With no checks Yes does nothing and the loop would not end, so the tests with empty
    // data do not come through here.
    ToChecks();
    while (Current<Page_GuideProblem>()) Tap("Area_Problem/Button_Yes");
    ASSERT_TRUE(Until([] { return Current<Page_GuideQuestion>() != nullptr; }));
  }
  static std::vector<cloud::StoredDocument> Questions() {
    std::vector<cloud::StoredDocument> found;
    for (const cloud::StoredDocument& document : cloud::Cloud::documents())
      if (document.collection == "curriculumQuestion") found.push_back(document);
    return found;
  }
  static std::vector<std::pair<std::string, int>> Toasts() {
    std::vector<std::pair<std::string, int>> toasts;
    for (KIVO::Frame* toast : Manager().ToastStack()) {
      auto* probe = toast->gameObject()->GetComponent<KIVO::testing::ProbeScreenController>();
      // Reduces each toast to its text and a number: 0 for SUCCESS, 2 for every other code and for
      // a missing one. A 2 therefore shows that the toast was not a success, not which code it
      // had.
      toasts.emplace_back(probe->lastArgs.Get<std::string>(0).value_or(""),
                          probe->lastArgs.GetEnum<KIVO::TOAST_CODE>(1).value_or(KIVO::TOAST_CODE::NONE) ==
                                  KIVO::TOAST_CODE::SUCCESS
                              ? 0
                              : 2);
    }
    return toasts;
  }
};

TEST_F(Guide, OneCheckReadsOneOfOneAndYesGoesToTheQuestion) {
  StartWith(Checks(1).dump());
  const int before = Refreshes();
  ToChecks();
  Page_GuideProblem* checks = Current<Page_GuideProblem>();
  // The counter is one-based while the index starts at 0: index 0 of 1 check reads "1/1", and the
  // slider stands at (0 + 1) / 1 = 1.
  EXPECT_EQ(checks->txt_problemIndex->text, "1/1");
  EXPECT_FLOAT_EQ(checks->slider_progress->value(), 1.0f);
  EXPECT_EQ(checks->txt_problem->text, KIVO::UtilMethod::GetLocalizedText("guide_problem_usb_cable"));
  ASSERT_NE(checks->image_picture->sprite, nullptr);
  Tap("Area_Problem/Button_Yes");
  ASSERT_TRUE(Until([] { return Current<Page_GuideQuestion>() != nullptr; }));
  // The start screen was opened as a popup, so an empty popup list shows that it did not stay open
  // behind the form.
  EXPECT_TRUE(PopupKeys().empty());
  // The checks page closed beneath without refreshing the unit.
  EXPECT_EQ(Refreshes(), before);
  Tap("Page_GuideQuestion/Button_Back");
  EXPECT_NE(Unit(), nullptr);
  // Exactly one more refresh: leaving the form refreshes the unit page, and the earlier step from
  // the checks to the form added none.
  EXPECT_EQ(Refreshes(), before + 1);
}

TEST_F(Guide, NoOpensTheSolutionAndBackReturnsToTheSameCheck) {
  StartWith(Checks(3).dump());
  ToChecks();
  Tap("Area_Problem/Button_Yes");
  // One Yes moves from index 0 to index 1, which is shown as "2/3" with the slider at 2/3.
  EXPECT_EQ(Current<Page_GuideProblem>()->txt_problemIndex->text, "2/3");
  EXPECT_NEAR(Current<Page_GuideProblem>()->slider_progress->value(), 2.0f / 3, 1e-6);
  Tap("Area_Problem/Button_No");
  ASSERT_TRUE(Until([] { return Current<Page_GuideSolution>() != nullptr; }));
  Seconds(0.3);
  EXPECT_EQ(Current<Page_GuideSolution>()->txt_description->text,
            KIVO::UtilMethod::GetLocalizedText("guide_solution_power_led"));
  EXPECT_NE(Current<Page_GuideSolution>()->image_picture->sprite, nullptr);
  Tap("Page_GuideSolution/Button_Back");
  ASSERT_NE(Current<Page_GuideProblem>(), nullptr);
  // The index has to survive the visit to the solution; starting over would read "1/3" here.
  EXPECT_EQ(Current<Page_GuideProblem>()->txt_problemIndex->text, "2/3");
  // Close returns to the unit page, refreshed.
  const int before = Refreshes();
  Tap("Area_Problem/Btn_ic_none");
  EXPECT_NE(Unit(), nullptr);
  EXPECT_EQ(Refreshes(), before + 1);
}

TEST_F(Guide, TheShippedGuideHasThreeChecksWithTheirPictures) {
  // Without data of its own the test reads the shipped file, so adding or removing a check there
  // means changing the 3 used below.
  StartWith(std::nullopt);
  ToChecks();
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    // Fetched anew on each turn, because the solution page was opened and closed since the last
    // one. The third turn's Yes leads on to the form, which is why the check for the form stands
    // after the loop.
    Page_GuideProblem* checks = Current<Page_GuideProblem>();
    ASSERT_NE(checks, nullptr);
    EXPECT_EQ(checks->txt_problemIndex->text, std::to_string(i) + "/3");
    EXPECT_NE(checks->image_picture->sprite, nullptr);
    EXPECT_FALSE(checks->txt_problem->text.empty());
    Tap("Area_Problem/Button_No");
    ASSERT_TRUE(Until([] { return Current<Page_GuideSolution>() != nullptr; }));
    Seconds(0.3);
    EXPECT_NE(Current<Page_GuideSolution>()->image_picture->sprite, nullptr);
    EXPECT_FALSE(Current<Page_GuideSolution>()->txt_description->text.empty());
    Tap("Page_GuideSolution/Button_Back");
    // Back has returned to check i, so this Yes moves on to check i + 1, or to the form after the
    // third.
    Tap("Area_Problem/Button_Yes");
  }
  EXPECT_NE(Current<Page_GuideQuestion>(), nullptr);
}

// The parameter is the raw text of the guide data file, so it can also hold text that is not valid
// JSON.
class GuideWithoutChecks : public Guide, public ::testing::WithParamInterface<std::string> {};

// Covers an empty list, text that does not parse, and a record without its problem and solution.
// In each case the page still opens, Yes and No leave it in place, and Close still leads back to
// the unit page.
TEST_P(GuideWithoutChecks, LeavesYesAndNoInert) {
  StartWith(GetParam());
  ToChecks();
  Tap("Area_Problem/Button_Yes");
  Tap("Area_Problem/Button_No");
  EXPECT_NE(Current<Page_GuideProblem>(), nullptr);
  EXPECT_TRUE(PopupKeys().empty());
  Tap("Area_Problem/Btn_ic_none");
  EXPECT_NE(Unit(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ZeroOrUnreadable, GuideWithoutChecks,
                         ::testing::Values(Checks(0).dump(), std::string("{not json"),
                                           std::string(R"({"CurriculumGuideData": [{"index": 0}]})")));

// The parameter pairs the start index written into the page template with the counter expected on
// the first check shown.
class GuideFirstCheck : public Guide, public ::testing::WithParamInterface<std::pair<int, const char*>> {};

// With two checks the valid start indexes are 0 and 1. A 1 is used as it is and reads "2/2"; 9 and
// -1 are out of range and fall back to index 0, which reads "1/2".
TEST_P(GuideFirstCheck, StartsAtTheTemplatesCheckOrAtTheFirst) {
  const std::filesystem::path file = assets.dir() / "assets" / "curriculum/guide/Page_GuideProblem.json";
  json page = json::parse(std::ifstream(file));
  // Taken by reference, so the new value lands in page itself; a copy would leave the template as
  // it was. The file is written back before StartWith, ahead of the page being opened.
  for (json& component : page["components"])
    if (component["type"] == "Model_GuideProblem") component["fields"]["INITIALIZE_PORBLEM_INDEX"] = GetParam().first;
  assets.Write("curriculum/guide/Page_GuideProblem.json", page.dump());
  StartWith(Checks(2).dump());
  ToChecks();
  EXPECT_EQ(Current<Page_GuideProblem>()->txt_problemIndex->text, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Values, GuideFirstCheck,
                         ::testing::Values(std::pair<int, const char*>{1, "2/2"}, std::pair<int, const char*>{9, "1/2"},
                                           std::pair<int, const char*>{-1, "1/2"}));

TEST_F(Guide, SubmitWritesOneQuestionDocumentAndClosesRefreshed) {
  StartWith(Checks(1).dump());
  ToQuestion();
  // The spaces around the text are deliberate: the stored question is compared with them further
  // down, so trimming the input would fail the test.
  ASSERT_TRUE(engine::ui::Type("Page_GuideQuestion/InputField_Question", "  The LED stays dark ").ok);
  const int before = Refreshes();
  Page_GuideQuestion* form = Current<Page_GuideQuestion>();
  // The callback is called directly because Tap waits after each click, and the first write could
  // finish in that time. Two calls in a row make the second arrive while the first is still under
  // way.
  form->OnClickSubmit();
  form->OnClickSubmit();  // a double press writes once
  ASSERT_TRUE(Until([] { return Current<Page_GuideQuestion>() == nullptr; }));
  std::vector<cloud::StoredDocument> questions = Questions();
  ASSERT_EQ(questions.size(), 1u);
  const json fields = cloud::ToJson(cloud::Value(questions[0].fields));
  // The id is stored twice, as the document's own id and as a field in it, and the two must agree.
  EXPECT_EQ(fields["id"], questions[0].id);
  EXPECT_EQ(fields["uid"], "42");
  // The unit and curriculum keys are the ones StartWith gave to the start screen, so this also
  // shows that they were handed on through the checks to the form.
  EXPECT_EQ(fields["unitKey"], "u1");
  EXPECT_EQ(fields["curriculumKey"], "c1");
  EXPECT_EQ(fields["question"], "  The LED stays dark ");
  EXPECT_TRUE(fields.contains("createDate"));
  EXPECT_EQ(Toasts(), (std::vector<std::pair<std::string, int>>{
                          {KIVO::UtilMethod::GetLocalizedText("message_popup_submit_guideQuestion_success"), 0}}));
  EXPECT_NE(Unit(), nullptr);
  // The whole submission adds a single refresh, although the callback ran twice.
  EXPECT_EQ(Refreshes(), before + 1);

  // A second question, empty, is a second document with its own id.
  Manager().OpenPopupAsync(FRAME_KEY::PAGE_GUIDE_MAIN, engine::Args{std::string("u1"), std::string("c1")}).Forget();
  ASSERT_TRUE(Until([] { return TopPopupKey() == "PAGE_GUIDE_MAIN"; }));
  // The guide runs through a second time in the same session, so nothing left from the first
  // submission, such as the loading state, may block the form.
  ToQuestion();
  Tap("Page_GuideQuestion/Button_Submit");
  ASSERT_TRUE(Until([] { return Current<Page_GuideQuestion>() == nullptr; }));
  questions = Questions();
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_NE(questions[0].id, questions[1].id);
  // The documents are gathered in a set so that the test does not depend on the order in which the
  // store lists them.
  std::set<std::string> texts;
  for (const auto& q : questions) texts.insert(cloud::ToJson(cloud::Value(q.fields))["question"].get<std::string>());
  EXPECT_TRUE(texts.count(""));
}

TEST_F(Guide, AFailingWriteShowsTheErrorAndKeepsTheText) {
  StartWith(Checks(1).dump());
  ToQuestion();
  ASSERT_TRUE(engine::ui::Type("Page_GuideQuestion/InputField_Question", "help").ok);
  // The wildcard is needed because the document's id is generated at submission and cannot be
  // known here.
  cloud::Cloud::InjectFailure(cloud::CloudOperation::DOCUMENT_SET, "curriculumQuestion/*",
                              cloud::CloudError(cloud::CloudErrorCode::UNAVAILABLE, "down"));
  Tap("Page_GuideQuestion/Button_Submit");
  Seconds(0.5);
  ASSERT_NE(Current<Page_GuideQuestion>(), nullptr);
  // After the failure the form is still open with its text and the loading overlay is off, so the
  // learner can submit again without retyping.
  EXPECT_EQ(Current<Page_GuideQuestion>()->inputField_question->text(), "help");
  EXPECT_FALSE(Current<Page_GuideQuestion>()->IsLoading());
  EXPECT_TRUE(Questions().empty());
  EXPECT_EQ(Toasts(), (std::vector<std::pair<std::string, int>>{
                          {KIVO::UtilMethod::GetLocalizedText("message_popup_submit_guideQuestion_error"), 2}}));

  // Without a learner nothing is written either.
  cloud::Cloud::ClearInjections();
  // The injected failure has been cleared by now, so only the empty user can keep the next press
  // from writing. The form must stay open in this case too.
  KIVO::UserManager::Instance()->SetCurrentUser(Data::User::User{});
  Tap("Page_GuideQuestion/Button_Submit");
  Seconds(0.5);
  EXPECT_TRUE(Questions().empty());
  EXPECT_NE(Current<Page_GuideQuestion>(), nullptr);
}

// ---- the unit FAQ ----

TEST_F(Guide, TheFAQListsItsRowsAndFoldsAnItemAgain) {
  // Calls Start alone, without StartWith, because this page needs neither the guide nor the unit
  // page. As no screen key opens it, the test loads the template, instantiates it under the frame
  // parent and initializes it by hand.
  Start();
  auto original = KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::Template>("Prefabs/Pages/Page_CurriculumUnitFAQ", true);
  ASSERT_TRUE(Until([&] { return original.IsCompleted(); }));
  ASSERT_FALSE(original.IsFaulted());
  engine::GameObject* object = engine::Instantiate(*original.Result(), Manager().FrameParent());
  auto* page = object->GetComponent<Page_CurriculumUnitFAQ>();
  ASSERT_NE(page, nullptr);
  // Has to come before the content is read: this step links contentTransform and creates the rows.
  Manager().InitializeFrame(page);
  engine::Transform* content = page->contentTransform.Get();
  std::vector<std::string> rows;
  std::vector<QnAItem*> items;
  for (int i = 0; i < content->childCount(); ++i) {
    engine::GameObject* row = content->GetChild(i)->gameObject();
    // The templates stay in the same list but are inactive, so skipping inactive children leaves
    // just the copies, in the order they were appended.
    if (!row->activeSelf()) continue;
    // The kind of row is told by its component: a QnAItem is a question, a plain Text is a
    // category header, and a row with neither is a partition.
    if (auto* item = row->GetComponent<QnAItem>()) {
      rows.push_back("Q" + item->LocalizeIndex);
      items.push_back(item);
    } else if (auto* text = row->GetComponent<engine::Text>()) {
      rows.push_back(text->text);
    } else {
      rows.push_back("partition");
    }
  }
  auto L = [](const std::string& key) { return KIVO::UtilMethod::GetLocalizedText(key); };
  // Each change of category brings a partition and then a header. The second bluetooth and arduino
  // questions follow directly, and the numbers run from 0 to 4 without starting again.
  EXPECT_EQ(rows, (std::vector<std::string>{"partition", L("category_QnA_basic"), "Q0", "partition",
                                            L("category_QnA_bluetooth"), "Q1", "Q2", "partition",
                                            L("category_QnA_arduino"), "Q3", "Q4"}));
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[4]->text_question->text, L("title_popup_Q4"));
  EXPECT_EQ(items[4]->text_answer->text, L("message_popup_A4"));
  // Guards against a missing translation, since the comparisons above would also hold if both
  // sides were empty.
  EXPECT_FALSE(items[4]->text_question->text.empty());

  QnAItem* item = items[1];
  const engine::Quaternion start = item->foldToggleImageObject->transform()->localRotation();
  // The item starts in FOLD without setting the answer's visibility itself, so this checks that
  // the template ships with the answer hidden.
  EXPECT_FALSE(item->answerObject->activeSelf());
  item->button_foldToggle->onClick.Invoke();
  EXPECT_EQ(item->CURRENT_FOLD_STATE, QnAItem::FOLD_STATE::UNFOLD);
  EXPECT_TRUE(item->answerObject->activeSelf());
  item->button_foldToggle->onClick.Invoke();
  EXPECT_EQ(item->CURRENT_FOLD_STATE, QnAItem::FOLD_STATE::FOLD);
  EXPECT_FALSE(item->answerObject->activeSelf());
  const engine::Quaternion end = item->foldToggleImageObject->transform()->localRotation();
  // Compares rotations through the absolute dot product, because q and -q describe the same one.
  // Two half turns about X multiply to -1, so end is about -start: the dot product is near -1 and
  // its absolute value near 1, while comparing the components directly would fail.
  EXPECT_NEAR(std::abs(start.x * end.x + start.y * end.y + start.z * end.z + start.w * end.w), 1.0, 1e-4);
  // The page was created outside the manager's opening calls, so the test removes it itself.
  engine::Object::Destroy(object);
}

}  // namespace
}  // namespace Curriculum::testing
