// The curriculum popups from their shipped templates over a probe page: the tutorial container
// shows one child and closes with a refresh of the page below, the alert sets its icon and leaves
// closing to its actions, and the coach mark steps through its messages and its highlight.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/screens/testing/ScreenFixture.h"
#include "course/mission/BlockCodingMissionTutorial.h"
#include "curriculum/pages/blockcoding/BlockCodingTemplateTutorial.h"
#include "curriculum/pages/circuit/CircuitTutorials.h"
#include "curriculum/pages/quiz/QuizTemplateTutorial.h"
#include "curriculum/pages/simulation/SimulationTutorials.h"
#include "curriculum/player/popups/CurriculumPopups.h"
#include "curriculum/player/popups/StepTutorial.h"
#include "device/upload/popups/SelectSketchUploaderBoard.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/templates/Instantiate.h"
#include "platform/ui/widgets/Button.h"

namespace Curriculum {
namespace {

using KIVO::FRAME_KEY;
using KIVO::testing::Journal;
using TUTORIAL = KIVO::Enum::CURRICULUM_TEMPLATE_TUTORIAL;

// Puts a probe page under the popups, so that a refresh of the page below can be read from the
// journal.
class CurriculumPopups : public KIVO::testing::ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    // The name given here is the prefix of the journal line that Refreshed counts.
    templates->Add(FRAME_KEY::PAGE_LOBBY_START, {.name = "Unit"});
    Start();
    Manager().OpenPageAsync(FRAME_KEY::PAGE_LOBBY_START, {}).Forget();
    ASSERT_TRUE(Until([] { return KIVO::testing::OpenedProbe(FRAME_KEY::PAGE_LOBBY_START) != nullptr; }));
    // Drops what opening the page itself wrote, so a test counts only the entries it causes.
    Journal().clear();
  }
  template <class Popup>
  Popup* OpenPopup(FRAME_KEY key, engine::Args args) {
    // The open is not awaited. The next step waits, up to a limit, for a popup on the stack, and
    // the extra 0.1 lets the opening finish. On an already filled stack the wait ends at once, so
    // callers start with an empty one.
    Manager().OpenPopupAsync(key, std::move(args)).Forget();
    Until([] { return !Manager().PopupStack().empty(); }, 2);
    Seconds(0.1);
    std::vector<KIVO::Frame*> popups = Manager().PopupStack();
    // The top popup is the last element. An empty stack or a popup of another type gives null,
    // which the callers assert against.
    return popups.empty() ? nullptr : dynamic_cast<Popup*>(popups.back());
  }
  // Reads each child's own flag, not its visibility through its parents, so the result shows
  // exactly what the container switched.
  static std::vector<int> ActiveChildren(KIVO::Frame* popup) {
    std::vector<int> active;
    for (int i = 0; i < popup->transform()->childCount(); ++i)
      if (popup->transform()->GetChild(i)->gameObject()->activeSelf()) active.push_back(i);
    return active;
  }
  // Lists the indices of the contents that are on; an empty reference is left out instead of
  // counting as shown.
  static std::vector<int> ActiveContents(const StepTutorialPage* page) {
    std::vector<int> active;
    for (size_t i = 0; i < page->TutorialContents.size(); ++i)
      if (page->TutorialContents[i] && page->TutorialContents[i]->activeSelf()) active.push_back(static_cast<int>(i));
    return active;
  }
  // Demands exactly one entry, so a double refresh fails as well. Tests that close more than one
  // popup have to clear the journal in between.
  static bool Refreshed() { return std::count(Journal().begin(), Journal().end(), "Unit.OnRefresh") == 1; }
};

