// The unit player from its shipped template on fixture units whose pages are probe sub-pages: loading,
// navigation, the menu window and its marks, resume, the two status documents, the page flags and the
// leave alerts (a probe alert records its arguments; the test runs its actions).
#include <gtest/gtest.h>

#include <fstream>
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
#include "curriculum/guide/GuidePages.h"
#include "curriculum/guide/UnitFAQ.h"
#include "curriculum/catalogue/testing/CatalogueFixture.h"
#include "curriculum/player/unit/CurriculumUnitMain.h"
#include "app/ui/palette/KIVOColor.h"
#include "app/util/UtilMethod.h"
#include "platform/core/objects/GameObject.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/ui/driver/UiDriver.h"

namespace Curriculum::testing {

// A sub-page that counts its contract calls and keeps its completion callback; as the note page it
// answers the note check with noteDone.
class SubPage_ProbeTemplate : public KIVO::Frame {
 public:
  void Initialize() override {}
};

// Implementing NoteCompletion lets NoteCompletedOf find this probe in its loop over controllers,
// since a probe object carries no Controller_LearningNoteTemplate.
class Controller_ProbeTemplate : public KIVO::Controller, public NoteCompletion {
 public:
  // Tests compare these counts with values read just before an action, because opening the unit
  // and moving between pages may already have raised them.
  int opens = 0, refreshes = 0, closes = 0;
  bool noteDone = false;
  engine::Box::BoolAction complete;
  void Initialize() override {}
  void OnOpen(const engine::Args& objects) override {
    ++opens;
    // Argument 1 is the player's completion callback for this page. Keeping it lets a test report
    // a page as done at a moment of its choosing, even after the page was left.
    complete = CallbackArgOf(*this, objects, 1);
  }
  void OnClose() override { ++closes; }
  void OnRefresh() override { ++refreshes; }
  bool CheckRavurNoteIsCompleted() const override { return noteDone; }
};

KIVO_COMPONENT(SubPage_ProbeTemplate);
KIVO_COMPONENT(Controller_ProbeTemplate);

namespace {

using KIVO::FRAME_KEY;
using KIVO::KIVOColor;
using KIVO::testing::OpenedProbe;
using KIVO::testing::ProbeArgs;

// Builds one page record with the fields its kind carries. A kind without a branch, such as
// "learning_note" or the deliberately unknown "no_such_page", gets only its template_key.
json Page(const std::string& key) {
  if (key == "indicator")
    return {{"template_key", key}, {"title", "section_meet_the_led"}, {"content", "c"}, {"menu_icon", "icon_book"}};
  if (key == "block_coding")
    return {{"template_key", key}, {"toolbox", "t"}, {"circuit_path", "p"}, {"project_key", "k"}};
  if (key == "unit_title") return {{"template_key", key}, {"path", "p"}, {"title", "t"}, {"source", "s"}};
  if (key == "quiz")
    return {{"template_key", key}, {"questions", {"q"}}, {"answers", {1}}, {"explains", {"e"}}};
  return {{"template_key", key}};
}

json ProbeTemplate(const std::string& name) {
  return {{"name", name},
          {"layer", 5},
          {"components",
           {{{"type", "RectTransform"}},
            {{"type", "SubPage_ProbeTemplate"}, {"fields", {{"isReuse", false}}}},
            {{"type", "Controller_ProbeTemplate"}}}}};
}

// Fixture for the tests below: StartWith writes the units and brings the app to the unit list,
// Open and Exit lead into the player and out again, and View, Player, Model and Sub reach its live
// objects. The player is built anew at each opening, so fetch those pointers again after an Exit.
class UnitPlayer : public CatalogueWorld {
 protected:
  void SetUp() override {
    CatalogueWorld::SetUp();
    // The page left is stored in Prefs, so the tests work on an in-memory store.
    engine::Prefs::UseInMemory();
  }
  // Units by key, each a list of page kinds; the kinds' templates are probes.
  void StartWith(const std::map<std::string, std::vector<std::string>>& units) {
    // The shipped catalogue is the base, so the player's own template is the real one; probes and
    // units are appended to it.
    json catalogue = json::parse(std::ifstream(assets.dir() / "assets" / "catalogue.json"));
    // Only these five sub-pages become probes. A test that uses a further page kind must add its
    // template name here, or Sub will find no Controller_ProbeTemplate on that page.
    for (const char* name : {"SubPage_UnitTitleTemplate", "SubPage_IndicatorTemplate", "SubPage_BlockCodingTemplate",
                             "SubPage_LearningNoteTemplate", "SubPage_QuizTemplate"}) {
      const std::string file = std::string("probe/") + name + ".json";
      assets.Write(file, ProbeTemplate(name).dump());
      catalogue["assets"].push_back(
          {{"address", std::string("Assets/Prefabs/Frames/") + name}, {"type", "Template"}, {"file", file}});
    }
    // Each unit becomes a JSON file with its records under "CurriculumTemplateData", listed under
    // the unit data prefix plus its key. An empty list of kinds gives an empty array, which the
    // bad-unit test relies on.
    for (const auto& [key, kinds] : units) {
      json pages = json::array();
      for (const std::string& kind : kinds) pages.push_back(Page(kind));
      const std::string file = "JsonFiles/CurriculumUnits/" + key + ".json";
      assets.Write(file, json({{"CurriculumTemplateData", pages}}).dump());
      catalogue["assets"].push_back(
          {{"address", std::string(Catalogue::UNIT_DATA_PREFIX) + key}, {"type", "TextAsset"}, {"file", file}});
    }
    // Later entries of one address win over the shipped ones.
    json& entries = catalogue["assets"];
    // An entry is kept only if no later entry has the same address. With addresses A, B, A the
    // first A is dropped, and B and the second A stay in that order.
    json kept = json::array();
    for (size_t i = 0; i < entries.size(); ++i) {
      bool later = false;
      for (size_t j = i + 1; j < entries.size(); ++j) later |= entries[j]["address"] == entries[i]["address"];
      if (!later) kept.push_back(entries[i]);
    }
    catalogue["assets"] = kept;
    assets.Write("catalogue.json", catalogue.dump());
    // The unit list, the alert and the guide are probes too, so that tests can read the arguments
    // they were opened with.
    templates->Add(FRAME_KEY::PAGE_CURRICULUM, {.name = "UnitList"});
    templates->Add(FRAME_KEY::POPUP_CURRICULUM_ALERT, {.name = "Alert"});
    templates->Add(FRAME_KEY::PAGE_GUIDE_MAIN, {.name = "Guide"});
    Start();
    SignIn();
    // The unit list has to lie beneath the player: its return to the top is how Exit recognises
    // that the unit has closed.
    Manager().OpenPageAsync(FRAME_KEY::PAGE_CURRICULUM, {}).Forget();
    ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_CURRICULUM) != nullptr; }));
  }
  // Opens the unit as the lists do and runs frames until it shows a page (or the loading ended).
  void Open(const std::string& unit, const std::string& curriculum = "alpha") {
    // Reset at each opening, so the counter covers only the current visit to the unit.
    completions = 0;
    engine::Box::Action onComplete = [this] { ++completions; };
    Manager().OpenPageWithLoadingAsync(KIVO::Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_CURRICULUM_UNIT_MAIN,
                                       engine::Args{unit, curriculum, onComplete}).Forget();
    // Shown is negative both for no active page and for several, so the wait goes on until exactly
    // one page is active. Its result is not checked, because a player that never appears is
    // reported below.
    Until([] { return Player() && Player()->currentIndex >= 0 && Shown() >= 0; }, 5);
    Seconds(1);
    // Turns each log line into a test failure, so that a unit that did not open shows the reason
    // in the test output. Tests that expect no page therefore open the unit themselves.
    if (!Player())
      for (const std::string& line : log.Texts()) ADD_FAILURE() << line;
  }
  // Null whenever the current page is not the player, so the tests also use it to see whether the
  // unit is closed. Player and Model pass that null on.
  static Page_CurriculumUnitMain* View() {
    KIVO::Frame* page = Manager().CurrentPage();
    return page && Manager().KeyOf(page) == FRAME_KEY::PAGE_CURRICULUM_UNIT_MAIN
               ? dynamic_cast<Page_CurriculumUnitMain*>(page)
               : nullptr;
  }
  static Controller_CurriculumUnitMain* Player() {
    return View() ? View()->gameObject()->GetComponent<Controller_CurriculumUnitMain>() : nullptr;
  }
  static Model_CurriculumUnitMain* Model() {
    return View() ? View()->gameObject()->GetComponent<Model_CurriculumUnitMain>() : nullptr;
  }
  // Checks neither the player nor the index: call it only while the unit is open and with an index
  // below its page count.
  static Controller_ProbeTemplate* Sub(int i) {
    return Player()->unitTemplates[static_cast<size_t>(i)]->gameObject()->GetComponent<Controller_ProbeTemplate>();
  }
  // The index of the one active sub-page, -1 for none, -2 for several.
  static int Shown() {
    // A missing player or container also gives -1.
    engine::Transform* container = View() ? View()->templateContainer.Get() : nullptr;
    if (!container) return -1;
    int shown = -1;
    // The first active child sets the result to its index, a further one to -2. With children 1
    // and 3 active it goes from -1 to 1 and then to -2, where it stays.
    for (int i = 0; i < container->childCount(); ++i)
      if (container->GetChild(i)->gameObject()->activeSelf()) shown = shown == -1 ? i : -2;
    return shown;
  }
  static bool Active(const engine::Ref<DesignSystem::CustomButton>& button) {
    return button && button->gameObject()->activeSelf();
  }
  // Clicks through the UI driver, so a test using it also proves that the button is wired to its
  // handler. A failed ASSERT leaves only this helper; the calling test goes on with its next line.
  static void Tap(const std::string& path) {
    const engine::ui::Result tap = engine::ui::Click(path);
    ASSERT_TRUE(tap.ok) << path << ": " << tap.message;
    Seconds(0.1);
  }
  // Calls the handler directly, several times in a row, and runs frames only after the last step.
  void Next(int times = 1) {
    for (int i = 0; i < times; ++i) Player()->OnClickNext();
    Seconds(0.1);
  }
  // Leaves through the exit button and confirms with the alert's "text_exit" (its OK), frames until closed.
  void Exit() {
    // In this alert the OK action leaves the unit whether or not a note was handed in. The finish
    // alert would not do: without a note its OK action stays in the unit.
    Player()->CurriculumAlertPopupOnFinish();
    ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::POPUP_CURRICULUM_ALERT) != nullptr; }));
    RunAlert(2);
    ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_CURRICULUM) != nullptr; }));
  }
  // The index counts the alert's arguments: 0 is the submitted flag, 1 the message, 2 the OK
  // action, 3 the cancel action, 4 and 5 their labels. Only 2 and 3 can be run.
  static void RunAlert(int index) {
    const engine::Args* args = ProbeArgs(FRAME_KEY::POPUP_CURRICULUM_ALERT);
    ASSERT_NE(args, nullptr);
    auto action = args->Get<engine::Box::Action>(index);
    ASSERT_TRUE(action && *action);
    (*action)();
    Seconds(0.5);
  }
  // A missing document and a failed read both give an empty map, so injected read failures have to
  // be cleared before calling this.
  static cloud::ValueMap Stored(const char* collection) {
    auto get = cloud::DocumentDatabase::DefaultInstance()->Collection(collection).Document("42").GetSnapshotAsync();
    EXPECT_TRUE(Until([&] { return get.IsCompleted(); }));
    return get.IsFaulted() || !get.Result().Exists() ? cloud::ValueMap{} : get.Result().ToDictionary();
  }
  void Store(const char* collection, const cloud::ValueMap& fields) {
    auto set = cloud::DocumentDatabase::DefaultInstance()->Collection(collection).Document("42").SetAsync(fields);
    ASSERT_TRUE(Until([&] { return set.IsCompleted(); }));
  }
  // Converts by way of JSON; a value that is not an array of booleans makes the conversion throw,
  // which fails the test.
  static std::vector<bool> Flags(const cloud::Value& value) {
    return cloud::ToJson(value).get<std::vector<bool>>();
  }
  int completions = 0;
};

