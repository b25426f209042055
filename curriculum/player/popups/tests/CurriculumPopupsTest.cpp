// The curriculum popups from their shipped templates over a probe page: the tutorial container
// shows one child and closes with a refresh of the page below, the alert sets its icon and leaves
// closing to its actions, and the coach mark steps through its messages and its highlight.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/screens/Screens.h"
#include "app/screens/testing/ScreenFixture.h"
#include "course/mission/BlockCodingMissionTutorial.h"
#include "curriculum/pages/quiz/QuizTemplateTutorial.h"
#include "curriculum/player/popups/CurriculumPopups.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/templates/Instantiate.h"
#include "platform/ui/widgets/Button.h"

namespace Curriculum {
namespace {

using KIVO::FRAME_KEY;
using KIVO::testing::Journal;
using TUTORIAL = KIVO::Enum::CURRICULUM_TEMPLATE_TUTORIAL;

class CurriculumPopups : public KIVO::testing::ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    templates->Add(FRAME_KEY::PAGE_LOBBY_START, {.name = "Unit"});
    Start();
    Manager().OpenPageAsync(FRAME_KEY::PAGE_LOBBY_START, {}).Forget();
    ASSERT_TRUE(Until([] { return KIVO::testing::OpenedProbe(FRAME_KEY::PAGE_LOBBY_START) != nullptr; }));
    Journal().clear();
  }
  template <class Popup>
  Popup* OpenPopup(FRAME_KEY key, engine::Args args) {
    Manager().OpenPopupAsync(key, std::move(args)).Forget();
    Until([] { return !Manager().PopupStack().empty(); }, 2);
    Seconds(0.1);
    std::vector<KIVO::Frame*> popups = Manager().PopupStack();
    return popups.empty() ? nullptr : dynamic_cast<Popup*>(popups.back());
  }
  static std::vector<int> ActiveChildren(KIVO::Frame* popup) {
    std::vector<int> active;
    for (int i = 0; i < popup->transform()->childCount(); ++i)
      if (popup->transform()->GetChild(i)->gameObject()->activeSelf()) active.push_back(i);
    return active;
  }
  static bool Refreshed() { return std::count(Journal().begin(), Journal().end(), "Unit.OnRefresh") == 1; }
};

TEST_F(CurriculumPopups, TheQuizTutorialShowsOnlyItsChildAndItsNextClosesWithARefreshBelow) {
  auto* popup = OpenPopup<Popup_CurriculumUnitTutorial>(FRAME_KEY::POPUP_CURRICULUM_UNIT_TUTORIAL, {TUTORIAL::QUIZ});
  ASSERT_TRUE(popup);
  ASSERT_EQ(popup->transform()->childCount(), 8);
  EXPECT_EQ(ActiveChildren(popup), (std::vector<int>{6}));
  auto* quiz = popup->transform()->GetChild(6)->gameObject()->GetComponent<Controller_QuizTemplateTutorial>();
  ASSERT_TRUE(quiz);
  EXPECT_TRUE(quiz->OnComplete) << "opened with an action";
  auto* page = popup->transform()->GetChild(6)->gameObject()->GetComponent<SubPage_QuizTemplateTutorial>();
  page->button_next->onClick.Invoke();
  EXPECT_TRUE(ActiveChildren(popup).empty());
  Seconds(0.5);
  EXPECT_TRUE(Manager().PopupStack().empty());
  EXPECT_TRUE(Refreshed()) << ::testing::PrintToString(Journal());
  for (const std::string& line : log.Texts()) EXPECT_EQ(line.find("Not Found"), std::string::npos) << line;
}

TEST_F(CurriculumPopups, APlainIntSelectsTheMissionTutorial) {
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
  for (engine::Box value : {engine::Box(9), engine::Box(7), engine::Box(TUTORIAL::CIRCUIT)}) {
    log.Clear();
    Journal().clear();
    Manager().OpenPopupAsync(FRAME_KEY::POPUP_CURRICULUM_UNIT_TUTORIAL, {value}).Forget();
    Seconds(0.5);
    EXPECT_TRUE(Manager().PopupStack().empty());
    EXPECT_TRUE(log.Contains("The curriculum tutorial")) << ::testing::PrintToString(log.Texts());
    EXPECT_TRUE(Refreshed());
  }
}