TEST_F(CurriculumPopups, TheQuizTutorialShowsOnlyItsChildAndItsNextClosesWithARefreshBelow) {
  auto* popup = OpenPopup<Popup_CurriculumUnitTutorial>(FRAME_KEY::POPUP_CURRICULUM_UNIT_TUTORIAL, {TUTORIAL::QUIZ});
  ASSERT_TRUE(popup);
  // Eight children stand against seven enumeration values: 0 to 6 can be selected, and child 7 is
  // tested separately as its own page.
  ASSERT_EQ(popup->transform()->childCount(), 8);
  EXPECT_EQ(ActiveChildren(popup), (std::vector<int>{6}));
  auto* quiz = popup->transform()->GetChild(6)->gameObject()->GetComponent<Controller_QuizTemplateTutorial>();
  ASSERT_TRUE(quiz);
  // OnComplete is a std::function, so the test is whether it holds a target, not what that target
  // does.
  EXPECT_TRUE(quiz->OnComplete) << "opened with an action";
  auto* page = popup->transform()->GetChild(6)->gameObject()->GetComponent<SubPage_QuizTemplateTutorial>();
  page->button_next->onClick.Invoke();
  // Checked before any time passes: OnCompleteTutorial hides the children within the click itself.
  // The stack is read only after the half second that the close is given.
  EXPECT_TRUE(ActiveChildren(popup).empty());
  Seconds(0.5);
  EXPECT_TRUE(Manager().PopupStack().empty());
  EXPECT_TRUE(Refreshed()) << ::testing::PrintToString(Journal());
  for (const std::string& line : log.Texts()) EXPECT_EQ(line.find("Not Found"), std::string::npos) << line;
}

TEST_F(CurriculumPopups, APlainIntSelectsTheMissionTutorial) {
  // The argument is the int 2, not the enumeration type, and has to select the same child as
  // BLOCK_CODING_MSSION.
  auto* popup = OpenPopup<Popup_CurriculumUnitTutorial>(FRAME_KEY::POPUP_CURRICULUM_UNIT_TUTORIAL, {2});
  ASSERT_TRUE(popup);
  EXPECT_EQ(ActiveChildren(popup), (std::vector<int>{2}));
  auto* mission = popup->transform()->GetChild(2)->gameObject()->GetComponent<LearningCourse::SubPage_BlockCodingMissionTutorial>();
  ASSERT_TRUE(mission);
  mission->button_next->onClick.Invoke();
  Seconds(0.5);
  EXPECT_TRUE(Manager().PopupStack().empty());
  EXPECT_TRUE(Refreshed());
}

TEST_F(CurriculumPopups, AValueOutsideTheTutorialsOrWithoutItsPageIsLoggedAndEndsAtOnce) {
  // 9 lies past the last child, 7 is a real child without a value of its own, and -1 lies below
  // the first value. All three must fail the range test, not the page test.
  for (engine::Box value : {engine::Box(9), engine::Box(7), engine::Box(-1)}) {
    // Both records are cleared for each value. Otherwise the log line of the first would satisfy
    // the check for the next, and Refreshed would count two entries.
    log.Clear();
    Journal().clear();
    // OpenPopup is not used here, because the popup closes itself while it opens and there may be
    // no frame to return.
    Manager().OpenPopupAsync(FRAME_KEY::POPUP_CURRICULUM_UNIT_TUTORIAL, {value}).Forget();
    Seconds(0.5);
    EXPECT_TRUE(Manager().PopupStack().empty());
    EXPECT_TRUE(log.Contains("is no tutorial value")) << ::testing::PrintToString(log.Texts());
    EXPECT_TRUE(Refreshed());
  }
  // A first child without a page.
  auto* popup = OpenPopup<Popup_CurriculumUnitTutorial>(FRAME_KEY::POPUP_CURRICULUM_UNIT_TUTORIAL, {TUTORIAL::CIRCUIT});
  ASSERT_TRUE(popup);
  // The bare object becomes child 0 and pushes the circuit page to 1. CIRCUIT is then a known
  // value whose child has no Frame, which reaches the other log message.
  engine::GameObject* empty = engine::GameObject::Create("Empty");
  empty->transform()->SetParent(popup->transform());
  empty->transform()->SetAsFirstSibling();
  // The popup opened normally first, so the records are cleared to leave only the effects of the
  // second OnOpen.
  log.Clear();
  Journal().clear();
  // Called directly on the open popup, so that the controller sees the changed list of children.
  popup->GetComponent<Controller_CurriculumUnitTutorial>()->OnOpen({TUTORIAL::CIRCUIT});
  // The added object has to be off too, though it has no page, since hiding goes by child and not
  // by component.
  EXPECT_TRUE(ActiveChildren(popup).empty());
  Seconds(0.5);
  EXPECT_TRUE(Manager().PopupStack().empty());
  EXPECT_TRUE(log.Contains("has no tutorial page")) << ::testing::PrintToString(log.Texts());
  EXPECT_TRUE(Refreshed());
}