// Five pages with a single indicator at index 1, for tests that need several pages but no
// particular kinds.
const std::vector<std::string> FIVE = {"unit_title", "indicator", "unit_title", "unit_title", "unit_title"};

// ---- loading and navigation ----

TEST_F(UnitPlayer, NavigationButtonsPageNumbersAndTitlesFollowThePage) {
  // The three lengths cover the edges: a single page is first and last at once, so both arrows are
  // hidden and the submit button shows; with two pages the last follows the first directly; five
  // add pages in the middle.
  StartWith({{"one", {"unit_title"}}, {"two", {"unit_title", "quiz"}}, {"five", FIVE}});
  // c is the page index counted from 0; the number on screen is c + 1.
  struct Case {
    int c;
    bool previous, next, finish;
  };
  Open("one");
  ASSERT_NE(Player(), nullptr);
  EXPECT_EQ(Shown(), 0);
  EXPECT_FALSE(Active(View()->button_preview));
  EXPECT_FALSE(Active(View()->button_next));
  EXPECT_TRUE(Active(View()->button_submit));
  EXPECT_EQ(View()->text_currentPageNumber->text, "1");
  EXPECT_EQ(View()->text_totalPageNumber->text, "1");
  Exit();

  Open("two");
  EXPECT_EQ(View()->text_title->text, "");  // "unit_title" has no title
  Next();
  // The quiz record has no title of its own, so the header shows the localized text of
  // "template_quiz".
  EXPECT_EQ(View()->text_title->text, KIVO::UtilMethod::GetLocalizedText("template_quiz"));
  // Rules out that the comparison above passed with two empty texts.
  EXPECT_FALSE(View()->text_title->text.empty());
  EXPECT_TRUE(Active(View()->button_preview));
  EXPECT_FALSE(Active(View()->button_next));
  EXPECT_TRUE(Active(View()->button_submit));
  Exit();

  Open("five");
  for (const Case& step : std::vector<Case>{{0, false, true, false}, {1, true, true, false}, {2, true, true, false},
                                            {3, true, true, false}, {4, true, false, true}}) {
    SCOPED_TRACE(step.c);
    EXPECT_EQ(Player()->currentIndex, step.c);
    EXPECT_EQ(Shown(), step.c);
    EXPECT_EQ(Active(View()->button_preview), step.previous);
    EXPECT_EQ(Active(View()->button_next), step.next);
    EXPECT_EQ(Active(View()->button_submit), step.finish);
    EXPECT_EQ(View()->text_currentPageNumber->text, std::to_string(step.c + 1));
    EXPECT_EQ(View()->text_totalPageNumber->text, "5");
    EXPECT_FALSE(Active(View()->button_guide));
    // At index 4 next is false, so the loop ends without a tap on the hidden button.
    if (step.next) Tap("NavigationArea/Button_Next");
  }
  Player()->OnClickPrevious();
  EXPECT_EQ(Shown(), 3);
  // Every page was opened once at load; the one left was closed.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Sub(i)->opens, 1);
  // Only that leaving page 4 closed it matters here, not how often it was closed, hence no exact
  // count.
  EXPECT_GE(Sub(4)->closes, 1);
}

