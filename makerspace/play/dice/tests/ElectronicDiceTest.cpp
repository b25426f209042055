// The electronic dice's shipped play target, placed as the play page places it, with the box's
// pointer handlers called as the event system calls them: the dot patterns, press and long press,
// the drag depth and floor, the roll after a moving release, the off-screen reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "makerspace/exploring/catalogue/ExploringContentCard.h"
#include "makerspace/exploring/catalogue/ExploringContentsContainer.h"
#include "makerspace/exploring/catalogue/ExploringMain.h"
#include "makerspace/exploring/project/ExploringContent.h"
#include "makerspace/exploring/kit/KivoKit.h"
#include "makerspace/steps/cards/MakingAssemblyCard.h"
#include "makerspace/steps/cards/MakingAssemblyTray.h"
#include "makerspace/steps/cards/PartModeling.h"
#include "makerspace/steps/targets/TargetPartModeling.h"
#include "makerspace/steps/viewing/ExaminingTarget.h"
#include "makerspace/steps/viewing/Showcase.h"
#include "makerspace/steps/viewing/TouchButtons.h"
#include "makerspace/making/popups/AlertMakerSpace.h"
#include "makerspace/making/popups/AssemblingComplete.h"
#include "makerspace/making/popups/AssemblyParts.h"
#include "makerspace/making/play/MakingContentResult.h"
#include "makerspace/play/base/PlayTarget.h"
#include "makerspace/play/candy/CandyDispenser.h"
#include "makerspace/play/tutorials/Tutorials.h"
#include "makerspace/steps/base/AssembleStep.h"
#include "makerspace/steps/base/MakingContentStep.h"
#include "makerspace/making/progress/MakingLoading.h"
#include "makerspace/making/progress/MakingProgressBar.h"
#include "makerspace/making/assemble/MakingContentAssemble.h"
#include "makerspace/play/props/Props.h"
#include "makerspace/play/smartfarm/SmartFarm.h"
#include "makerspace/making/dialogue/Dialogue.h"
#include "makerspace/play/dice/ElectronicDice.h"
#include "makerspace/play/rsp/RockScissorsPaper.h"
#include "makerspace/play/trashcan/SmartTrashCan.h"
#include "makerspace/exploring/kitcourse/KivoKitContent.h"
#include "makerspace/exploring/parts/PartsView.h"
#include "makerspace/exploring/robot/RovikViews.h"
#include "makerspace/making/pages/MakingContentPages.h"
#include "makerspace/exploring/kitmission/KitCodingMission.h"
#include "makerspace/testing/PlayScene.h"
#include "platform/camera/Camera.h"
#include "platform/core/device/Vibration.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/values/Random.h"
#include "platform/templates/Template.h"
#include "platform/tween/Tween.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/testing/UiTestSupport.h"