// Every value of the enumeration has its page: each shows alone, opened with an action, and its last
// Next closes the popup with a refresh below. The block-coding tutorial steps through six contents.
TEST_F(CurriculumPopups, EveryTutorialValueShowsItsOwnPageUntilItsLastNext) {
  // Holds the value, the expected name of both child and page component, and the number of Next
  // presses up to completion.
  struct Case {
    TUTORIAL value;
    const char* page;
    int nexts;
  };
  const std::vector<Case> cases = {
      {TUTORIAL::CIRCUIT, "SubPage_CircuitTemplateTutorial", 1},
      {TUTORIAL::CIRCUIT_LIST, "SubPage_CircuitListTutorial", 1},
      {TUTORIAL::BLOCK_CODING_MSSION, "SubPage_BlockCodingMissionTutorial", 1},
      {TUTORIAL::BLOCK_CODING, "SubPage_BlockCodingTemplateTutorial", 6},
      {TUTORIAL::SELECT_SIMULATION, "SubPage_SelectSimulationTutorial", 1},
      {TUTORIAL::SIMULATION, "SubPage_SimulationTutorial", 1},
      {TUTORIAL::QUIZ, "SubPage_QuizTemplateTutorial", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    // Refreshed expects one entry, so each case needs its own empty journal.
    Journal().clear();
    auto* popup = OpenPopup<Popup_CurriculumUnitTutorial>(FRAME_KEY::POPUP_CURRICULUM_UNIT_TUTORIAL, {c.value});
    ASSERT_TRUE(popup);
    // The enumeration value is used directly as the child index. Reordering either the template's
    // children or the enumeration breaks this test.
    const int index = static_cast<int>(c.value);
    EXPECT_EQ(ActiveChildren(popup), (std::vector<int>{index}));
    engine::GameObject* child = popup->transform()->GetChild(index)->gameObject();
    EXPECT_EQ(child->name, c.page);
    auto* page = child->GetComponent<KIVO::Frame>();
    ASSERT_TRUE(page);
    // The object's name alone would not prove that the right page class is attached, so the
    // registered component name is compared as well.
    EXPECT_EQ(engine::ComponentRegistry::NameOf(*page), c.page);
    engine::Transform* nextButton = child->transform()->Find("Button_Next");
    ASSERT_TRUE(nextButton);
    auto* next = nextButton->gameObject()->GetComponent<DesignSystem::CustomButton>();
    ASSERT_TRUE(next);
    // The stack is checked before each press, so a page that completes too early fails at that
    // step. For BLOCK_CODING, the presses on contents 0 to 4 advance and the one on content 5
    // completes.
    for (int i = 0; i < c.nexts; ++i) {
      EXPECT_EQ(Manager().PopupStack().size(), 1u) << "Next " << i;
      next->onClick.Invoke();
    }
    // Gives the close time to finish, so the next case starts with an empty stack.
    Seconds(0.5);
    EXPECT_TRUE(Manager().PopupStack().empty());
    EXPECT_TRUE(Refreshed()) << ::testing::PrintToString(Journal());
  }
  for (const std::string& line : log.Texts()) EXPECT_EQ(line.find("Not Found"), std::string::npos) << line;
}

TEST_F(CurriculumPopups, TheBlockCodingTutorialShowsOneContentAtATimeFromTheFirstOnEachOpening) {
  // The first opening runs to the end. The second is left at step 2, which gives a page with a
  // half-way index to open again.
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    auto* popup = OpenPopup<Popup_CurriculumUnitTutorial>(FRAME_KEY::POPUP_CURRICULUM_UNIT_TUTORIAL, {TUTORIAL::BLOCK_CODING});
    ASSERT_TRUE(popup);
    auto* page = popup->transform()->GetChild(3)->gameObject()->GetComponent<SubPage_BlockCodingTemplateTutorial>();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->TutorialContents.size(), 6u);
    for (int step = 0; step < 6; ++step) {
      // Comparing the whole list catches both a wrong content and an old one left on. At step 0 of
      // the second opening it also shows that the finished first run left no index behind.
      EXPECT_EQ(ActiveContents(page), (std::vector<int>{step}));
      if (opening == 1 && step == 2) break;  // left half way: the popup is closed by hand
      page->button_next->onClick.Invoke();
    }
    if (opening == 1) {
      // The index goes from 2 back to 0 on the same page object, which a fresh popup could not
      // prove.
      page->OnOpen({engine::Box::Action([] {})});  // opened again on the same page
      EXPECT_EQ(ActiveContents(page), (std::vector<int>{0}));
      // The action just handed in does nothing, so pressing Next to the end would not close the
      // popup; the test has to close it.
      Manager().CloseFrame(false);
    }
    Seconds(0.5);
    EXPECT_TRUE(Manager().PopupStack().empty());
  }
}