TEST_F(CurriculumPopups, TheAlertShowsTheIconOfTheNoteAndStaysOpenWhenItsActionsDoNotClose) {
  int ok = 0, cancel = 0;
  auto* alert = OpenPopup<Popup_CurriculumAlert>(
      FRAME_KEY::POPUP_CURRICULUM_ALERT,
      {true, "Leave the unit?", [&ok] { ++ok; }, [&cancel] { ++cancel; }, "Leave", "Stay"});
  ASSERT_TRUE(alert);
  ASSERT_TRUE(alert->submittedSprite);
  EXPECT_EQ(alert->image_Icon->sprite, alert->submittedSprite);
  EXPECT_EQ(alert->text_Description->text, "Leave the unit?");
  EXPECT_EQ(alert->text_OK->text, "Leave");
  EXPECT_EQ(alert->text_Cancle->text, "Stay");
  alert->button_OK->onClick.Invoke();
  alert->button_Cancle->onClick.Invoke();
  Seconds(0.5);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(cancel, 1);
  EXPECT_EQ(Manager().PopupStack().size(), 1u) << "the actions decide whether it closes";
  Manager().CloseFrame(false);
  Seconds(0.5);

  auto* plain = OpenPopup<Popup_CurriculumAlert>(FRAME_KEY::POPUP_CURRICULUM_ALERT,
                                                 {false, "Leave?", [] { KIVO::UIManager::Instance()->CloseFrame(false); }, nullptr, "OK", "No"});
  ASSERT_TRUE(plain);
  ASSERT_TRUE(plain->unSubmittedSprite);
  EXPECT_EQ(plain->image_Icon->sprite, plain->unSubmittedSprite) << "the template's own icon";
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
  Popup_CurriculumGuide* popup = Open({messages, nullptr, false});
  EXPECT_EQ(popup->text_Message->text, "one");
  popup->button_Next->onClick.Invoke();
  EXPECT_EQ(popup->text_Message->text, "two");
  popup->button_Next->onClick.Invoke();
  EXPECT_EQ(popup->text_Message->text, "three");
  EXPECT_EQ(popup->GetComponent<Controller_CurriculumGuide>()->currentTextIndex, 2);
  // The close goes to the screen manager, which closes its top popup.
  Manager().OpenPopupAsync(FRAME_KEY::POPUP_CURRICULUM_ALERT, {false, "", nullptr, nullptr, "", ""}).Forget();
  Seconds(0.3);
  ASSERT_EQ(Manager().PopupStack().size(), 1u);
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
  rect->anchoredPosition = engine::Vector2{-300, 120};
  int presses = 0;
  target->AddComponent<engine::Button>()->onClick.AddListener([&presses] { ++presses; });

  for (bool shouldGetEvent : {true, false}) {
    presses = 0;
    Manager().OpenPopupAsync(FRAME_KEY::POPUP_CURRICULUM_ALERT, {false, "", nullptr, nullptr, "", ""}).Forget();
    Seconds(0.3);
    Popup_CurriculumGuide* popup = Open({std::vector<std::string>{"tap it"}, engine::Ref<engine::GameObject>(target), shouldGetEvent});
    engine::GameObject* copy = popup->GetComponent<Controller_CurriculumGuide>()->highlight();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->transform()->parent(), popup->button_Background->transform());
    auto* copyRect = dynamic_cast<engine::RectTransform*>(copy->transform());
    ASSERT_TRUE(copyRect);
    EXPECT_EQ(copyRect->rect().width, 240);
    EXPECT_EQ(copyRect->rect().height, 90);
    EXPECT_NEAR(copy->transform()->position().x, target->transform()->position().x, 1e-3);
    EXPECT_NEAR(copy->transform()->position().y, target->transform()->position().y, 1e-3);
    copy->GetComponent<engine::Button>()->onClick.Invoke();
    Seconds(0.5);
    EXPECT_TRUE(Manager().PopupStack().empty());
    EXPECT_EQ(presses, shouldGetEvent ? 1 : 0);
  }
}

}  // namespace
}  // namespace Curriculum