// Opening the menu over the coding page closes that page, and closing the menu refreshes it. The
// test follows this through the toggle, the background and the guide.
TEST_F(UnitPlayer, GuideOnlyOnBlockCodingPagesAndTheMenuClosesAndRefreshesThem) {
  StartWith({{"code", {"unit_title", "block_coding", "unit_title"}}});
  Open("code");
  EXPECT_FALSE(Active(View()->button_guide));
  Next();
  EXPECT_TRUE(Active(View()->button_guide));
  Controller_ProbeTemplate* coding = Sub(1);
  // Moving onto the page may already have raised both counts, so they serve as the base for the
  // differences below.
  const int closes = coding->closes, refreshes = coding->refreshes;

  Tap("NavigationArea/Toggle_Navigation/Image_Circle");
  // 0.35 is slightly longer than ANIM_LENGTH, 0.3, so the slide has ended and the window stands
  // exactly at 0, or at -648 after closing.
  Seconds(0.35);
  EXPECT_FLOAT_EQ(View()->window_navigation->anchoredPosition.x, 0);
  EXPECT_TRUE(View()->backgroundObject->activeSelf());
  EXPECT_EQ(coding->closes, closes + 1);
  EXPECT_EQ(coding->refreshes, refreshes);

  Tap("NavigationArea/Toggle_Navigation/Image_Circle");
  Seconds(0.35);
  EXPECT_FLOAT_EQ(View()->window_navigation->anchoredPosition.x, Page_CurriculumUnitMain::ANIM_START_POS);
  EXPECT_FALSE(View()->backgroundObject->activeSelf());
  EXPECT_EQ(coding->refreshes, refreshes + 1);

  // The background closes the menu and refreshes the page once.
  Tap("NavigationArea/Toggle_Navigation/Image_Circle");
  Seconds(0.35);
  Tap("SubPageArea/Image_Background");
  Seconds(0.35);
  // The toggle must follow the background click. If it stayed on, the next tap would switch it off
  // and the menu would not open.
  EXPECT_FALSE(View()->toggle_navigation->isOn());
  EXPECT_FLOAT_EQ(View()->window_navigation->anchoredPosition.x, Page_CurriculumUnitMain::ANIM_START_POS);
  // Exactly two more than at the start: one from the toggle before and one from the background.
  // Switching the toggle off from code must not refresh the page again.
  EXPECT_EQ(coding->refreshes, refreshes + 2);

  // Guide: the page is closed and the guide gets [unit key, curriculum key] on the popup stack.
  const int beforeGuide = coding->closes;
  Tap("NavigationArea/Toggle_Navigation/Text_Title/Button_Guide");
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_GUIDE_MAIN) != nullptr; }));
  // Although its key begins with PAGE, the guide lies above the player instead of replacing it, so
  // the coding pointer is still valid after the guide closes.
  EXPECT_EQ(TopPopupKey(), "PAGE_GUIDE_MAIN");
  EXPECT_EQ(coding->closes, beforeGuide + 1);
  const engine::Args* args = ProbeArgs(FRAME_KEY::PAGE_GUIDE_MAIN);
  EXPECT_EQ(args->Get<std::string>(0), "code");
  EXPECT_EQ(args->Get<std::string>(1), "alpha");
  // Its close with refresh refreshes the page shown.
  const int beforeBack = coding->refreshes;
  Manager().CloseFrame(true);
  Seconds(0.2);
  EXPECT_EQ(coding->refreshes, beforeBack + 1);
}