namespace KIVO {
namespace {

using engine::Vector2;
using engine::Vector3;
using Dots = std::set<std::pair<int, int>>;

// Each pair names the top-left dot of a 2 × 2 block, so {3, 3} yields (3, 3), (3, 4), (4, 3) and
// (4, 4). A row or column above 6 would run off the 8 × 8 face. Being a set, the result ignores
// order and merges dots that two blocks share.
Dots Blocks(std::initializer_list<std::pair<int, int>> blocks) {
  Dots dots;
  for (auto [r, c] : blocks) dots.insert({{r, c}, {r, c + 1}, {r + 1, c}, {r + 1, c + 1}});
  return dots;
}

// Number n sits at index n − 1, matching NUMBER_DOTS_LIST. The last entry has blocks starting at
// rows 0, 3 and 6 in two columns, which do not overlap, so it lights 24 dots.
const std::vector<Dots> NUMBERS{
    Blocks({{3, 3}}),
    Blocks({{5, 1}, {1, 5}}),
    Blocks({{5, 1}, {3, 3}, {1, 5}}),
    Blocks({{5, 1}, {1, 5}, {1, 1}, {5, 5}}),
    Blocks({{5, 1}, {1, 5}, {1, 1}, {5, 5}, {3, 3}}),
    Blocks({{0, 1}, {0, 5}, {3, 1}, {3, 5}, {6, 1}, {6, 5}}),
};
// The order counts here: the roll test walks this list and expects each face for half a second.
const std::vector<Dots> SHAKING{
    Blocks({{6, 0}, {4, 2}, {6, 6}, {0, 6}}),
    Blocks({{0, 1}, {0, 6}, {3, 3}, {6, 1}, {5, 6}}),
    Blocks({{0, 1}, {3, 1}, {6, 4}, {2, 5}}),
    Blocks({{1, 1}, {6, 0}, {6, 6}, {3, 5}}),
};

// Every test starts from a newly placed target. The helpers call the box's handlers directly, so
// nothing moves on until a test runs frames through Frame or Seconds.
class Dice : public engine::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    testing::MakePlayScene();
    page = engine::testing::MakeBox("Page", root(), {1920, 1080});
    diceTemplate = testing::ShippedPlayTarget("PlayTarget_ElectronicDice");
    placed = PlayTargetPlacement::Place(*diceTemplate, page, "exploring_electronicDice");
    // A fatal assertion in SetUp also keeps the test body from running, so the tests may use box
    // without checking it again.
    ASSERT_TRUE(placed.target);
    box = placed.model->transform()->Find("DiceRest/Dice")->gameObject()->GetComponent<DiceTouchAndDrag>();
    ASSERT_NE(box, nullptr);
    eyes = box->gameObject()->GetComponent<DiceEyes>();
    // Two separate material objects replace the shipped ones, because Lit tells a lit dot from a
    // dark one by comparing material pointers.
    eyes->dotOnMaterial = on;
    eyes->dotOffMaterial = off;
    // One loop can serve the four events because their aliases all name the same Event<>. Each
    // listener takes its own copy of the counter's pointer, as the loop's binding is gone after
    // the iteration.
    for (auto [event, count] : {std::pair{&box->onDiceShaked, &shaked}, {&box->onDicePointerDown, &downs},
                                {&box->onDicePointerDownLong, &longs}, {&box->onDicePointerUp, &ups}})
      event->AddListener([count = count] { ++*count; });
    Frame();
    // The baseline is read after the first frame, so requests made during placement or that frame
    // do not count as new.
    vibrations = engine::Vibration::requests().size();
  }
  // Collects (row, column) of the dots that carry the `on` material at this moment, in the same
  // form as NUMBERS and SHAKING, so that a whole face compares in one step.
  Dots Lit() const {
    Dots lit;
    for (size_t r = 0; r < eyes->dotsRow.size(); ++r)
      for (size_t c = 0; c < eyes->dotsRow[r].dots.size(); ++c)
        if (eyes->dotsRow[r].dots[c]->sharedMaterial() == on) lit.insert({static_cast<int>(r), static_cast<int>(c)});
    return lit;
  }
  // Recomputed from the current position at each call, since the box moves and tilts during a
  // press. Tests that drag keep the value in `from` so that their offsets share one start.
  Vector2 ScreenOfBox() const {
    const Vector3 p = engine::Camera::main()->WorldToScreenPoint(box->transform()->position());
    return {p.x, p.y};
  }
  engine::PointerEventData At(Vector2 p) {
    engine::PointerEventData data;
    data.position = p;
    return data;
  }
  void Down() {
    auto data = At(ScreenOfBox());
    box->OnPointerDown(data);
  }
  void Drag(Vector2 p) {
    auto data = At(p);
    box->OnDrag(data);
  }
  void Up() {
    auto data = At(ScreenOfBox());
    box->OnPointerUp(data);
  }
  static void Seconds(double s) { engine::Loop::RunFor(static_cast<int64_t>(s * 1000)); }
  // Straight-line distance to the camera, not depth along its view, so a sideways move changes it
  // as well. The depth test therefore keeps x fixed at from.x.
  float CameraDistance() const {
    return (box->transform()->position() - engine::Camera::main()->transform()->position()).magnitude();
  }
  size_t NewVibrations() const { return engine::Vibration::requests().size() - vibrations; }

  std::shared_ptr<engine::Template> diceTemplate;
  engine::RectTransform* page = nullptr;
  PlayTargetPlacement::Placed placed;
  DiceTouchAndDrag* box = nullptr;
  DiceEyes* eyes = nullptr;
  std::shared_ptr<engine::Material> on = std::make_shared<engine::Material>(), off = std::make_shared<engine::Material>();
  int shaked = 0, downs = 0, longs = 0, ups = 0;
  size_t vibrations = 0;
};

TEST_F(Dice, ThePatternsAreBuiltFromTheBlockTable) {
  ASSERT_EQ(eyes->NUMBER_DOTS_LIST.size(), 6u);
  ASSERT_EQ(eyes->SHAKING_DOTS_LIST.size(), 4u);
  for (size_t i = 0; i < 6; ++i)
    EXPECT_EQ(Dots(eyes->NUMBER_DOTS_LIST[i].begin(), eyes->NUMBER_DOTS_LIST[i].end()), NUMBERS[i]) << "number " << i + 1;
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(Dots(eyes->SHAKING_DOTS_LIST[i].begin(), eyes->SHAKING_DOTS_LIST[i].end()), SHAKING[i]) << "frame " << i;
  // Vectors compare in order, so this one does fix the sequence within a block: left to right,
  // upper row first.
  EXPECT_EQ(eyes->NUMBER_DOTS_LIST[0], (DiceEyes::Pattern{{3, 3}, {3, 4}, {4, 3}, {4, 4}})) << "a block's order";
  ASSERT_EQ(eyes->dotsRow.size(), 8u);
  for (const DotsColumn& row : eyes->dotsRow) EXPECT_EQ(row.dots.size(), 8u);
}