// No value selects the guide: it is tried as its own page, made from the container's template.
TEST_F(CurriculumPopups, TheSimulationGuideStepsByEachContentsOwnButtonAndCompletesAfterTheSixth) {
  auto load = KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::Template>("Prefabs/Popups/Popup_CurriculumUnitTutorial");
  Until([&] { return load.IsCompleted(); });
  // The wait can end without a finished load, so completion, absence of a fault and a non-null
  // result are all required before Result is dereferenced.
  ASSERT_TRUE(load.IsCompleted() && !load.IsFaulted() && load.Result());
  engine::GameObject* copy = engine::Instantiate(*load.Result(), engine::GameObject::Find("MainCanvas")->transform());
  // Child 7 is fetched by index, because the container's range test would turn that number away.
  auto* page = copy->transform()->GetChild(7)->gameObject()->GetComponent<SubPage_SimulationAndGuideTutorial>();
  ASSERT_TRUE(page);
  // Takes the part of the container, which also initialises the page before opening it with a
  // completion action.
  Manager().InitializeFrame(page);
  int completions = 0;
  engine::Box::Action complete = [&completions] { ++completions; };
  page->OnOpen({complete});
  ASSERT_EQ(page->TutorialContents.size(), 6u);
  // The expected step order, by object name. The comparison is exact, so the names have to match
  // the template letter for letter.
  const std::vector<std::string> order = {"SelectInAppArduino", "SelectSimulation", "ClickUpload",
                                          "SensorMonitor",      "FisnishSimulation", "ProblemGuide"};
  for (size_t step = 0; step < order.size(); ++step) {
    EXPECT_EQ(ActiveContents(page), (std::vector<int>{static_cast<int>(step)}));
    EXPECT_EQ(page->TutorialContents[step]->name, order[step]);
    ASSERT_TRUE(page->buttons[step]) << SubPage_SimulationAndGuideTutorial::BUTTONS[step];
    // Checked before every press, so the single completion at the end can only come from the sixth
    // button.
    EXPECT_EQ(completions, 0);
    page->buttons[step]->onClick.Invoke();
  }
  EXPECT_EQ(completions, 1);
  // After the sixth press the index is 6, past contents 0 to 5, so no content matches it and all
  // are off.
  EXPECT_TRUE(ActiveContents(page).empty());
  for (const std::string& line : log.Texts()) EXPECT_EQ(line.find("Not Found"), std::string::npos) << line;
}

// The board selection's drop-down, on a fresh device, opens the container's board-select tutorial.
TEST_F(CurriculumPopups, TheBoardSelectionDropDownOpensTheSelectSimulationTutorial) {
  auto load = KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::Template>("Prefabs/Device/Popup_SelectSketchUploaderBoard");
  Until([&] { return load.IsCompleted(); });
  ASSERT_TRUE(load.IsCompleted() && !load.IsFaulted() && load.Result());
  engine::GameObject* copy = engine::Instantiate(*load.Result(), engine::GameObject::Find("MainCanvas")->transform());
  auto* board = copy->GetComponent<KIVO::Popup_SelectSketchUploaderBoard>();
  ASSERT_TRUE(board);
  // The board popup is set up by hand and not opened through the manager, so it does not count on
  // the popup stack.
  Manager().InitializeFrame(board);
  std::function<void(int)> chosen = [](int) {};
  std::function<void()> nothing = [] {};
  board->OnOpen({chosen, true, nothing, nothing});
  // Calls the controller's handler directly, so the test does not depend on how the button is
  // linked.
  copy->GetComponent<KIVO::Controller_SelectSketchUploaderBoard>()->OnClickArduinoBoard();
  Until([] { return !Manager().PopupStack().empty(); }, 2);
  Seconds(0.1);
  // One entry means the tutorial alone, since the board popup is not on the stack.
  ASSERT_EQ(Manager().PopupStack().size(), 1u);
  auto* popup = dynamic_cast<Popup_CurriculumUnitTutorial*>(Manager().PopupStack().back());
  ASSERT_TRUE(popup);
  // Child 4 is the page of SELECT_SIMULATION.
  EXPECT_EQ(ActiveChildren(popup), (std::vector<int>{4}));
  auto* page = popup->transform()->GetChild(4)->gameObject()->GetComponent<SubPage_SelectSimulationTutorial>();
  ASSERT_TRUE(page);
  page->button_next->onClick.Invoke();
  Seconds(0.5);
  EXPECT_TRUE(Manager().PopupStack().empty());
}