// Three ways for loading to fail: a unit without pages, a page kind the factory does not know, and
// a key that the catalogue does not list. Each must leave the learner on the unit list with no
// popup open.
TEST_F(UnitPlayer, ABadUnitEndsTheLoadingWithoutAPage) {
  StartWith({{"empty", {}}, {"strange", {"unit_title", "no_such_page"}}});
  for (const char* unit : {"empty", "strange", "missing_file"}) {
    SCOPED_TRACE(unit);
    Manager().OpenPageWithLoadingAsync(KIVO::Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_CURRICULUM_UNIT_MAIN,
                                       engine::Args{std::string(unit), std::string("alpha"), nullptr}).Forget();
    // No event marks a page that does not appear, so a fixed time runs before the checks.
    Seconds(3);
    EXPECT_EQ(View(), nullptr);
    EXPECT_NE(OpenedProbe(FRAME_KEY::PAGE_CURRICULUM), nullptr);
    EXPECT_TRUE(PopupKeys().empty());
  }
}

// ---- resume and the status documents ----

TEST_F(UnitPlayer, TheUnitResumesWhereItWasLeftPerCurriculum) {
  // Two stores are at work. Prefs keeps the page left per curriculum and unit, here "alpha_five",
  // while "unitProgressStatus" keeps the furthest page under the unit key alone.
  StartWith({{"five", FIVE}});
  Open("five");
  Next(2);
  Exit();
  // -9 comes back when nothing was saved, and no page index can equal it.
  EXPECT_EQ(engine::Prefs::GetInt("alpha_five", -9), 2);
  cloud::ValueMap progress = Stored("unitProgressStatus");
  ASSERT_TRUE(progress.count("five"));
  // An unfinished unit stores an integer and a completed one a boolean, so the type of the value
  // tells them apart.
  EXPECT_EQ(progress["five"].type(), cloud::Value::Type::INT64);
  EXPECT_EQ(cloud::ToJson(progress["five"]), 2);

  Open("five");
  EXPECT_EQ(Shown(), 2);
  EXPECT_EQ(View()->text_currentPageNumber->text, "3");
  EXPECT_EQ(Model()->maxIndex, 2);
  // Leaving from page 1 saves 1 in Prefs, while the progress stays at 2 because SetMaxIndex only
  // ever raises the value.
  Player()->OnClickPrevious();
  Exit();
  EXPECT_EQ(cloud::ToJson(Stored("unitProgressStatus")["five"]), 2);  // the furthest page stays

  // Nothing is saved under "beta_five" yet, so the same unit starts at page 0 in this curriculum.
  Open("five", "beta");
  EXPECT_EQ(Shown(), 0);
  Exit();

  // Resuming shows a page without raising the furthest page.
  Store("unitProgressStatus", {{"five", cloud::Value(int64_t{1})}});
  engine::Prefs::SetInt("alpha_five", 3);
  Open("five");
  EXPECT_EQ(Shown(), 3);
  EXPECT_EQ(Model()->maxIndex, 1);
  Exit();
  EXPECT_EQ(cloud::ToJson(Stored("unitProgressStatus")["five"]), 1);

  // Both values lie outside this unit's indexes 0 to 4, one above and one below, and both must
  // fall back to page 0.
  for (int stored : {7, -1}) {
    engine::Prefs::SetInt("alpha_five", stored);
    Open("five");
    EXPECT_EQ(Shown(), 0) << stored;
    Exit();
  }
}