TEST_F(Dice, AShortPressTiltsTheBoxRaisesDownAndUpAndNeverRolls) {
  Down();
  // Half of the 0.1 s in DRAG_TOUCH_TIME, so the press is still short when it is released.
  Seconds(0.05);
  const engine::Quaternion q = box->transform()->localRotation();
  // For a turn away from identity, w is the cosine of half the angle. A w of 0.9999 is about 1.6
  // degrees, while the full 15 degree tilt gives about 0.991, so a tilt still under way passes
  // too.
  EXPECT_LT(q.w, 0.9999f) << "the box tilts while pressed";
  Up();
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(longs, 0);
  Seconds(1);
  EXPECT_FALSE(box->isShakingDice);
  EXPECT_EQ(shaked, 0);
  EXPECT_EQ(NewVibrations(), 0u);
}

TEST_F(Dice, HoldDragAndReleaseWhileMovingRollsOnceAndShowsTheDrawnNumber) {
  // The second pass shows that the box can roll again after a reset, and that onDiceShaked stays
  // at one call.
  for (int roll = 0; roll < 2; ++roll) {
    Down();
    // Just past DRAG_TOUCH_TIME, so the long press has been raised and has asked for its 40 ms
    // vibration.
    Seconds(0.12);
    ASSERT_EQ(longs, roll + 1);
    ASSERT_EQ(engine::Vibration::requests().back(), 40);
    const Vector2 from = ScreenOfBox();
    Drag({from.x + 200, from.y});
    Seconds(0.05);  // still on its way
    // Seeding, drawing and seeding again lets the test know the number beforehand: the roll
    // repeats the same draw. This holds only while the roll's first use of Random after the
    // release is Range(0, 6).
    engine::Random::InitState(5 + roll);
    const int n = engine::Random::Range(0, 6);
    engine::Random::InitState(5 + roll);
    Up();
    Frame();
    ASSERT_TRUE(box->isShakingDice) << "roll " << roll;
    EXPECT_EQ(engine::Vibration::requests().back(), 40);
    EXPECT_EQ(shaked, 1) << "only the first roll of the play";
    // Each face is read at the start of its 500 ms slot, then the loop runs to the start of the
    // next. The extra frame after the loop gives the number time to appear.
    for (const Dots& frame : SHAKING) {
      EXPECT_EQ(Lit(), frame);
      Seconds(0.5);
    }
    Frame();
    EXPECT_EQ(Lit(), NUMBERS[static_cast<size_t>(n)]) << "number " << n + 1;
    EXPECT_FALSE(box->isShakingDice);
    Seconds(0.5);
    EXPECT_EQ(Lit(), NUMBERS[static_cast<size_t>(n)]) << "a roll never starts twice for one release";
    // Puts the box back at rest, so the second pass does not begin from where the first drag left
    // it.
    box->ResetDiceInstantly();
    Frame();
  }
}

// The counterpart of the moving release: 0.6 s outlasts the 0.5 s of DRAG_SECONDS, so the box
// stands still when the pointer goes up.
TEST_F(Dice, ABoxHeldStillForAFrameBeforeTheReleaseDoesNotRoll) {
  Down();
  Seconds(0.12);
  const Vector2 from = ScreenOfBox();
  Drag({from.x + 100, from.y});
  Seconds(0.6);  // the move has ended
  Up();
  Seconds(1);
  EXPECT_FALSE(box->isShakingDice);
  EXPECT_EQ(shaked, 0);
}

// Screen y sets the depth. By the formula in the next test, with half the height at 540 and a
// width of 1920, y = 100 scales the distance by 1 − 440/1920, about 0.77, and y = 1000 by about
// 1.24.
TEST_F(Dice, DraggingDownBringsTheBoxNearerAndUpPushesItAwayNeverBelowTheFloor) {
  const float rest = CameraDistance();
  Down();
  Seconds(0.12);
  const Vector2 from = ScreenOfBox();
  Drag({from.x, 100});
  Seconds(0.6);
  const float low = CameraDistance();
  Drag({from.x, 1000});
  Seconds(0.6);
  const float high = CameraDistance();
  EXPECT_LT(low, rest);
  EXPECT_GT(high, rest);
  EXPECT_GE(box->transform()->position().y, box->originHeight - 1e-5f);
  Drag({from.x, 0});
  Seconds(0.6);
  EXPECT_NEAR(box->transform()->position().y, box->originHeight, 1e-4f) << "held up at the floor";
}

