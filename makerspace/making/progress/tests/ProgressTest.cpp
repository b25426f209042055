// The step progress bar on a three-point row laid out 121 units apart (pin targets on the points'
// left edges), and the door transition over a real scene load and a failing one.
#include <gtest/gtest.h>

#include <string>

#include "app/resources/ResourceManager.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/screens/testing/ScreenFixture.h"
#include "makerspace/making/progress/MakingLoading.h"
#include "makerspace/making/progress/MakingProgressBar.h"
#include "platform/core/device/Screen.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"
#include "platform/ui/canvas/Layout.h"
#include "platform/ui/testing/UiTestSupport.h"

namespace KIVO {
namespace {

// Builds a bar whose geometry can be checked by hand: points 121 wide in a centred row, with the
// pin starting at the bar's centre.
class ProgressBar : public engine::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    barRect = engine::testing::MakeBox("MakingProgressBar", root(), {1000, 100}, {0, 400});
    // Kept inactive while the references are filled in, so that Awake runs with all of them set.
    barRect->gameObject()->SetActive(false);
    bar = barRect->gameObject()->AddComponent<MakingProgressBar>();
    // 363 is three points of 121, so a three-point row fills the box exactly.
    engine::RectTransform* row = engine::testing::MakeBox("ProgressPoints", barRect, {363, 40});
    auto* layout = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    // The layout must neither resize nor spread the points, or their spacing would no longer be
    // the 121 that Initialize counts on.
    layout->childControlWidth = layout->childControlHeight = false;
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    layout->childAlignment = engine::TextAnchor::MIDDLE_CENTER;
    bar->progressPoints = row;
    bar->progressPoint = MakePointTemplate();
    bar->progressPin = engine::testing::MakeBox("ProgressPin", barRect, {40, 40});
    // Starts at x 300, away from the pin, so a test can tell that the detail pin was really moved
    // under it.
    bar->progressDetailPin = engine::testing::MakeBox("DetailPin", barRect, {10, 10}, {300, -30});
    bar->text_stepNumber = engine::testing::MakeBox("text_stepNumber", barRect, {200, 40})->gameObject()->AddComponent<Typography>();
    bar->text_stepName = engine::testing::MakeBox("text_stepName", barRect, {400, 40})->gameObject()->AddComponent<Typography>();
    barRect->gameObject()->SetActive(true);
  }
  ProgressPoint* MakePointTemplate() {
    engine::RectTransform* box = engine::testing::MakeBox("ProgressPoint", root(), {121, 40});
    // The inactive template also shows that SetMaxNumbers activates its copies.
    box->gameObject()->SetActive(false);
    auto* point = box->gameObject()->AddComponent<ProgressPoint>();
    point->activatedPoints = engine::testing::MakeBox("On", box, {30, 30})->gameObject();
    point->deactivatedPoints = engine::testing::MakeBox("Off", box, {30, 30})->gameObject();
    point->deactivatedPoints.Get()->SetActive(false);
    point->activatedSmallPoint = engine::testing::MakeBox("DotsOn", box, {60, 10})->gameObject();
    point->deactivatedSmallPoint = engine::testing::MakeBox("DotsOff", box, {60, 10})->gameObject();
    engine::Transform* pinTarget = engine::GameObject::Create("PinTarget", box->gameObject())->transform();
    // Half of the 121 width. With the target on the left edge, the first point lies exactly half a
    // row left of the centre, where Initialize puts the pin.
    pinTarget->SetLocalPosition({-60.5f, 0, 0});  // the point's left edge
    point->pinTarget = pinTarget;
    return point;
  }
  ProgressPoint* Point(int i) const { return bar->createdPoints[i].Get(); }
  float PinX() const { return bar->progressPin->position().x; }
  static void Frames(double seconds) {
    // Counts 60 frames to the second, rounded to the nearest: 0.9 s gives 54 frames and 1.2 s
    // gives 72.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Frame();
  }

  engine::RectTransform* barRect = nullptr;
  MakingProgressBar* bar = nullptr;
};