// Four steps from page 0 reach page 4, the last one, which completes the unit. Both documents hold
// one field per unit, so the player's writes have to merge: the fields stored for "other"
// beforehand must come out unchanged.
TEST_F(UnitPlayer, ClosingOnTheLastPageCompletesTheUnitAndKeepsOtherUnits) {
  StartWith({{"five", FIVE}});
  Store("unitProgressStatus", {{"other", cloud::Value(int64_t{3})}});
  Store("unitCompleteStatus", {{"other", Pages({true, false})}});
  Open("five");
  Next(4);
  bool ranBeforeClose = false;
  // Replaces the action Open passed in, to record as well whether the player is still the current
  // page when the action runs.
  Player()->SetUnitComplete = [&] {
    ranBeforeClose = View() != nullptr;
    ++completions;
  };
  Exit();
  EXPECT_TRUE(ranBeforeClose);
  EXPECT_EQ(completions, 1);
  cloud::ValueMap progress = Stored("unitProgressStatus");
  EXPECT_EQ(progress["five"].type(), cloud::Value::Type::BOOL);
  EXPECT_EQ(cloud::ToJson(progress["other"]), 3);
  cloud::ValueMap flags = Stored("unitCompleteStatus");
  EXPECT_EQ(Flags(flags["five"]).size(), 5u);
  EXPECT_EQ(Flags(flags["other"]), (std::vector<bool>{true, false}));

  // Once completed, every later close writes true again and runs the action.
  Open("five");
  // Leaves from page 1 and not from the last page, so the true stored by the first visit is what
  // keeps the unit completed.
  Player()->OnClickMenu(1);
  Exit();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Stored("unitProgressStatus")["five"].type(), cloud::Value::Type::BOOL);
}

// A failed write must not hold the learner in the unit, which is why the save runs its callback on
// failure too. The injection hits only writes to the flag collection.
TEST_F(UnitPlayer, AFailingCompletionWriteIsLoggedAndThePageCloses) {
  StartWith({{"five", FIVE}});
  Open("five");
  cloud::Cloud::InjectFailure(cloud::CloudOperation::DOCUMENT_SET, "unitCompleteStatus/*",
                              cloud::CloudError(cloud::CloudErrorCode::UNAVAILABLE, "down"));
  Exit();
  EXPECT_GE(LinesWith("Cannot save complete status"), 1);
  EXPECT_EQ(View(), nullptr);
}

