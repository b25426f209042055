/*
 * Drives the paging controller through whole scenes: a JSON template is built into a live view,
 * real pointer input or direct calls move it, and frames are run until the snap has landed. The
 * fixture's Make builds the view and stores it in paging, which the other helpers read, so a test
 * calls Make first. Page indices change at the end of a drag or at a click, while the content's
 * position follows over the next frames; that is why tests check the index at once and the
 * position after Settle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/paging/PageControl.h"
#include "app/ui/kit/paging/PagingScrollviewController.h"
#include "app/ui/kit/testing/KitTemplates.h"
#include "platform/core/device/Input.h"
#include "platform/core/loop/Loop.h"
#include "platform/ui/driver/UiDriver.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/testing/UiTestSupport.h"

namespace KIVO {
namespace {

using testing::Box;
using testing::Json;
// Content x for page n is −600 × n, so page 2 stands at −1200.
constexpr float kPage = 600;  // the view's width, and each page's

// The paging family's template: "Paging", a 600 × 300 horizontal scroll view whose "Content" grid
// lays out `pages` pages as wide as the view in one row, with the buttons "Btn_Prev" and "Btn_Next"
// and a "PageControl" whose indicator template "Indicator" belongs to the control's toggle group.
Json PagingTemplate(int pages, Json controller = Json::object(), float cellWidth = kPage) {
  // The pages keep kPage as their own size in the template; cellWidth goes only to the grid's
  // cells and the content's width. Their names carry the index, by which the ring test finds the
  // first and the last page again.
  Json items = Json::array();
  for (int i = 0; i < pages; ++i)
    items.push_back({{"name", "Page_" + std::to_string(i)},
                     {"components", Json::array({Box({{"sizeDelta", {kPage, 300}}}), Json{{"type", "Image"}}})}});
  Json content = {{"name", "Content"},
                  {"components",
                   Json::array({Box({{"anchorMin", {0, 0}}, {"anchorMax", {0, 1}}, {"pivot", {0, 0.5}},
                                     {"sizeDelta", {cellWidth * static_cast<float>(pages), 0}}}),
                                Json{{"type", "GridLayoutGroup"},
                                     {"fields", {{"cellSize", {cellWidth, 300}}, {"constraint", 2}, {"constraintCount", 1}}}}})},
                  {"children", items}};
  auto button = [](const char* name, float x) {
    return Json{{"name", name},
                {"components", Json::array({Box({{"sizeDelta", {80, 80}}, {"anchoredPosition", {x, 0}}}),
                                            Json{{"type", "Image"}}, Json{{"type", "CustomButton"}}})}};
  };
  // References are paths from the template's root, so the indicator is addressed as
  // "PageControl/Indicator" even by the control that is its parent.
  Json indicator = {{"name", "Indicator"},
                    {"components", Json::array({Box({{"sizeDelta", {20, 20}}}), Json{{"type", "Image"}},
                                                Json{{"type", "Toggle"}, {"fields", {{"group", {{"ref", "PageControl"}}}}}}})}};
  Json pageControl = {{"name", "PageControl"},
                      {"components",
                       Json::array({Box({{"sizeDelta", {200, 20}}, {"anchoredPosition", {0, -130}}}),
                                    Json{{"type", "ToggleGroup"}},
                                    Json{{"type", "PageControl"}, {"fields", {{"indicatorBase", {{"ref", "PageControl/Indicator"}}}}}}})},
                      {"children", Json::array({indicator})}};
  Json fields = {{"prevButton", {{"ref", "Btn_Prev"}}}, {"nextButton", {{"ref", "Btn_Next"}}}, {"pageControl", {{"ref", "PageControl"}}}};
  // The caller's fields are laid over the three references: a new key such as infiniteScroll is
  // added, and an equal key replaces the default.
  for (const auto& [key, value] : controller.items()) fields[key] = value;
  return {{"name", "Paging"},
          {"layer", 5},
          {"components",
           Json::array({Box({{"sizeDelta", {kPage, 300}}}), Json{{"type", "Image"}},
                        Json{{"type", "ScrollRect"}, {"fields", {{"content", {{"ref", "Content"}}}, {"vertical", false}}}},
                        Json{{"type", "PagingScrollviewController"}, {"fields", fields}}})},
          {"children", Json::array({content, button("Btn_Prev", -250), button("Btn_Next", 250), pageControl})}};
}

class PagingTest : public engine::testing::UiTest {
 protected:
  // Listens before the first frame runs, because the controller shows its first page during that
  // frame; a listener added after it would miss the opening 0 that the first test expects.
  PagingScrollviewController* Make(int pages, Json controller = Json::object(), float cellWidth = kPage) {
    engine::GameObject* obj = testing::Build(PagingTemplate(pages, std::move(controller), cellWidth), root());
    paging = obj->GetComponent<PagingScrollviewController>();
    paging->PageChanged.AddListener([this](PagingScrollviewController*, const auto& args) { pagesShown.push_back(args.pageIndex); });
    Frame();
    return paging;
  }
  engine::RectTransform* Content() const { return paging->GetComponent<engine::ScrollRect>()->content.Get(); }
  float ContentX() const { return Content()->anchoredPosition.x; }
  DesignSystem::CustomButton* Button(const char* name) const {
    return paging->transform()->Find(name)->gameObject()->GetComponent<DesignSystem::CustomButton>();
  }
  PageControl* Control() const { return paging->pageControl.Get(); }
  // One flag per indicator in page order. Comparing the whole row proves both that the right one
  // is on and that the others are off.
  std::vector<bool> Indicators() const {
    std::vector<bool> on;
    for (const auto& t : Control()->indicators) on.push_back(t->isOn());
    return on;
  }
  // At sixty frames a second 30 frames are 0.5 s, well past the default autoSnapTime of 0.3 s, so
  // a running snap has landed.
  static void Settle() { engine::Loop::RunFrames(30); }

  // A real drag from the view's centre: moves of `step` px along x, then a release whose own frame
  // moves by lastMove (the pointer's last movement at the end of the drag).
  static void DragX(float distance, float lastMove, int steps = 10) {
    engine::Vector2 at{960, 540};
    engine::Input::InjectMousePosition(at);
    engine::Input::InjectMouseButton(0, true);
    Frame();
    // The last movement is taken out of the even steps so that the total stays the distance: −240
    // with a last move of −5 gives ten steps of −23.5 and then −5.
    const float step = (distance - lastMove) / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
      at.x += step;
      engine::Input::InjectMousePosition(at);
      Frame();
    }
    // Movement and release share one frame, so lastMove is the movement the controller sees at the
    // drag's end. With 0 the pointer rests and the drag counts as slow.
    at.x += lastMove;
    engine::Input::InjectMousePosition(at);
    engine::Input::InjectMouseButton(0, false);
    Frame();
  }
  // The end of a drag with the content put at `pages` pages to the left, the last movement dx.
  void EndDragAt(float pages, float dx = 0) {
    // Places the content directly, which gives exact positions that a pointer drag might miss by a
    // rounding error.
    Content()->anchoredPosition.x = -kPage * pages;
    engine::PointerEventData data;
    data.delta = {dx, 0};
    paging->OnEndDrag(data);
  }

  PagingScrollviewController* paging = nullptr;
  std::vector<int> pagesShown;
};

TEST_F(PagingTest, StartsOnPageZeroWithItsIndicatorOnAndThePreviousButtonOff) {
  Make(5);
  // The page width is negative, so index × width is directly the content's x: 3 × −600 = −1800.
  EXPECT_FLOAT_EQ(paging->pageWidth(), -kPage);
  EXPECT_EQ(pagesShown, std::vector<int>{0});
  EXPECT_EQ(Indicators(), (std::vector<bool>{true, false, false, false, false}));
  EXPECT_FALSE(Button("Btn_Prev")->interactable());
  EXPECT_TRUE(Button("Btn_Next")->interactable());
  EXPECT_FALSE(paging->transform()->Find("PageControl/Indicator")->gameObject()->activeSelf());
}

// Covers both rules that choose the page at release: rounding to the nearest one, and the step
// further when the last movement is quick enough.
TEST_F(PagingTest, ADragEndsOnTheNearestPageAndAQuickFlickGoesOnePageFurther) {
  struct Case {
    const char* name;
    float distance, lastMove;
    int page;
  };
  // 0.4 page is 240 of 600 px and rounds to page 0, 0.6 page is 360 px and rounds to page 1. The
  // last two rows travel the same 240 px and differ only in the final move, so they hold the
  // flick's limit between 3 and 5 px.
  const Case cases[] = {
      {"0.4 page, slow", -0.4f * kPage, 0, 0},
      {"0.6 page, slow", -0.6f * kPage, 0, 1},
      {"0.4 page, last move 5 px left", -0.4f * kPage, -5, 1},
      {"0.4 page, last move 3 px left", -0.4f * kPage, -3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The test framework calls SetUp and TearDown around the whole test, not around a loop's
    // cases, so the loop calls them itself to start each case anew. The fixture's own pagesShown
    // is not reset by that and is cleared by hand.
    SetUp();
    Make(5);
    DragX(c.distance, c.lastMove);
    EXPECT_EQ(paging->prevPageIndex(), c.page);
    Settle();
    EXPECT_FLOAT_EQ(ContentX(), -kPage * static_cast<float>(c.page));
    TearDown();
    pagesShown.clear();
  }
}

// Ties go to the even neighbour. 2.5 → 2 and 0.5 → 0 rule out rounding halves up, while 3.5 → 4
// and 1.5 → 2 rule out cutting the fraction off.
TEST_F(PagingTest, HalfPagesRoundToTheEvenPage) {
  Make(5);
  const std::pair<float, int> cases[] = {{2.5f, 2}, {3.5f, 4}, {1.5f, 2}, {0.5f, 0}};
  for (const auto& [at, page] : cases) {
    SCOPED_TRACE(at);
    // The last movement is 0, so no flick shifts the rounded page. The four positions, such as
    // −1500 for 2.5, divide by 600 without a remainder and are true ties.
    EndDragAt(at);
    EXPECT_EQ(paging->prevPageIndex(), page);
    Settle();
  }
}

TEST_F(PagingTest, TheEndsClampWithTheButtonsFollowing) {
  Make(5);
  // Rounding gives 0 and the flick to the right would make it −1, which the clamp brings back to
  // 0.
  EndDragAt(0, 6);  // a flick to the right on page 0
  EXPECT_EQ(paging->prevPageIndex(), 0);
  EXPECT_FALSE(Button("Btn_Prev")->interactable());
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(engine::ui::Click("Paging/Btn_Next"));
    Settle();
    EXPECT_EQ(ContentX(), -kPage * static_cast<float>(i + 1)) << "the flick past the start leaves no drift";
  }
  EXPECT_EQ(paging->prevPageIndex(), 4);
  EXPECT_FLOAT_EQ(ContentX(), -4 * kPage);
  EXPECT_FALSE(Button("Btn_Next")->interactable());
  EXPECT_TRUE(Button("Btn_Prev")->interactable());
  // Page 4 plus the flick would be 5. The click on the previous button below then has to give 3,
  // which shows that the stored index was clamped and not just the position.
  EndDragAt(4, -6);  // a flick to the left on the last page
  EXPECT_EQ(paging->prevPageIndex(), 4);
  ASSERT_TRUE(engine::ui::Click("Paging/Btn_Prev"));
  EXPECT_EQ(paging->prevPageIndex(), 3);
  EXPECT_EQ(Indicators(), (std::vector<bool>{false, false, false, true, false}));
  EXPECT_EQ(pagesShown.back(), 3);
}

// The landing frame is 0.3 s × the frame rate, rounded up: 9 at 30, 18 at 60, and 43.2 → 44 at
// 144.
TEST_F(PagingTest, TheSnapLandsExactlyOnTheFirstFrameAtOrAfterItsTime) {
  struct Case {
    double fps;
    int landingFrame;
  };
  for (const Case& c : {Case{30, 9}, Case{60, 18}, Case{144, 44}}) {
    SCOPED_TRACE(c.fps);
    SetUp();
    Make(5);
    paging->OnSnapButtonClick(true);
    // Stops one frame short of the landing, so the checks see the snap still running; the single
    // frame after it must end it.
    engine::Loop::RunFrames(c.landingFrame - 1, 1.0 / c.fps);
    EXPECT_TRUE(paging->isAutoSnaping());
    EXPECT_LT(ContentX(), 0);
    EXPECT_NE(ContentX(), -kPage) << "still easing in";
    engine::Loop::RunFrames(1, 1.0 / c.fps);
    EXPECT_FALSE(paging->isAutoSnaping());
    // Compared for equality on purpose: easing by a share of the remaining way only comes near the
    // page, so the last frame has to set the position itself.
    EXPECT_EQ(ContentX(), -kPage);
    TearDown();
  }
}

// The share per frame is scrollSpeed × dt = 15 / 60 = 0.25, taken from the way that is left.
TEST_F(PagingTest, ASnapEasesAQuarterOfTheWayPerFrameAtSixtyFramesAndADragStopsIt) {
  Make(5);
  paging->OnSnapButtonClick(true);
  Frame();
  // dt is the clock's whole microseconds (16666 or 16667), so the factor is 0.25 to within 1e-4.
  EXPECT_NEAR(ContentX(), -kPage * 0.25f, 0.05);
  Frame();
  // After two frames 0.75 × 0.75 = 0.5625 of the way is left, so the content has moved 0.4375 ×
  // 600 = 262.5 px.
  EXPECT_NEAR(ContentX(), -kPage * (1 - 0.75f * 0.75f), 0.05);
  engine::PointerEventData data;
  paging->OnBeginDrag(data);
  EXPECT_FALSE(paging->isAutoSnaping());
}

TEST_F(PagingTest, RingModeWrapsTheIndicatorsBothWaysAndShowsTheFirstItemAfterTheLast) {
  Make(3, {{"infiniteScroll", true}});
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(engine::ui::Click("Paging/Btn_Next"));
    Settle();
  }
  // In ring mode the index runs on past the page count and only the indicator wraps: index 3 of 3
  // pages lights indicator 0.
  EXPECT_EQ(paging->prevPageIndex(), 3);
  EXPECT_EQ(Indicators(), (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(Button("Btn_Next")->interactable()) << "no clamping in ring mode";
  // The first item has moved round to the end of the ring, where the view now looks.
  const engine::Transform* first = Content()->transform()->Find("Page_0");
  // Measured in the view's space, since the content itself has moved. With the content at −1800,
  // page 0 must have shifted by three pages, +1800, to be in view.
  const float firstInView = paging->transform()->InverseTransformPoint(first->position()).x;
  EXPECT_NEAR(firstInView, 0, 1) << "the first page is shown again";

  // The other direction needs a new view that starts at index 0 again; one step back gives −1,
  // which must light the last indicator, 2.
  SetUp();
  pagesShown.clear();
  Make(3, {{"infiniteScroll", true}});
  ASSERT_TRUE(engine::ui::Click("Paging/Btn_Prev"));
  Settle();
  EXPECT_EQ(paging->prevPageIndex(), -1);
  EXPECT_EQ(Indicators(), (std::vector<bool>{false, false, true}));
  const engine::Transform* last = Content()->transform()->Find("Page_2");
  EXPECT_NEAR(paging->transform()->InverseTransformPoint(last->position()).x, 0, 1);
}

// A single page has nothing to loop to. With ring mode off the clamping applies, and page 0 is
// also the last page, so the next button is off.
TEST_F(PagingTest, OnePageSwitchesRingModeOff) {
  Make(1, {{"infiniteScroll", true}});
  EXPECT_FALSE(paging->infiniteScroll);
  EXPECT_FALSE(Button("Btn_Next")->interactable());
}

TEST_F(PagingTest, SetNumberOfPagesAddsAndRemovesIndicators) {
  Make(3);
  PageControl* control = Control();
  control->SetNumberOfPages(1);
  EXPECT_EQ(control->indicators.size(), 1u);
  control->SetNumberOfPages(4);
  ASSERT_EQ(control->indicators.size(), 4u);
  Frame();
  int shown = 0;
  // Adds 1 per active child. The hidden template adds 0, so a removed indicator left active would
  // push the sum above 4.
  for (int i = 0; i < control->transform()->childCount(); ++i)
    shown += control->transform()->GetChild(i)->gameObject()->activeSelf();
  EXPECT_EQ(shown, 4) << "the removed indicators are gone and the template stays hidden";
  EXPECT_TRUE(control->indicators[0]->isOn()) << "the kept indicator keeps its state";
  for (size_t i = 1; i < 4; ++i) EXPECT_FALSE(control->indicators[i]->isOn()) << "added indicators start off";
  for (const auto& indicator : control->indicators)
    EXPECT_EQ(indicator->group(), control->GetComponent<engine::ToggleGroup>());
  // The control wraps page numbers over its 4 indicators: −1 becomes 3, and 5 becomes 1.
  control->SetCurrentPage(-1);
  EXPECT_TRUE(control->indicators[3]->isOn());
  control->SetCurrentPage(5);
  EXPECT_TRUE(control->indicators[1]->isOn());
  EXPECT_FALSE(control->indicators[3]->isOn()) << "the group switches the old one off";
}

// Neither case has a page to compute: without pages there is no valid index to clamp to, and
// without width the position cannot be divided into pages. The quick last movement of −9 must not
// step either.
TEST_F(PagingTest, NoPagesOrPagesOfNoWidthLeaveTheEndOfADragAlone) {
  Make(0);
  EndDragAt(0.7f, -9);
  EXPECT_EQ(paging->prevPageIndex(), 0);
  EXPECT_TRUE(Control()->indicators.empty());
  Settle();

  SetUp();
  // Only the cells get width 0; the view stays 600 wide. The position is set by hand because
  // EndDragAt counts in pages of kPage.
  Make(3, Json::object(), 0);
  EXPECT_EQ(paging->pageWidth(), 0);
  Content()->anchoredPosition.x = -50;
  engine::PointerEventData data;
  data.delta = {-9, 0};
  paging->OnEndDrag(data);
  EXPECT_EQ(paging->prevPageIndex(), 0);
  Settle();
}

TEST_F(PagingTest, DisablingRemovesOnlyTheControllersOwnListeners) {
  Make(5);
  DesignSystem::CustomButton* next = Button("Btn_Next");
  int foreign = 0;
  // Stands for a listener from elsewhere on the same button; it must go on counting while the
  // controller is disabled.
  next->onClick.AddListener([&] { ++foreign; });
  paging->SetEnabled(false);
  ASSERT_TRUE(engine::ui::Click("Paging/Btn_Next"));
  EXPECT_EQ(foreign, 1);
  EXPECT_EQ(paging->prevPageIndex(), 0) << "the controller no longer steps";
  // Enabling adds the controller's listener again. Had the old one stayed, this one click would
  // step twice and reach page 2.
  paging->SetEnabled(true);
  ASSERT_TRUE(engine::ui::Click("Paging/Btn_Next"));
  EXPECT_EQ(foreign, 2);
  EXPECT_EQ(paging->prevPageIndex(), 1) << "one step: its listener was added once again";
}

TEST_F(PagingTest, EverySetPageRaisesPageChangedAlsoForTheSamePage) {
  Make(5);
  // Drops the 0 from the start, so the 0 expected below can come only from the drag, which ends
  // 120 px along and returns to page 0.
  pagesShown.clear();
  DragX(-0.2f * kPage, 0);
  EXPECT_EQ(pagesShown, std::vector<int>{0});
}

}  // namespace
}  // namespace KIVO
