// The learning hub with probe sub-pages in its two areas, and the lobby's side menu.
#include <gtest/gtest.h>

#include "app/framework/UIManager.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/screens/testing/ScreenFixture.h"
#include "platform/core/loop/Loop.h"
#include "platform/tween/Tween.h"

namespace KIVO::testing {
namespace {

using Lines = std::vector<std::string>;
constexpr const char* LEARNING_TEMPLATE = "Prefabs/Pages/Page_LearningMain";

// Puts probe sub-pages into the hub's template and opens the hub above a probe lobby. The probes
// write their calls to the journal as "Name.Method", and the tests compare those entries in order.
class Learning : public ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    templates->Add(FRAME_KEY::POPUP_NOTICE, {.name = "Notice"});
    templates->Add(FRAME_KEY::PAGE_MY_PAGE, {.name = "MyPage"});
    templates->Add(FRAME_KEY::PAGE_LOBBY_START, {.name = "Lobby"});
  }
  // Sub-pages go into the template before the hub opens, because its Initialize links them. The
  // lobby is opened first, which gives the back button a page to return to.
  Page_LearningMain* OpenLearning(bool withSubPages = true) {
    if (withSubPages) {
      templates->AddSubPage(LEARNING_TEMPLATE, "PanelArea/Area_Curriculum", "Curriculum");
      templates->AddSubPage(LEARNING_TEMPLATE, "PanelArea/Area_Unit", "Unit");
    }
    Start();
    Manager().OpenPageAsync(FRAME_KEY::PAGE_LOBBY_START, {}).Forget();
    Manager().OpenPageAsync(FRAME_KEY::PAGE_LEARNING_MAIN, {}).Forget();
    // Waits for the hub's type, since the lobby is a current page too and would end a plain null
    // check early.
    Until([] { return dynamic_cast<Page_LearningMain*>(Manager().CurrentPage()) != nullptr; });
    return dynamic_cast<Page_LearningMain*>(Manager().CurrentPage());
  }
  static bool Shown(Page_LearningMain* page, LEARNING_SUBPAGE_TYPE type) {
    return page->transform()->Find(type == LEARNING_SUBPAGE_TYPE::UNIT ? "PanelArea/Area_Unit" : "PanelArea/Area_Curriculum")
        ->gameObject()
        ->activeSelf();
  }
  // Taking the journal empties it, so each comparison covers only the calls since the last one.
  // Entries such as "Lobby.OnRefresh" are dropped.
  static Lines SubPageCalls() {
    Lines calls;
    for (const std::string& entry : engine::testing::TakeJournal())
      if (entry.starts_with("Curriculum.") || entry.starts_with("Unit.")) calls.push_back(entry);
    return calls;
  }
  // Only the chosen toggle is set; the other one going off, which hides its area, is left to the
  // page's toggles.
  static void Choose(Page_LearningMain* page, LEARNING_SUBPAGE_TYPE type) { page->subpageToggles[type]->SetIsOn(true); }
};