// Both reads fail, so the player starts with five false flags and without the stored progress. If
// the close wrote those defaults, the completion and the five true flags would be lost; the
// documents must come out as they went in.
TEST_F(UnitPlayer, AfterFailedReadsACloseLosesNothingStored) {
  StartWith({{"five", FIVE}});
  Store("unitProgressStatus", {{"five", cloud::Value(true)}});
  Store("unitCompleteStatus", {{"five", Pages({true, true, true, true, true})}});
  cloud::Cloud::InjectFailure(cloud::CloudOperation::DOCUMENT_GET, "*",
                              cloud::CloudError(cloud::CloudErrorCode::UNAVAILABLE, "down"));
  Open("five");
  ASSERT_NE(Player(), nullptr);
  EXPECT_EQ(Model()->TemplateProgressDatas, std::vector<bool>(5, false));
  EXPECT_GE(LinesWith("Cannot load completed status"), 1);
  EXPECT_GE(LinesWith("Cannot load progress status"), 1);
  Exit();
  // The injected failure covers every document read, so Stored would otherwise return an empty map
  // below.
  cloud::Cloud::ClearInjections();
  EXPECT_EQ(Stored("unitProgressStatus")["five"].type(), cloud::Value::Type::BOOL);
  EXPECT_EQ(Flags(Stored("unitCompleteStatus")["five"]), std::vector<bool>(5, true));
}

TEST_F(UnitPlayer, WithoutALearnerThePageStillCloses) {
  StartWith({{"five", FIVE}});
  // Has to follow StartWith, which signs a learner in. The page left is kept in Prefs and needs no
  // learner, so index 1 is still saved after one step.
  KIVO::UserManager::Instance()->SetCurrentUser(Data::User::User{});
  Open("five");
  Next();
  Exit();
  EXPECT_EQ(View(), nullptr);
  EXPECT_EQ(engine::Prefs::GetInt("alpha_five", -9), 1);
}

// ---- flags and check marks ----

TEST_F(UnitPlayer, StoredFlagsArePaddedCutOrMissing) {
  StartWith({{"five", FIVE}});
  struct Case {
    cloud::ValueMap document;
    std::vector<bool> flags;
  };
  // The result has one flag per page whatever is stored. Two flags are padded with three false,
  // seven are cut to the first five, and a missing field or one of the wrong type gives five
  // false. In the fourth case the junk belongs to another unit and must not spoil this one.
  const std::vector<Case> cases = {
      {{{"five", Pages({true, true})}}, {true, true, false, false, false}},
      {{{"five", Pages({true, false, true, false, true, true, true})}}, {true, false, true, false, true}},
      {{}, std::vector<bool>(5, false)},
      {{{"five", Pages({false, true})}, {"other", cloud::Value(std::string("junk"))}}, {false, true, false, false, false}},
      {{{"five", cloud::Value(std::string("junk"))}}, std::vector<bool>(5, false)},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    // Store replaces the whole document, so the empty case really starts without the flags of the
    // case before it.
    Store("unitCompleteStatus", cases[i].document);
    Open("five");
    ASSERT_NE(Model(), nullptr);
    EXPECT_EQ(Model()->TemplateProgressDatas, cases[i].flags);
    Player()->CurriculumAlertPopupOnFinish();
    ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::POPUP_CURRICULUM_ALERT) != nullptr; }));
    // The alert has to go first; CloseFrame would otherwise close it and leave the player open.
    Manager().CloseAllPopups();
    Manager().CloseFrame(false);  // leaves without writing
    Seconds(0.2);
  }
}

// Page 0 reports again after it was left: booked on the page shown, this would turn flag 1 true.
// Page 3 reports before it is reached: without the check for the page shown, flag 3 would turn
// true. Only page 1, reporting while shown, adds a flag.
TEST_F(UnitPlayer, ACallbackFlagsOnlyItsOwnPageWhileItIsShown) {
  StartWith({{"five", FIVE}});
  Open("five");
  Sub(0)->complete(true);
  Next();
  Sub(0)->complete(true);  // late: page 0 was left
  Sub(3)->complete(true);  // not shown
  EXPECT_EQ(Model()->TemplateProgressDatas, (std::vector<bool>{true, false, false, false, false}));
  Sub(1)->complete(true);
  EXPECT_EQ(Model()->TemplateProgressDatas, (std::vector<bool>{true, true, false, false, false}));
}

