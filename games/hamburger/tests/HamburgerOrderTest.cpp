/*
 * Plays the part of the game controller and drives the order creator, its order tiles and the cook
 * time by ticking the engine loop by hand, so every wait is a known number of frames. The fixture
 * builds a canvas, loads the shipped tile template and subscribes the creator to a timer; a test
 * then either starts the timer and lets the cadence add orders, or adds them itself with the timer
 * idle. Orders move from the creator's waiting list to its current order, and the fake controller
 * records what it was asked to show or reset. The cook time tests at the end feed clock values
 * straight in and mostly need no fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "games/hamburger/HamburgerCookTime.h"
#include "games/hamburger/HamburgerOrder.h"
#include "games/hamburger/HamburgerOrderCreator.h"
#include "games/hamburger/HamburgerTimer.h"
#include "platform/assets/Assets.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/values/Random.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/Template.h"
#include "platform/ui/canvas/Canvas.h"

namespace KIVO {
namespace {

using T = HAMBURGER_INGREDIENT_TYPE;
// A quarter second has an exact binary value, so sums of frames are exact and a test can stop
// precisely on a limit: 8 frames are 2.0 s, not a hair more or less.
constexpr double FRAME = 0.25;

// The game controller as the creator sees it: tiles from the shipped template, subscribed to the clock,
// placed in the queue only when asked.
class FakeGameController : public IHamburgerOrderController {
 public:
  // The three raw pointers are borrowed from the fixture, which fills them in SetUp before the
  // creator is built.
  HamburgerTimer* timer = nullptr;
  engine::Transform* queue = nullptr;
  engine::Transform* offQueue = nullptr;
  std::shared_ptr<engine::Template> tile;
  // Tests set this to choose the waiting limit that the next created order gets.
  int hamburgerCount = 0;
  int resetCombos = 0;
  std::vector<HamburgerOrder*> shown;

  // Nothing is awaited here, so the order exists as soon as the call has run. AddWaitingOrder
  // relies on that when it reads the new order without a tick in between.
  engine::Task<engine::Ref<HamburgerOrder>> CreateHamburgerOrderObject(bool shouldAddToList) override {
    engine::GameObject* go = engine::Instantiate(*tile, shouldAddToList ? queue : offQueue);
    auto* order = go->GetComponent<HamburgerOrder>();
    timer->Subscribe(order);
    co_return engine::Ref<HamburgerOrder>(order);
  }
  int GetHamburgerCount() override { return hamburgerCount; }
  // Starts the expand animation on an order that the creator is already collapsing, which is the
  // overlap that the collapse test below checks.
  void ShowOrderdHamburger(HamburgerOrder* order) override {
    shown.push_back(order);
    order->ShowOrder().Forget();
  }
  void ResetCombo() override { ++resetCombos; }
};

class HamburgerOrders : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    engine::Loop::Reset();
    // The fixed seed makes the random recipes the same on each run, so a test may demand that all
    // sizes and ingredients turn up.
    engine::Random::InitState(53);
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* queue = engine::GameObject::Create("Area_Order", canvas);
    queue->AddComponent<engine::RectTransform>();
    engine::GameObject* offQueue = engine::GameObject::Create("Hidden", canvas);
    offQueue->AddComponent<engine::RectTransform>();
    auto handle = engine::Assets::LoadAssetAsync<engine::Template>("Prefabs/CodingGame/Hamburger/HamburgerOrder");
    // The template loads asynchronously and needs loop ticks to arrive; without this wait the
    // handle would have no result to give.
    ASSERT_TRUE(engine::Loop::RunUntil([&] { return handle.IsDone(); }, 10));
    controller.tile = handle.Result();
    ASSERT_TRUE(controller.tile);
    controller.timer = timer.get();
    controller.queue = queue->transform();
    controller.offQueue = offQueue->transform();
    // The creator keeps working through this pointer, so the controller is declared before it in
    // the fixture and outlives it.
    creator = std::make_unique<HamburgerOrderCreator>(&controller);
    timer->Subscribe(creator.get());
    engine::Loop::Tick(FRAME);
  }
  void TearDown() override {
    // The timer was given the creator by raw pointer, so no tick may run once the creator is gone.
    // The timer is dropped right after it.
    creator.reset();
    timer.reset();
    engine::Loop::Reset();
  }

  static void Frames(int n, double dt = FRAME) {
    for (int i = 0; i < n; ++i) engine::Loop::Tick(dt);
  }
  // Returns the newest waiting order. The pointer is good until the order is destroyed, so tests
  // that outlast the tile hold a Ref instead.
  HamburgerOrder* AddWaitingOrder() {
    creator->CreateOrder(true).Forget();
    return creator->orders.back().Get();
  }

  std::unique_ptr<HamburgerTimer> timer = std::make_unique<HamburgerTimer>();
  FakeGameController controller;
  std::unique_ptr<HamburgerOrderCreator> creator;
};

// The ASSERTs on the size come first because front() and back() need a recipe that isn't empty.
// With 3 to 6 pieces and bread at both ends there are 1 to 4 middle pieces. The two sets then show
// that each size and five different middle ingredients really occur, not just that nothing falls
// outside the range.
TEST_F(HamburgerOrders, ThousandSeededOrdersHaveThreeToSixPiecesWithBreadAtBothEnds) {
  std::set<size_t> sizes;
  std::set<T> middles;
  for (int i = 0; i < 1000; ++i) {
    creator->CreateOrder(false).Forget();
    const HamburgerRecipe& recipe = creator->orders.back()->ingredients;
    ASSERT_GE(recipe.size(), 3u);
    ASSERT_LE(recipe.size(), 6u);
    EXPECT_EQ(recipe.front(), T::BREAD_BOTTOM);
    EXPECT_EQ(recipe.back(), T::BREAD_TOP);
    for (size_t k = 1; k + 1 < recipe.size(); ++k) {
      EXPECT_GE(recipe[k], T::PATTY);
      EXPECT_LE(recipe[k], T::ONION);
      middles.insert(recipe[k]);
    }
    sizes.insert(recipe.size());
  }
  EXPECT_EQ(sizes, (std::set<size_t>{3, 4, 5, 6}));
  EXPECT_EQ(middles.size(), 5u);
  EXPECT_EQ(creator->orders.size(), 1000u);  // appended whatever shouldAddToList is
}

// The expected limit is 30 s less half a second per burger, with a floor of 3 s: 20 burgers give
// 30 - 10 = 20, 54 give 30 - 27 = 3, and 60 would give 0 but stay at 3. The six orders pile up in
// one creator, since the cap of four belongs to the cadence and not to CreateOrder.
TEST_F(HamburgerOrders, TheWaitingLimitShrinksPerBurgerAndNeverFallsBelowThreeSeconds) {
  struct Case {
    int burgers;
    float limit;
  };
  for (const Case& c : {Case{0, 30}, Case{1, 29.5f}, Case{20, 20}, Case{54, 3}, Case{60, 3}, Case{100, 3}}) {
    SCOPED_TRACE(c.burgers);
    controller.hamburgerCount = c.burgers;
    EXPECT_FLOAT_EQ(AddWaitingOrder()->totalTime, c.limit);
  }
}

TEST_F(HamburgerOrders, TheCadenceAddsAnOrderOnTheFirstTickPastTwoSecondsAndNeverMoreThanFourWait) {
  timer->StartTimer(120);
  Frames(8);  // 2.0 s exactly: nothing yet
  EXPECT_TRUE(creator->orders.empty());
  Frames(1);  // 2.25 s
  ASSERT_EQ(creator->orders.size(), 1u);
  // The stored time is the 2 s mark that was passed, not the 2.25 s of the tick, so the lateness
  // of a tick doesn't add up from order to order.
  EXPECT_FLOAT_EQ(creator->time, 2);
  EXPECT_EQ(creator->orders[0]->transform()->parent(), controller.queue);
  size_t most = 0;
  // 120 frames are 30 s, which takes the clock to 32.25 s and the last passed mark to 32. The cap
  // is checked on each frame, and the maximum shows that it was really reached.
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    most = std::max(most, creator->orders.size());
    ASSERT_LE(creator->orders.size(), 4u);
  }
  EXPECT_EQ(most, 4u);
  EXPECT_FLOAT_EQ(creator->time, 32);  // the cadence went on with a full queue
}

// The limit is 30 s because no burger has been made, and it counts from the order's first tick,
// not from its creation. After 60 frames 15 s are gone, 59 more make 29.75 s, and the next frame
// reaches the limit. The cadence keeps adding orders meanwhile, so the test looks for this one
// order instead of expecting an empty list.
TEST_F(HamburgerOrders, ARingReadsHalfAfterHalfItsLimitAndAtZeroRemovesTheOrderAndResetsTheCombo) {
  timer->StartTimer(120);
  Frames(1);
  HamburgerOrder* order = AddWaitingOrder();
  engine::Ref<HamburgerOrder> ref(order);
  Frames(1);  // its first tick
  EXPECT_FLOAT_EQ(order->GetOrderRestProgress(), 1);
  Frames(60);  // 15 s later
  EXPECT_FLOAT_EQ(order->GetOrderRestProgress(), 0.5f);
  EXPECT_EQ(controller.resetCombos, 0);
  Frames(59);
  EXPECT_TRUE(ref);
  Frames(1);  // 30 s after the first tick
  EXPECT_EQ(controller.resetCombos, 1);
  EXPECT_TRUE(std::find(creator->orders.begin(), creator->orders.end(), ref) == creator->orders.end());
  // The order leaves the list at once, but its object goes a frame later. The unchanged combo
  // count shows that the expiry fires once.
  Frames(1);
  EXPECT_FALSE(ref);  // the tile is gone
  EXPECT_EQ(controller.resetCombos, 1);
}

TEST_F(HamburgerOrders, TappingAWaitingOrderMakesItCurrentWithItsRingFrozenAndTheComboReset) {
  timer->StartTimer(120);
  Frames(1);
  HamburgerOrder* first = AddWaitingOrder();
  HamburgerOrder* tapped = AddWaitingOrder();
  // The cadence adds a third order during these frames, which is why the checks below look at
  // positions and membership and not at the list's size.
  Frames(8);
  const float fill = tapped->GetOrderRestProgress();
  ASSERT_TRUE(tapped->button_order);
  tapped->button_order->Press();
  EXPECT_EQ(creator->currentOrder.Get(), tapped);
  EXPECT_TRUE(tapped->IsSelected());
  // Checked before the long wait below, in which the orders still waiting run out and reset the
  // combo again.
  EXPECT_EQ(controller.resetCombos, 1);
  ASSERT_EQ(controller.shown.size(), 1u);
  EXPECT_EQ(controller.shown[0], tapped);
  ASSERT_FALSE(creator->orders.empty());
  EXPECT_EQ(creator->orders[0].Get(), first);
  EXPECT_TRUE(std::find(creator->orders.begin(), creator->orders.end(), engine::Ref<HamburgerOrder>(tapped)) ==
              creator->orders.end());
  // 200 frames are 50 s, well past the 30 s limit, so a ring that still ran would have emptied and
  // taken the order with it.
  Frames(200);
  EXPECT_FLOAT_EQ(tapped->GetOrderRestProgress(), fill);
  EXPECT_EQ(creator->currentOrder.Get(), tapped);
}

TEST_F(HamburgerOrders, ClearOrderBringsTheOldestAndBothClearAndResetKeepTheCurrentWhenNoneWaits) {
  HamburgerOrder* oldest = AddWaitingOrder();
  HamburgerOrder* younger = AddWaitingOrder();
  creator->ClearOrder();
  EXPECT_EQ(creator->currentOrder.Get(), oldest);
  creator->ClearOrder();
  EXPECT_EQ(creator->currentOrder.Get(), younger);
  // A Ref turns false when its object is destroyed, so it can be asked about the tile after the
  // raw pointer has become unusable.
  engine::Ref<HamburgerOrder> previous(oldest);
  Frames(1);
  EXPECT_FALSE(previous);  // the last current order is destroyed when the next is shown

  creator->ClearOrder();
  EXPECT_EQ(creator->currentOrder.Get(), younger);
  engine::Ref<HamburgerOrder> waiting(AddWaitingOrder());
  // The timer isn't running in this test, so the time is set by hand to give ResetOrder something
  // to put back to 0.
  creator->time = 10;
  creator->ResetOrder();
  EXPECT_TRUE(creator->orders.empty());
  EXPECT_EQ(creator->time, 0);
  Frames(1);
  EXPECT_FALSE(waiting);
  EXPECT_TRUE(creator->currentOrder);
  EXPECT_EQ(creator->currentOrder.Get(), younger);
}

// With no current order the answer is false. The later cases swap two pieces, drop the last and
// add one more, so a comparison that ignored order or stopped at the shorter recipe would fail.
TEST_F(HamburgerOrders, IsCorrectBurgerComparesTheWholeRecipeOfTheCurrentOrder) {
  EXPECT_FALSE(creator->IsCorrectBurger({T::BREAD_BOTTOM, T::BREAD_TOP}));
  HamburgerOrder* order = AddWaitingOrder();
  order->ingredients = {T::BREAD_BOTTOM, T::PATTY, T::CHEESE, T::BREAD_TOP};
  creator->ClearOrder();
  EXPECT_TRUE(creator->IsCorrectBurger({T::BREAD_BOTTOM, T::PATTY, T::CHEESE, T::BREAD_TOP}));
  EXPECT_FALSE(creator->IsCorrectBurger({T::BREAD_BOTTOM, T::CHEESE, T::PATTY, T::BREAD_TOP}));
  EXPECT_FALSE(creator->IsCorrectBurger({T::BREAD_BOTTOM, T::PATTY, T::CHEESE}));
  EXPECT_FALSE(creator->IsCorrectBurger({T::BREAD_BOTTOM, T::PATTY, T::CHEESE, T::BREAD_TOP, T::BREAD_TOP}));
}

TEST_F(HamburgerOrders, TheCurrentOrdersTileCollapsesOutOfTheQueueAndTheExpandDoesNothing) {
  HamburgerOrder* order = AddWaitingOrder();
  EXPECT_FLOAT_EQ(order->originalWidth, 160);
  creator->ClearOrder();  // the creator collapses it, the controller expands it
  Frames(20, 0.011);
  EXPECT_FALSE(order->gameObject()->activeSelf());
  EXPECT_EQ(order->Width(), 0);
  // A second request to expand must not bring the tile back either, so a current order stays out
  // of the queue.
  order->ShowOrder().Forget();
  Frames(2, 0.011);
  EXPECT_FALSE(order->gameObject()->activeSelf());
}

// The width is set to 0 first so that reaching 160 again proves the expansion. With an original
// width of 0 there is nothing to animate, and both directions must finish inside the call, without
// a tick.
TEST_F(HamburgerOrders, AWaitingTileExpandsToItsWidthAndAZeroWideTileCollapsesAtOnce) {
  HamburgerOrder* order = AddWaitingOrder();
  order->SetWidth(0);
  order->ShowOrder().Forget();
  Frames(10, 0.011);
  EXPECT_FLOAT_EQ(order->Width(), 160);

  order->originalWidth = 0;
  order->HideOrder().Forget();
  EXPECT_FALSE(order->gameObject()->activeSelf());
  EXPECT_EQ(order->Width(), 0);
  engine::Task<> expand = order->ShowOrder();  // stepping by 0 would never end either
  EXPECT_TRUE(expand.IsCompleted());
  EXPECT_TRUE(order->gameObject()->activeSelf());
}

// The tile is destroyed while its collapse is still suspended, so the animation resumes on an
// object that is going away and must stop by itself. The text is compared exactly, spelling
// included, and must appear once.
TEST_F(HamburgerOrders, ATileDestroyedWhileItCollapsesEndsTheAnimationWithALogLine) {
  engine::LogCapture log;
  HamburgerOrder* order = AddWaitingOrder();
  order->HideOrder().Forget();
  order->DestroySelf();
  Frames(3, 0.011);
  const std::vector<std::string> texts = log.Texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Destroied"), 1);
}

// The controller's tick: the bar while time is left, else the next waiting order.
TEST_F(HamburgerOrders, ACookTimeThatRunsOutWithNoneWaitingKeepsTheOrderAndTheBar) {
  HamburgerCookTime cook;
  HamburgerOrder* order = AddWaitingOrder();
  order->ingredients = {T::BREAD_BOTTOM, T::PATTY, T::BREAD_TOP};
  creator->ClearOrder();
  cook.StartOrder(3, 0);
  float bar = 1;
  // Three pieces without a combo give 15 s, counted from the first value, 1. The bar is last
  // updated at 15.75 and the time runs out at 16. Each later value up to 40 reports that again and
  // calls ClearOrder with nobody waiting, which must leave the order in place.
  for (float value = 1; value <= 40; value += 0.25f) {
    HamburgerCookTime::Tick tick = cook.OnNext(value);
    if (tick.ranOut) {
      creator->ClearOrder();
    } else {
      bar = tick.barValue;
    }
  }
  EXPECT_EQ(creator->currentOrder.Get(), order);
  EXPECT_FLOAT_EQ(bar, 0.25f / 15);  // the last value shown before it ran out
  HamburgerOrder* next = AddWaitingOrder();
  EXPECT_TRUE(cook.OnNext(40.25f).ranOut);
  creator->ClearOrder();
  EXPECT_EQ(creator->currentOrder.Get(), next);
}

// The cases follow max(pieces, 5 * pieces - combo): 4 pieces with combo 2 give 20 - 2 = 18, while
// 3 pieces with combo 14 would give 1 and are held at 3, one second per piece.
TEST(HamburgerCookTime, IsMaxOfOneSecondPerPieceAndFiveLessTheCombo) {
  struct Case {
    int pieces, combo;
    float seconds;
  };
  for (const Case& c : {Case{3, 0, 15}, Case{6, 0, 30}, Case{3, 10, 5}, Case{3, 14, 3}, Case{4, 2, 18}}) {
    SCOPED_TRACE(::testing::Message() << c.pieces << " pieces, combo " << c.combo);
    HamburgerCookTime cook;
    cook.StartOrder(c.pieces, c.combo);
    EXPECT_FLOAT_EQ(cook.totalCookTime, c.seconds);
  }
}

// The first value, 10, becomes the start. At 17.5 half of the 15 s is left, and at 25 exactly
// nothing is, which already counts as run out. The rest then goes back to 15, yet the next tick
// still reports running out until StartOrder is called, after which 26 is a new start.
TEST(HamburgerCookTime, CountsFromTheFirstTickAndStartsAgainWhenItRunsOut) {
  HamburgerCookTime cook;
  cook.StartOrder(3, 0);
  EXPECT_FALSE(cook.OnNext(10).ranOut);
  HamburgerCookTime::Tick half = cook.OnNext(17.5f);
  EXPECT_FALSE(half.ranOut);
  EXPECT_FLOAT_EQ(half.barValue, 0.5f);
  HamburgerCookTime::Tick out = cook.OnNext(25);
  EXPECT_TRUE(out.ranOut);
  EXPECT_FLOAT_EQ(cook.restCookTime, 15);
  // With no order waiting the same order stays and the test repeats on every tick.
  EXPECT_TRUE(cook.OnNext(25.25f).ranOut);
  cook.StartOrder(3, 0);  // the next order arrives
  EXPECT_FALSE(cook.OnNext(26).ranOut);
}

}  // namespace
}  // namespace KIVO