TEST_F(ProgressBar, StepNumberHasTwoDigitsAndMiniStepItsOwnText) {
  // Index 9 is the first whose number fills both digits without a leading zero; 100 is
  // MINI_STEP_INDEX and must not come out as "STEP 101".
  for (auto [index, text] : {std::pair{0, "STEP 01"}, std::pair{9, "STEP 10"}, std::pair{11, "STEP 12"},
                             std::pair{100, "MINI STEP"}}) {
    bar->SetStepIndex(index);
    EXPECT_EQ(bar->text_stepNumber->text, text);
  }
}

TEST_F(ProgressBar, InitializeStartsThePinHalfARowLeftOnTheFirstPoint) {
  bar->SetMaxNumbers(3);
  ASSERT_EQ(bar->createdPoints.size(), 3u);
  const float start = PinX();
  bar->Initialize();
  // 3 * 121 / 2 = 181.5, measured against the pin's own start so the bar's place on the screen
  // doesn't matter.
  EXPECT_NEAR(start - PinX(), 181.5f, 1e-3f);
  EXPECT_NEAR(PinX(), Point(0)->GetPointPosition().x, 1e-3f);
  EXPECT_NEAR(bar->progressDetailPin->position().x, PinX(), 1e-3f);
  EXPECT_EQ(bar->progressDetailPin->position().z, 0);
  // Only the last point loses its connector dots; the middle one is checked below to show that the
  // others keep theirs.
  EXPECT_FALSE(Point(2)->activatedSmallPoint->activeSelf());
  EXPECT_FALSE(Point(2)->deactivatedSmallPoint->activeSelf());
  EXPECT_TRUE(Point(1)->activatedSmallPoint->activeSelf());
}

TEST_F(ProgressBar, SetToNextMovesOnePointPerSecondAndStopsAfterTheLast) {
  bar->SetMaxNumbers(3);
  bar->Initialize();
  int ends = 0;
  bar->OnAnimationEnd = [&] { ++ends; };
  for (int move = 1; move <= 2; ++move) {
    SCOPED_TRACE(move);
    bar->SetToNext();
    // The look changes in the call itself, before any frame has run.
    EXPECT_FALSE(Point(move - 1)->activatedPoints->activeSelf());
    EXPECT_TRUE(Point(move - 1)->deactivatedPoints->activeSelf());
    // 54 frames are short of the 1 s move, so the callback must not have come yet; the 9 frames
    // after that take it past the end.
    Frames(0.9);
    EXPECT_EQ(ends, move - 1);
    Frames(0.15);
    EXPECT_EQ(ends, move);
    EXPECT_NEAR(PinX(), Point(move)->GetPointPosition().x, 1e-3f);
    EXPECT_NEAR(bar->progressDetailPin->position().x, PinX(), 1e-3f);
  }
  bar->SetToNext();  // the third point changes its look; there is nowhere to move
  Frames(1.2);
  EXPECT_EQ(ends, 2);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Point(i)->deactivatedPoints->activeSelf()) << i;
  // The third point has already been passed, so two more calls must leave the pin, the callback
  // count and currentIndex at 3 untouched.
  const float third = PinX();
  bar->SetToNext();
  bar->SetToNext();
  Frames(1.2);
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(PinX(), third);
  EXPECT_EQ(bar->currentIndex, 3);
}

TEST_F(ProgressBar, FewerThanOnePointCountsAsOne) {
  bar->SetMaxNumbers(0);
  EXPECT_EQ(bar->maxIndex, 1);
  ASSERT_EQ(bar->createdPoints.size(), 1u);
  // A single point is also the last one, so it has no dots.
  EXPECT_FALSE(Point(0)->activatedSmallPoint->activeSelf());
}

TEST_F(ProgressBar, RightOffsetLeavesRoomForTheCardListExceptOnAMiniStep) {
  // Remembered because SetRightForStep writes the whole offset back and may change only its x.
  const float y = barRect->offsetMax().y;
  bar->SetRightForStep(3);
  EXPECT_FLOAT_EQ(barRect->offsetMax().x, -417);
  EXPECT_FLOAT_EQ(barRect->offsetMax().y, y);
  bar->SetRightForStep(100);
  EXPECT_FLOAT_EQ(barRect->offsetMax().x, 0);
  EXPECT_FLOAT_EQ(barRect->offsetMax().y, y);
}