TEST_F(CurriculumPopups, TheAlertShowsTheIconOfTheNoteAndStaysOpenWhenItsActionsDoNotClose) {
  int ok = 0, cancel = 0;
  // The arguments are positional: flag, message, OK action, cancel action, OK label, cancel label.
  // The two labels differ, so swapping them would fail below.
  auto* alert = OpenPopup<Popup_CurriculumAlert>(
      FRAME_KEY::POPUP_CURRICULUM_ALERT,
      {true, "Leave the unit?", [&ok] { ++ok; }, [&cancel] { ++cancel; }, "Leave", "Stay"});
  ASSERT_TRUE(alert);
  // Needed before the comparison, because two null sprites would be equal and let it pass.
  ASSERT_TRUE(alert->submittedSprite);
  EXPECT_EQ(alert->image_Icon->sprite, alert->submittedSprite);
  EXPECT_EQ(alert->text_Description->text, "Leave the unit?");
  EXPECT_EQ(alert->text_OK->text, "Leave");
  EXPECT_EQ(alert->text_Cancle->text, "Stay");
  // Both buttons can be pressed in one opening only because neither action closes the popup. A
  // count of 1 each also shows that the callbacks are not crossed or doubled.
  alert->button_OK->onClick.Invoke();
  alert->button_Cancle->onClick.Invoke();
  Seconds(0.5);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(cancel, 1);
  EXPECT_EQ(Manager().PopupStack().size(), 1u) << "the actions decide whether it closes";
  // The alert has to be gone before the next OpenPopup, which would otherwise find a filled stack
  // at once and could return the old popup.
  Manager().CloseFrame(false);
  Seconds(0.5);

  // Here the OK action closes the popup itself and the cancel action is null, which covers the two
  // cases the first alert left out.
  auto* plain = OpenPopup<Popup_CurriculumAlert>(FRAME_KEY::POPUP_CURRICULUM_ALERT,
                                                 {false, "Leave?", [] { KIVO::UIManager::Instance()->CloseFrame(false); }, nullptr, "OK", "No"});
  ASSERT_TRUE(plain);
  ASSERT_TRUE(plain->unSubmittedSprite);
  EXPECT_EQ(plain->image_Icon->sprite, plain->unSubmittedSprite) << "the template's own icon";
  // If both sprites were the same, the icon checks would pass whichever one the controller chose.
  EXPECT_NE(plain->unSubmittedSprite, plain->submittedSprite);
  plain->button_Cancle->onClick.Invoke();  // no action: nothing
  Seconds(0.2);
  EXPECT_EQ(Manager().PopupStack().size(), 1u);
  plain->button_OK->onClick.Invoke();
  Seconds(0.5);
  EXPECT_TRUE(Manager().PopupStack().empty());
}

// The coach mark is instantiated from its template: no key opens it.
class CoachMark : public CurriculumPopups {
 protected:
  // Initialises and opens the guide by hand, so it is not on the manager's stack. CloseFrame calls
  // from it therefore act on whatever popup the test has opened there.
  Popup_CurriculumGuide* Open(engine::Args args) {
    auto load = KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::Template>("Prefabs/Popups/Popup_CurriculumGuide");
    Until([&] { return load.IsCompleted(); });
    EXPECT_TRUE(load.IsCompleted() && !load.IsFaulted() && load.Result());
    engine::GameObject* copy = engine::Instantiate(*load.Result(), engine::GameObject::Find("MainCanvas")->transform());
    auto* popup = copy->GetComponent<Popup_CurriculumGuide>();
    Manager().InitializeFrame(popup);
    popup->OnOpen(args);
    return popup;
  }
};