// The indicators at 0 and 3 are kept as index + 1, giving {1, 4}. The first section covers pages 1
// to 3, the second pages 4 and 5. A section's own indicator does not count for it but the next one
// does, so a false flag 0 changes nothing and a false flag 3 opens the first section.
TEST_F(UnitPlayer, ASectionsCheckMarkCoversThePagesAfterItsIndicatorThroughTheNext) {
  StartWith({{"six", {"indicator", "unit_title", "unit_title", "indicator", "unit_title", "unit_title"}}});
  const engine::Color done = KIVOColor::success(), open = KIVOColor::grey_400();
  struct Case {
    std::vector<bool> flags;
    engine::Color first, second;
  };
  const std::vector<Case> cases = {
      {{false, true, true, true, true, true}, done, done},
      {{true, true, true, false, true, true}, open, done},
      {{true, true, false, true, true, true}, open, done},
      {{true, true, true, true, true, false}, done, open},
      {{true, true, true, true, false, true}, done, open},
      {{false, false, false, false, false, false}, open, open},
  };
  Store("unitCompleteStatus", {{"six", Pages({false})}});
  Open("six");
  ASSERT_EQ(Player()->menuButtons.size(), 2u);
  EXPECT_EQ(Player()->indicatorTemplateIndex, (std::vector<int32_t>{1, 4}));
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    // Setting the flags in the model and recomputing the marks by hand lets all cases run on one
    // opening of the unit.
    Model()->TemplateProgressDatas = cases[i].flags;
    Player()->SetMenuButtonCompleteState();
    EXPECT_EQ(Player()->menuButtons[0]->image_Checkmark->color, cases[i].first);
    EXPECT_EQ(Player()->menuButtons[1]->image_Checkmark->color, cases[i].second);
  }
}

// With indicators at 1 and 3, page 0 belongs to no section, pages 1 and 2 to the first and pages 3
// to 5 to the second.
TEST_F(UnitPlayer, TheCurrentMenuEntryIsTheSectionOfThePageShown) {
  StartWith({{"six", {"unit_title", "indicator", "unit_title", "indicator", "unit_title", "unit_title"}}});
  Open("six");
  auto current = [] {
    std::vector<bool> marks;
    // The current entry is the one whose background object is off, hence the negation.
    for (const auto& button : Player()->menuButtons) marks.push_back(!button->image_Background->activeSelf());
    return marks;
  };
  EXPECT_EQ(current(), (std::vector<bool>{false, false}));  // before the first indicator
  Next(2);
  EXPECT_EQ(current(), (std::vector<bool>{true, false}));
  EXPECT_EQ(Player()->menuButtons[0]->text->color, KIVOColor::coral_pink_300());
  // The entries share one name; [1] picks the second, whose indicator is page 3.
  Tap("SubPageArea/Window_Navigation/Viewport/ButtonContainer/Button_CurriculumMenu(Clone)[1]");
  EXPECT_EQ(Shown(), 3);
  EXPECT_EQ(current(), (std::vector<bool>{false, true}));
  EXPECT_FALSE(View()->toggle_navigation->isOn());
  Player()->OnClickPrevious();
  EXPECT_EQ(current(), (std::vector<bool>{true, false}));
  Exit();
  Open("six");  // resumes on page 2
  EXPECT_EQ(current(), (std::vector<bool>{true, false}));
}

// ---- leaving ----

TEST_F(UnitPlayer, TheFourAlertsAndStay) {
  StartWith({{"note", {"unit_title", "learning_note"}}, {"plain", {"unit_title", "unit_title"}}});
  auto Localized = [](const char* key) { return KIVO::UtilMethod::GetLocalizedText(key); };
  struct Case {
    bool submitted, finish;
    const char *message, *ok, *cancel;
    bool okCloses;
  };
  // In three rows OK leaves the unit and cancel stays. Finishing without a note turns this round:
  // OK goes back to write the note and cancel leaves. okCloses records which it is, so closing
  // runs argument 2 in those three rows and argument 3 in the second.
  const std::vector<Case> cases = {
      {true, true, "unit_submission_message", "button_yes", "button_no", true},
      {false, true, "unit_submission_failed", "button_write_ravurNote", "text_exit", false},
      {true, false, "unit_submission_message", "text_exit", "button_continue", true},
      {false, false, "unit_exit_message", "text_exit", "button_continue", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message + std::string(c.finish ? " finish" : " exit"));
    Open("note");
    Next();
    // No "learningNote" document is stored in this test, so the page's own answer decides the
    // submitted flag.
    Sub(1)->noteDone = c.submitted;
    // The names read the other way round: the finish rows go through CurriculumAlertPopupOnSubmit
    // and the exit rows through CurriculumAlertPopupOnFinish.
    c.finish ? Player()->CurriculumAlertPopupOnSubmit() : Player()->CurriculumAlertPopupOnFinish();
    ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::POPUP_CURRICULUM_ALERT) != nullptr; }));
    const engine::Args args = *ProbeArgs(FRAME_KEY::POPUP_CURRICULUM_ALERT);
    EXPECT_EQ(args.Get<bool>(0), c.submitted);
    EXPECT_EQ(args.Get<std::string>(1), Localized(c.message));
    EXPECT_EQ(args.Get<std::string>(4), Localized(c.ok));
    EXPECT_EQ(args.Get<std::string>(5), Localized(c.cancel));
    // The guard must be released once the alert is open, or a learner who chose to stay could not
    // ask to leave again.
    EXPECT_FALSE(Player()->isFinishClicked);
    // Stay refreshes the page and closes only the alert.
    const int refreshes = Sub(1)->refreshes;
    RunAlert(c.okCloses ? 3 : 2);
    ASSERT_NE(View(), nullptr);
    EXPECT_TRUE(PopupKeys().empty());
    EXPECT_EQ(Sub(1)->refreshes, refreshes + 1);
    // The other action closes the unit.
    c.finish ? Player()->CurriculumAlertPopupOnSubmit() : Player()->CurriculumAlertPopupOnFinish();
    ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::POPUP_CURRICULUM_ALERT) != nullptr; }));
    RunAlert(c.okCloses ? 2 : 3);
    ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_CURRICULUM) != nullptr; }));
    // The exit saved page 1. The next row would resume there, on the last page, and its Next would
    // have no page to go to; without the key it starts at page 0.
    engine::Prefs::DeleteKey("alpha_note");
  }
  // A handed-in note writes the last flag true.
  EXPECT_EQ(Flags(Stored("unitCompleteStatus")["note"]).back(), true);

  // A unit without a note asks nothing and says the note is missing.
  Open("plain");
  Next();
  Player()->CurriculumAlertPopupOnSubmit();
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::POPUP_CURRICULUM_ALERT) != nullptr; }));
  EXPECT_EQ(ProbeArgs(FRAME_KEY::POPUP_CURRICULUM_ALERT)->Get<std::string>(1), Localized("unit_submission_failed"));
}