TEST_F(ProgressBar, SetToTargetPlacesThePinAtOnce) {
  bar->SetMaxNumbers(3);
  bar->Initialize();
  bar->SetToTarget(3);
  EXPECT_NEAR(PinX(), Point(2)->GetPointPosition().x, 1e-3f);
  EXPECT_NEAR(bar->progressDetailPin->position().x, PinX(), 1e-3f);
  // Targets 0 and 4 become indexes -1 and 3, both outside the three points, so the pin stays on
  // the third.
  bar->SetToTarget(0);  // outside the row
  bar->SetToTarget(4);
  EXPECT_NEAR(PinX(), Point(2)->GetPointPosition().x, 1e-3f);
}

// Runs the transition in the screen test world, with two bare transforms standing for the doors.
class Doors : public testing::ScreenWorld {
 protected:
  MakingLoading* Make() {
    engine::GameObject* obj = engine::GameObject::Create("MakingLoading");
    // Awake places the doors, so it may only run once leftDoor and rightDoor are assigned;
    // activating the object at the end triggers it.
    obj->SetActive(false);
    auto* loading = obj->AddComponent<MakingLoading>();
    left = engine::GameObject::Create("LeftDoor", obj)->transform();
    right = engine::GameObject::Create("RightDoor", obj)->transform();
    loading->leftDoor = left;
    loading->rightDoor = right;
    obj->SetActive(true);
    return loading;
  }
  engine::Transform* left = nullptr;
  engine::Transform* right = nullptr;
};

TEST_F(Doors, CloseLoadCallBackOpenAndGo) {
  Start();
  const float width = static_cast<float>(engine::Screen::width());
  // A Ref turns null when the object is destroyed, so the final check can ask for it without
  // touching a dead pointer.
  engine::Ref<MakingLoading> loading = Make();
  EXPECT_EQ(left->localPosition().x, -width);
  EXPECT_EQ(right->localPosition().x, width);
  // Negative means not called yet; the callback stores the seconds since the start.
  float calledAt = -1;
  const float start = engine::Time::time();
  loading->SetSceneSetting("Scenes/MakingContentAssembleScene", [&] { calledAt = engine::Time::time() - start; });
  // Just past the 1.5 s closing: the doors have met, while the load still holds the callback back.
  Seconds(1.55);
  EXPECT_NEAR(left->localPosition().x, 0, 1e-3f);
  EXPECT_NEAR(right->localPosition().x, 0, 1e-3f);
  EXPECT_LT(calledAt, 0);
  ASSERT_TRUE(Until([&] { return calledAt >= 0; }));
  EXPECT_GE(calledAt, 2.5f);  // 1.5 s closing and at least 1 s of loading
  EXPECT_NE(engine::GameObject::Find("Directional Light"), nullptr);  // the scene came in behind the doors
  ASSERT_TRUE(loading);       // it survived the scene load
  // 1.4 s is within the 1.5 s opening, so the transition must still exist; 0.2 s more brings it to
  // 1.6 s, when it must be gone.
  Seconds(1.4);
  ASSERT_TRUE(loading);
  Seconds(0.2);
  EXPECT_FALSE(loading);
}

TEST_F(Doors, AFailingSceneStillOpensTheDoorsAndCallsBack) {
  Start();
  engine::Ref<MakingLoading> loading = Make();
  bool called = false;
  // No scene has this name, so the load throws and Run goes through its catch block; the callback
  // and the self-destruction must follow all the same.
  loading->SetSceneSetting("Scenes/NoSuchScene", [&] { called = true; });
  ASSERT_TRUE(Until([&] { return called; }));
  ASSERT_TRUE(Until([&] { return !loading; }));
  EXPECT_TRUE(log.Contains("The door transition's scene did not load"));
}

}  // namespace
}  // namespace KIVO