TEST_F(CoachMark, ThreeMessagesCloseOnTheThirdNext) {
  std::vector<std::string> messages{"one", "two", "three"};
  // The null target means no highlight is made, so this test covers the messages alone.
  Popup_CurriculumGuide* popup = Open({messages, nullptr, false});
  EXPECT_EQ(popup->text_Message->text, "one");
  popup->button_Next->onClick.Invoke();
  EXPECT_EQ(popup->text_Message->text, "two");
  popup->button_Next->onClick.Invoke();
  EXPECT_EQ(popup->text_Message->text, "three");
  // Index 2 is the last of three messages; two presses have raised it from 0.
  EXPECT_EQ(popup->GetComponent<Controller_CurriculumGuide>()->currentTextIndex, 2);
  // The close goes to the screen manager, which closes its top popup.
  Manager().OpenPopupAsync(FRAME_KEY::POPUP_CURRICULUM_ALERT, {false, "", nullptr, nullptr, "", ""}).Forget();
  Seconds(0.3);
  // The alert is there to be closed: its leaving the stack is how the test sees that the guide
  // called CloseFrame.
  ASSERT_EQ(Manager().PopupStack().size(), 1u);
  // At index 2 the sum 2 + 1 reaches the three messages, so this press closes instead of stepping.
  popup->button_Next->onClick.Invoke();
  Seconds(0.5);
  EXPECT_TRUE(Manager().PopupStack().empty());
}

TEST_F(CoachMark, TheHighlightCopiesTheTargetAndItsTouchPressesTheTargetOnce) {
  engine::GameObject* target = engine::GameObject::Create("Button_Target");
  target->transform()->SetParent(engine::GameObject::Find("MainCanvas")->transform());
  auto* rect = target->AddComponent<engine::RectTransform>();
  rect->anchorMin = rect->anchorMax = engine::Vector2{0.5f, 0.5f};
  rect->sizeDelta = engine::Vector2{240, 90};
  // Placed off centre on purpose: a copy left at the centre of its parent would fail the position
  // checks.
  rect->anchoredPosition = engine::Vector2{-300, 120};
  int presses = 0;
  // The listener counts presses of the target, so the test can tell a press passed on from a touch
  // that only closes.
  target->AddComponent<engine::Button>()->onClick.AddListener([&presses] { ++presses; });

  // Runs with and without passing the press on, using the same target, so the counter is reset in
  // each round.
  for (bool shouldGetEvent : {true, false}) {
    presses = 0;
    // Gives the manager a popup to close, as the guide itself is not on its stack.
    Manager().OpenPopupAsync(FRAME_KEY::POPUP_CURRICULUM_ALERT, {false, "", nullptr, nullptr, "", ""}).Forget();
    Seconds(0.3);
    // The target travels as a Ref, the form the controller's object argument is read from.
    Popup_CurriculumGuide* popup = Open({std::vector<std::string>{"tap it"}, engine::Ref<engine::GameObject>(target), shouldGetEvent});
    engine::GameObject* copy = popup->GetComponent<Controller_CurriculumGuide>()->highlight();
    ASSERT_TRUE(copy);
    // The copy sits under the background button, not beside the target, so it belongs to the
    // guide's own hierarchy.
    EXPECT_EQ(copy->transform()->parent(), popup->button_Background->transform());
    auto* copyRect = dynamic_cast<engine::RectTransform*>(copy->transform());
    ASSERT_TRUE(copyRect);
    EXPECT_EQ(copyRect->rect().width, 240);
    EXPECT_EQ(copyRect->rect().height, 90);
    // Compared with a tolerance, because the copy's position is worked out through a different
    // parent and may differ by rounding.
    EXPECT_NEAR(copy->transform()->position().x, target->transform()->position().x, 1e-3);
    EXPECT_NEAR(copy->transform()->position().y, target->transform()->position().y, 1e-3);
    // Presses the copy and not the target. If the target's listener were still active on the copy,
    // the count would be 2 in the first round and 1 in the second.
    copy->GetComponent<engine::Button>()->onClick.Invoke();
    Seconds(0.5);
    // The popup closes in both rounds; shouldGetEvent decides only whether the target is pressed
    // afterwards.
    EXPECT_TRUE(Manager().PopupStack().empty());
    EXPECT_EQ(presses, shouldGetEvent ? 1 : 0);
  }
}

}  // namespace
}  // namespace Curriculum