TEST_F(Dice, TheLastOfQuickDragEventsAloneDecidesTheMove) {
  Down();
  Seconds(0.12);
  const Vector2 from = ScreenOfBox();
  // Counted after the press, so that a tween started by the press itself is not mistaken for one
  // of the drag's.
  const int running = engine::Tweens::ActiveCount();
  // The first two drags aim left of the start and the last one right. If an older move survived,
  // it would show as a step back in x in the loop below.
  Drag({from.x - 400, from.y});
  Frame();
  Drag({from.x - 200, from.y});
  Frame();
  Drag({from.x + 400, from.y});
  Frame();
  EXPECT_EQ(engine::Tweens::ActiveCount(), running + 2) << "one move and one lean run";
  float last = box->transform()->position().x;
  for (int i = 0; i < 40; ++i) {
    Frame();
    const float x = box->transform()->position().x;
    EXPECT_GE(x, last - 1e-6f) << "frame " << i << ": an older drag pulls the box back";
    last = x;
  }
  const engine::Camera* camera = engine::Camera::main();
  const float w = 1920, halfH = 540;
  // Mirrors the depth rule for a drag at height from.y: exactly targetDistance at mid-screen, less
  // below it and more above.
  const float depth = box->targetDistance * (1 - (halfH - from.y) / w);
  Vector3 target = camera->ScreenToWorldPoint(from.x + 400, from.y, depth) - box->firstTouchDelta;
  // The floor is applied after the pointer's offset is taken off, so it limits the box's own
  // position and not the touched point.
  target.y = std::max(target.y, box->originHeight);
  EXPECT_NEAR((box->transform()->position() - target).magnitude(), 0, 1e-4f);
}

TEST_F(Dice, DragEventsInEveryFrameKeepTheBoxMovingAndTheReleaseRolls) {
  Down();
  Seconds(0.12);
  const Vector3 start = box->transform()->position();
  const Vector2 from = ScreenOfBox();
  // As the event system raises them: one drag event in each frame's input dispatch.
  int events = 0;
  // The handler captures local variables by reference, so it has to be removed before the test
  // ends. The target moves 10 pixels further with each event, which gives every frame a new place
  // to go.
  const auto id = engine::Loop::AddPhaseHandler(engine::FramePhase::INPUT, 0, [&] {
    ++events;
    Drag({from.x + 10.0f * static_cast<float>(events), from.y});
  });
  Vector3 last = start;
  for (int i = 0; i < 20; ++i) {
    Frame();
    // The first frame is exempt, since the box need not have moved by the end of the frame that
    // brought the first drag.
    if (i > 0) {
      EXPECT_GT((box->transform()->position() - last).magnitude(), 0) << "frame " << i;
    }
    last = box->transform()->position();
  }
  engine::Loop::RemovePhaseHandler(id);
  Up();
  Frame();
  EXPECT_TRUE(box->isShakingDice) << "released while it moved";
}

TEST_F(Dice, ABoxOffScreenSpringsBackToItsOriginAfterTheRelease) {
  Down();
  Seconds(0.12);
  Drag({5000, 540});
  Frame();
  Up();
  Seconds(0.6);  // the move ran on off screen; once free, the reset takes 0.3 s
  // A kinematic body is not driven by gravity or forces, so the box stays where the next line puts
  // it, 50 units to the side and off the screen.
  box->diceRigidbody->isKinematic = true;
  box->transform()->SetPosition(box->transform()->position() + Vector3{50, 0, 0});
  Frame();
  EXPECT_TRUE(box->isResetting);
  // Slightly longer than OFF_SCREEN_RESET_SECONDS, so the reset has finished when the box is
  // checked.
  Seconds(0.32);
  EXPECT_FALSE(box->isResetting);
  EXPECT_NEAR(box->transform()->localPosition().magnitude(), 0, 1e-4f);
  EXPECT_TRUE(box->IsOnScreen());
}

TEST_F(Dice, LeavingTheBoxBeforeTheLongPressEndsThePressWithoutUp) {
  Down();
  Seconds(0.05);
  auto data = At({0, 0});
  box->OnPointerExit(data);
  EXPECT_FALSE(box->isPointerDown);
  // Brings the total well past 0.1 s: had the exit not ended the press, the long press would be
  // raised here.
  Seconds(0.2);
  EXPECT_EQ(longs, 0);
  EXPECT_EQ(ups, 0);
  EXPECT_FALSE(box->diceRigidbody->isKinematic);
}

}  // namespace
}  // namespace KIVO