TEST_F(Learning, OpensTheCurriculumTabOnlyAndSwitchesBetweenOpenAndRefresh) {
  Page_LearningMain* page = OpenLearning();
  ASSERT_NE(page, nullptr);
  // Both sub-pages are initialized in the order of SUB_PAGES, but only the current one is opened,
  // and once, although OnOpen also turns its toggle on.
  EXPECT_EQ(SubPageCalls(), (Lines{"Curriculum.Initialize", "Unit.Initialize", "Curriculum.OnOpen"}));
  EXPECT_TRUE(Shown(page, LEARNING_SUBPAGE_TYPE::CURRICULUM));
  EXPECT_FALSE(Shown(page, LEARNING_SUBPAGE_TYPE::UNIT));
  auto* model = page->GetComponent<Model_LearningMain>();

  Choose(page, LEARNING_SUBPAGE_TYPE::UNIT);
  EXPECT_EQ(SubPageCalls(), (Lines{"Curriculum.OnClose", "Unit.OnOpen"}));
  EXPECT_EQ(model->CurrentSubPage, LEARNING_SUBPAGE_TYPE::UNIT);
  EXPECT_TRUE(Shown(page, LEARNING_SUBPAGE_TYPE::UNIT));
  EXPECT_FALSE(Shown(page, LEARNING_SUBPAGE_TYPE::CURRICULUM)) << "the toggle that went off hides its sub-page";

  // The flag for CURRICULUM was cleared when the page opened, so coming back gives OnRefresh.
  Choose(page, LEARNING_SUBPAGE_TYPE::CURRICULUM);
  EXPECT_EQ(SubPageCalls(), (Lines{"Unit.OnClose", "Curriculum.OnRefresh"}));

  // Called directly, so that the check does not hang on whether a toggle that is already on raises
  // an event.
  page->GetComponent<Controller_LearningMain>()->OnClickMenuEvent(true, LEARNING_SUBPAGE_TYPE::CURRICULUM);
  EXPECT_EQ(SubPageCalls(), Lines{}) << "the current tab does nothing";

  page->OnRefresh();
  EXPECT_EQ(SubPageCalls(), Lines{"Curriculum.OnRefresh"});
  page->GetComponent<Controller_LearningMain>()->ResetSubPageOpeningState(LEARNING_SUBPAGE_TYPE::UNIT);
  Choose(page, LEARNING_SUBPAGE_TYPE::UNIT);
  EXPECT_EQ(SubPageCalls(), (Lines{"Curriculum.OnClose", "Unit.OnOpen"})) << "opened afresh after a reset";
}

TEST_F(Learning, TheBackButtonReturnsToTheLobbyWithARefresh) {
  Page_LearningMain* page = OpenLearning();
  ASSERT_NE(page, nullptr);
  engine::testing::TakeJournal();
  page->button_back->Press();
  Until([] { return dynamic_cast<ProbeView*>(Manager().CurrentPage()) != nullptr; });
  EXPECT_EQ(engine::testing::TakeJournal().back(), "Lobby.OnRefresh");
}

TEST_F(Learning, WorksWithoutSubPageViews) {
  Page_LearningMain* page = OpenLearning(false);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(log.Contains("Controller_LearningMain: \"PanelArea/Area_Unit\" has no sub-page view yet"));
  // No Frame exists, so OnClose and OnOpen are skipped, while the two areas must still change
  // places.
  Choose(page, LEARNING_SUBPAGE_TYPE::UNIT);
  EXPECT_TRUE(Shown(page, LEARNING_SUBPAGE_TYPE::UNIT));
  EXPECT_FALSE(Shown(page, LEARNING_SUBPAGE_TYPE::CURRICULUM));
}

TEST_F(Learning, TheForegroundFadesOutInASecondAndTheFadeDiesWithTheView) {
  Page_LearningMain* page = OpenLearning();
  ASSERT_NE(page, nullptr);
  engine::CanvasGroup* foreground = page->image_foreground.Get();
  ASSERT_NE(foreground, nullptr);
  // Halfway through the one-second fade the alpha need only lie between 0.2 and 0.8, which leaves
  // room for frames spent on opening; after 1.1 seconds it must be exactly 0.
  Seconds(0.5);
  EXPECT_GT(foreground->alpha, 0.2f);
  EXPECT_LT(foreground->alpha, 0.8f);
  Seconds(0.6);
  EXPECT_EQ(foreground->alpha, 0.0f);

  // The first fade is over, so a new page is opened for one that is still running. Both pages have
  // the same type, hence the comparison by pointer.
  Manager().OpenPageAsync(FRAME_KEY::PAGE_LEARNING_MAIN, {}).Forget();
  Until([&] { return Manager().CurrentPage() != page; });
  auto* second = dynamic_cast<Page_LearningMain*>(Manager().CurrentPage());
  ASSERT_NE(second, nullptr);
  engine::Loop::RunFrames(2);
  ASSERT_TRUE(second->learningSequence && second->learningSequence->IsActive());
  // Copied because the page that holds the sequence is destroyed next; the copy still reports on
  // the same sequence.
  engine::Sequence fade = *second->learningSequence;
  engine::Object::Destroy(second->gameObject());
  engine::Loop::RunFrames(2);
  EXPECT_FALSE(fade.IsActive());
}