// The lookup is held back by 30 frames, so the second call arrives while the first check is still
// running. isFinishClicked is true during that time and keeps the second call from opening another
// alert.
TEST_F(UnitPlayer, FinishTwiceDuringTheCheckOpensOneAlertAndAFailingQueryStillOpensIt) {
  StartWith({{"note", {"unit_title", "learning_note"}}});
  Open("note");
  cloud::Cloud::InjectDelayFrames(cloud::CloudOperation::QUERY_GET, 30);
  Player()->CurriculumAlertPopupOnFinish();
  Player()->CurriculumAlertPopupOnFinish();
  EXPECT_TRUE(Player()->isFinishClicked);
  Seconds(1.5);
  EXPECT_EQ(PopupKeys(), (std::vector<std::string>{"POPUP_CURRICULUM_ALERT"}));
  // Closes only the alert on top; the player and its pages stay for the second half of the test.
  Manager().CloseFrame(false);
  Seconds(0.2);

  // With the lookup failing, a true submitted flag can come only from the page's own check, so
  // noteDone is set. The guard has to be released on this path too, or one failed query would
  // block leaving.
  cloud::Cloud::InjectFailure(cloud::CloudOperation::QUERY_GET, "*",
                              cloud::CloudError(cloud::CloudErrorCode::UNAVAILABLE, "down"));
  Sub(1)->noteDone = true;
  Player()->CurriculumAlertPopupOnFinish();
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::POPUP_CURRICULUM_ALERT) != nullptr; }));
  EXPECT_EQ(ProbeArgs(FRAME_KEY::POPUP_CURRICULUM_ALERT)->Get<bool>(0), true);  // the page's own check
  EXPECT_FALSE(Player()->isFinishClicked);
  EXPECT_GE(LinesWith("learning note could not be looked up"), 1);
}

// noteDone stays false here, so the submitted flag can come only from the stored document. Its
// three id fields name the signed-in learner, the default curriculum of Open and the unit key.
TEST_F(UnitPlayer, AHandedInNoteDocumentCountsAsSubmitted) {
  StartWith({{"note", {"unit_title", "learning_note"}}});
  auto add = cloud::DocumentDatabase::DefaultInstance()->Collection("learningNote").Document("n1").SetAsync(
      cloud::ValueMap{{"uid", cloud::Value(std::string("42"))},
                      {"curriculumId", cloud::Value(std::string("alpha"))},
                      {"curriculumUnitId", cloud::Value(std::string("note"))},
                      {"text", cloud::Value(std::string("I lit the LED"))},
                      {"imagePath", cloud::Value(std::string("gallery/a.png"))}});
  ASSERT_TRUE(Until([&] { return add.IsCompleted(); }));
  // There is no Next here: the note counts although its page is not the one shown.
  Open("note");
  Player()->CurriculumAlertPopupOnFinish();
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::POPUP_CURRICULUM_ALERT) != nullptr; }));
  EXPECT_EQ(ProbeArgs(FRAME_KEY::POPUP_CURRICULUM_ALERT)->Get<bool>(0), true);
  ASSERT_TRUE(Model()->studentSubmission);
  EXPECT_EQ(Model()->studentSubmission->text, "I lit the LED");
}

}  // namespace
}  // namespace Curriculum::testing