TEST_F(Learning, TheMenuSlidesInAndOutAndItsNoticeButtonOpensTheNotice) {
  Start();
  Manager().OpenPageAsync(FRAME_KEY::PAGE_LOBBY_START, {}).Forget();
  Manager().OpenPopupAsync(FRAME_KEY::POPUP_INTEGRATED_MENU, {}).Forget();
  Until([] { return !Manager().PopupStack().empty(); });
  auto* menu = dynamic_cast<Popup_IntegratedMenu*>(Manager().PopupStack().back());
  ASSERT_NE(menu, nullptr);
  engine::RectTransform* window = menu->rct_window.Get();
  const float width = window->rect().width;
  ASSERT_GT(width, 0.0f);
  EXPECT_EQ(window->anchoredPosition.x, -width) << "placed when the sequence starts, in the opening frame";
  // Half of the 0.3 seconds puts the window strictly between -width and 0; another 0.15 completes
  // the slide.
  Seconds(0.15);
  EXPECT_GT(window->anchoredPosition.x, -width);
  EXPECT_LT(window->anchoredPosition.x, 0.0f);
  Seconds(0.15);
  EXPECT_EQ(window->anchoredPosition.x, 0.0f);

  Manager().CloseFrame(false);
  // 0.1 of the 0.25 seconds leaves the window on its way to -1050; with 0.16 more, 0.26 in all,
  // the slide is over and the stack is empty.
  Seconds(0.1);
  EXPECT_LT(window->anchoredPosition.x, 0.0f);
  EXPECT_GT(window->anchoredPosition.x, -1050.0f);
  Seconds(0.16);
  EXPECT_TRUE(Manager().PopupStack().empty());

  Manager().OpenPopupAsync(FRAME_KEY::POPUP_INTEGRATED_MENU, {}).Forget();
  Until([] { return !Manager().PopupStack().empty(); });
  menu = dynamic_cast<Popup_IntegratedMenu*>(Manager().PopupStack().back());
  Seconds(0.3);
  menu->button_notice->Press();
  Until([] { return OpenedProbe(FRAME_KEY::POPUP_NOTICE) != nullptr; });
  EXPECT_EQ(PopupKeys(), std::vector<std::string>{"POPUP_NOTICE"}) << "the menu left the stack";
  EXPECT_TRUE(menu->gameObject()->activeInHierarchy()) << "while it slides out";
  EXPECT_EQ(ProbeArgs(FRAME_KEY::POPUP_NOTICE)->Size(), 0);
}

TEST_F(Learning, TheMenuClosesAtItsEndPosition) {
  Start();
  Manager().OpenPageAsync(FRAME_KEY::PAGE_LOBBY_START, {}).Forget();
  Manager().OpenPopupAsync(FRAME_KEY::POPUP_INTEGRATED_MENU, {}).Forget();
  Until([] { return !Manager().PopupStack().empty(); });
  auto* menu = dynamic_cast<Popup_IntegratedMenu*>(Manager().PopupStack().back());
  engine::Ref<engine::RectTransform> window(menu->rct_window.Get());
  Seconds(0.4);
  // Played directly, not through CloseFrame, so the menu stays on the stack and its end position
  // can be read; waiting 0.3 seconds covers the 0.25 of the slide.
  auto animation = menu->PlayCloseAnimation();
  Seconds(0.3);
  EXPECT_EQ(window->anchoredPosition.x, -1050.0f);
  EXPECT_FALSE(menu->button_background->gameObject()->activeSelf());
  ASSERT_TRUE(animation.has_value());
  // The handler only opens the page, so the empty stack shows that the opening itself removed the
  // menu.
  menu->button_myPage->Press();
  Until([] { return OpenedProbe(FRAME_KEY::PAGE_MY_PAGE) != nullptr; });
  EXPECT_TRUE(Manager().PopupStack().empty()) << "opening a page closes the menu";
}

}  // namespace
}  // namespace KIVO::testing
