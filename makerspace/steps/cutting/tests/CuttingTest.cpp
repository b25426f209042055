// The two cutters on a 1080 × 2000 screen (movements as the drag handler receives them), and the
// cutting step kinds: placement, the smart farm's fall-out and the wastebin's double check.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "makerspace/steps/cutting/Cutting.h"
#include "platform/camera/Camera.h"
#include "platform/core/device/Screen.h"
#include "platform/core/device/Vibration.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"
#include "platform/device/render/Renderer.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/testing/UiTestSupport.h"
#include "platform/world/driver/WorldDriver.h"
#include "platform/world/physics/Collider.h"
#include "platform/world/pointer/PhysicsRaycaster.h"

namespace KIVO {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float EDGE = 0.0004f;  // each mask 10 advances away from its line

class Cutting : public engine::testing::UiTest {
 protected:
  // On this screen the cutter's vertical split lies at x 540 and its band at 0.45 × 2000 = y 900;
  // the coordinates in the tests are chosen around these two values.
  void SetUp() override {
    UiTest::SetUp();
    engine::Screen::SetResolution(1080, 2000);
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<engine::Camera>();
  }
  // Steps 60 frames per second of test time. Adding 0.5 rounds to the nearest frame, so 0.4 s is
  // 24 frames even if the product falls just short.
  static void Frames(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Frame();
  }
  // The request count stands in for advances, since Cut asks for exactly one vibration per
  // advance.
  static size_t Vibrations() { return engine::Vibration::requests().size(); }

  // Each mask starts on the side it travels from: top and right at +EDGE, bottom and left at
  // -EDGE, all moving toward 0. DiceTop and DiceBottomCut are children of the sheet, not of the
  // cutter, because finishing deactivates the cutter's object and would hide anything under it.
  CuttingDiceTop* MakeCutter() {
    engine::GameObject* sheet = engine::GameObject::Create("Sheet");
    engine::GameObject* obj = engine::GameObject::Create("Cutter", sheet);
    auto* c = obj->AddComponent<CuttingDiceTop>();
    auto mask = [&](const char* name, Vector3 at) {
      engine::GameObject* m = engine::GameObject::Create(name, obj);
      m->transform()->SetLocalPosition(at);
      return m->transform();
    };
    c->maskTop = mask("Top", {EDGE, 0, 0});
    c->maskRight = mask("Right", {0, EDGE, 0});
    c->maskBottom = mask("Bottom", {-EDGE, 0, 0});
    c->maskLeft = mask("Left", {0, -EDGE, 0});
    c->scissors = engine::GameObject::Create("Scissors", obj);
    c->diceTop = engine::GameObject::Create("DiceTop", sheet);
    c->diceBottomCut = engine::GameObject::Create("DiceBottomCut", sheet);
    c->diceTop->SetActive(false);
    c->diceBottomCut->SetActive(false);
    c->onCutFinished.AddListener([this] { ++finished; });
    return c;
  }
  // Feeds one edge's movement until the cutter switches edge (or finishes); returns the advances.
  int TraceEdge(CuttingDiceTop* c, Vector2 at, Vector2 delta) {
    const int order = c->order;
    int advances = 0;
    // The last edge leaves order at 3, so its end shows only in endCutting. The limit of 100 stops
    // the loop if neither changes.
    for (int i = 0; i < 100 && c->order == order && !c->endCutting; ++i) {
      const size_t before = Vibrations();
      c->Cut(at, delta);
      advances += static_cast<int>(Vibrations() - before);
    }
    return advances;
  }

  engine::Camera* camera = nullptr;
  int finished = 0;
};

// y 890 lies under the band at 900 and does nothing; y 900 is on it and counts, because the
// comparison is inclusive. The last movement is high enough but has a negative x delta.
TEST_F(Cutting, TheTopEdgeIsCutAtOrAboveTheBandWithOneVibrationPerMovement) {
  CuttingDiceTop* c = MakeCutter();
  const size_t before = Vibrations();
  c->Cut({540, 890}, {3, 0});
  EXPECT_FLOAT_EQ(c->maskTop->localPosition().x, EDGE);
  EXPECT_EQ(Vibrations(), before);
  c->Cut({540, 900}, {3, 0});
  EXPECT_NEAR(c->maskTop->localPosition().x, EDGE - 0.00004f, 1e-9);
  ASSERT_EQ(Vibrations(), before + 1);
  EXPECT_EQ(engine::Vibration::requests().back(), 40);
  c->Cut({540, 1500}, {-3, 0});  // leftwards: nothing
  EXPECT_NEAR(c->maskTop->localPosition().x, EDGE - 0.00004f, 1e-9);
}

TEST_F(Cutting, AClockwiseTraceCutsEdgeByEdgeAndTheRestMovesAway) {
  // The first three movements stay at y 500, under the band, so the top edge cannot take them
  // either, even where their x delta is 0 and would pass its direction test.
  CuttingDiceTop* c = MakeCutter();
  // Out of turn: the right, bottom and left edges do not move while the top one is cut.
  c->Cut({900, 500}, {0, -3});
  c->Cut({300, 500}, {-3, 0});
  c->Cut({300, 500}, {0, 3});
  EXPECT_FLOAT_EQ(c->maskTop->localPosition().x, EDGE);
  EXPECT_FLOAT_EQ(c->maskRight->localPosition().y, EDGE);
  EXPECT_FLOAT_EQ(c->maskBottom->localPosition().x, -EDGE);
  EXPECT_FLOAT_EQ(c->maskLeft->localPosition().y, -EDGE);

  const int top = TraceEdge(c, {540, 1500}, {4, 0});
  EXPECT_EQ(c->order, 1);
  // The switching movement itself moved nothing.
  EXPECT_FLOAT_EQ(c->maskRight->localPosition().y, EDGE);
  const int right = TraceEdge(c, {900, 1000}, {0, -4});
  EXPECT_EQ(c->order, 2);
  const int bottom = TraceEdge(c, {540, 600}, {-4, 0});
  EXPECT_EQ(c->order, 3);
  // Here the trace stops on endCutting, at the extra movement that finds the left mask at its
  // line.
  const int left = TraceEdge(c, {200, 1000}, {0, 4});
  // At least ten, not exactly ten: repeated float steps can leave a mask a hair short of 0, which
  // costs one more advance.
  for (int advances : {top, right, bottom, left}) EXPECT_GE(advances, 10);
  ASSERT_TRUE(c->endCutting);
  EXPECT_FALSE(c->gameObject()->activeSelf());
  EXPECT_TRUE(c->diceTop->activeSelf());
  EXPECT_TRUE(c->diceBottomCut->activeSelf());
  // Finishing only builds the sequence; the event waits for its start on the next frame.
  EXPECT_EQ(finished, 0);
  Frame();
  EXPECT_EQ(finished, 1);  // when the motion starts
  // One second brings z to 4 and the next brings y to -1, as the two moves are appended, not
  // joined.
  Frames(1);
  EXPECT_NEAR(c->diceBottomCut->transform()->localPosition().z, 4, 1e-4);
  Frames(1);
  EXPECT_NEAR(c->diceBottomCut->transform()->localPosition().y, -1, 1e-4);

  const size_t before = Vibrations();
  c->Cut({200, 1000}, {0, 4});
  c->Cut({540, 1500}, {4, 0});
  EXPECT_EQ(Vibrations(), before);
  Frames(0.5);
  EXPECT_EQ(finished, 1);
}

// The sheet sits two units in front of the camera at the screen centre, and the box collider gives
// the ray something to hit. The second finger move goes from (540, 890) to (580, 900), so its x
// delta is positive and its y just reaches the band: one advance.
TEST_F(Cutting, InjectedFingersReachTheCutterThroughTheCamerasRayCaster) {
  camera->gameObject()->AddComponent<engine::PhysicsRaycaster>();
  CuttingDiceTop* c = MakeCutter();
  c->transform()->parent()->SetPosition(camera->ScreenToWorldPoint(540, 1000, 2));
  c->gameObject()->AddComponent<engine::BoxCollider>()->size = {2, 2, 0.01f};
  ASSERT_TRUE(engine::ui::Fingers("down 0 500 900; frame").ok);
  EXPECT_FALSE(c->scissors->activeSelf());
  const size_t before = Vibrations();
  ASSERT_TRUE(engine::ui::Fingers("move 0 540 890; frame").ok);  // below 0.45 H
  EXPECT_FLOAT_EQ(c->maskTop->localPosition().x, EDGE);
  ASSERT_TRUE(engine::ui::Fingers("move 0 580 900; frame; up 0; frame").ok);
  EXPECT_NEAR(c->maskTop->localPosition().x, EDGE - 0.00004f, 1e-9);
  EXPECT_EQ(Vibrations(), before + 1);
}

TEST_F(Cutting, APressOnTheCutterHidesTheScissors) {
  CuttingDiceTop* c = MakeCutter();
  engine::PointerEventData press;
  c->OnPointerDown(press);
  EXPECT_FALSE(c->scissors->activeSelf());
}

class CircleCut : public Cutting {
 protected:
  // baseAngle must be set before the frame, since Start reads it there and lowers it by 90.
  // Without the sprite renderer materialRadial would return null.
  CutCircleBox* MakeCircle(float baseAngle) {
    engine::GameObject* obj = engine::GameObject::Create("Circle");
    obj->AddComponent<engine::SpriteRenderer>();
    auto* c = obj->AddComponent<CutCircleBox>();
    c->baseAngle = baseAngle;
    c->onCutting.AddListener([this] { ++cut; });
    Frame();  // first activation
    return c;
  }
  // In the cut's own frame for a base angle of 90 (θ 0): u is Δx and v is Δy.
  static constexpr Vector2 QUARTER_DIRECTION[4] = {{1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
  int cut = 0;
};

// 360 / 2.5 is 144 advances, 36 per quarter. The first quarter needs no switch, which leaves
// three.
TEST_F(CircleCut, StartsAtItsAngleAndAFullCircleTakes144AdvancesAndThreeSwitches) {
  CutCircleBox* c = MakeCircle(90);
  EXPECT_FLOAT_EQ(c->materialRadial()->GetFloat("_Angle"), 90);
  EXPECT_FLOAT_EQ(c->materialRadial()->GetFloat("_Arc2"), 0);
  EXPECT_FLOAT_EQ(c->baseAngle, 0);
  int advances = 0, switches = 0;
  for (int q = 0; q < 4; ++q) {
    while (c->arcAngle < 90 * (q + 1)) {
      const float before = c->arcAngle;
      c->Cut(QUARTER_DIRECTION[q]);
      (c->arcAngle > before ? advances : switches) += 1;
      // Ends the test instead of looping forever if a quarter stops advancing.
      ASSERT_LT(advances + switches, 200);
    }
    EXPECT_FLOAT_EQ(c->materialRadial()->GetFloat("_Arc2"), c->arcAngle);
  }
  EXPECT_EQ(advances, 144);
  EXPECT_EQ(switches, 3);
  EXPECT_FLOAT_EQ(c->arcAngle, 360);
  // At 360 the cut is full but not yet reported; the next movement sets the flag and fires the
  // event, and the one after is ignored.
  EXPECT_FALSE(c->isEndCutting);
  EXPECT_EQ(cut, 0);
  c->Cut({5, 5});
  EXPECT_TRUE(c->isEndCutting);
  EXPECT_EQ(cut, 1);
  c->Cut({5, 5});
  EXPECT_EQ(cut, 1);
}

TEST_F(CircleCut, AtTheEndOfTheFirstQuarterTheNextMovementOnlySwitches) {
  CutCircleBox* c = MakeCircle(90);
  c->arcAngle = 87.5f;
  c->Cut(QUARTER_DIRECTION[0]);
  EXPECT_FLOAT_EQ(c->arcAngle, 90);
  // Quarter 1 leaves order alone, so it is still 0 after the advance to 90.
  EXPECT_EQ(c->order, 0);
  c->Cut({1, -1});  // any direction
  EXPECT_FLOAT_EQ(c->arcAngle, 90);
  EXPECT_EQ(c->order, 1);
  c->Cut(QUARTER_DIRECTION[1]);
  EXPECT_FLOAT_EQ(c->arcAngle, 92.5f);
}

TEST_F(CircleCut, TracedBackwardsItNeverAdvances) {
  // With θ 0 the movement gives u -1 and v 1, both against the first quarter's signs. The arc
  // stays at 0, so the quarter never changes and all forty are refused.
  CutCircleBox* c = MakeCircle(90);
  const size_t before = Vibrations();
  for (int i = 0; i < 40; ++i) c->Cut({-1, 1});  // the fourth quarter's way, from the start
  EXPECT_FLOAT_EQ(c->arcAngle, 0);
  EXPECT_EQ(Vibrations(), before);
}

TEST_F(CircleCut, TheMovementIsTurnedIntoTheCutsFrame) {
  // baseAngle 180: θ 90°, u = −Δy and v = Δx; the first quarter wants Δy ≤ 0 and Δx ≤ 0.
  CutCircleBox* c = MakeCircle(180);
  // Here u is 1 but v is 1 too, so it is refused; at baseAngle 90 the same movement would advance.
  // The next one gives u 1 and v -1 and passes.
  c->Cut({1, -1});
  EXPECT_FLOAT_EQ(c->arcAngle, 0);
  c->Cut({-1, -1});
  EXPECT_FLOAT_EQ(c->arcAngle, 2.5f);
}

class CuttingSteps : public Cutting {
 protected:
  // The object is made inactive before the component is added, so a test can fill in references
  // and settings before Start runs.
  template <class T>
  T* MakeStep(engine::Transform*& model, engine::Transform*& hole) {
    engine::GameObject* obj = engine::GameObject::Create("Step");
    obj->SetActive(false);
    T* step = obj->AddComponent<T>();
    model = engine::GameObject::Create("Sheet", obj)->transform();
    hole = engine::GameObject::Create("Hole", model->gameObject())->transform();
    step->OnEnd = [this] { ++ends; };
    return step;
  }
  int ends = 0;
};

TEST_F(CuttingSteps, TheSheetIsPlacedAtTheScreenCentreAtItsScaledDepth) {
  engine::Transform *model = nullptr, *hole = nullptr;
  auto* step = MakeStep<CuttingDiceTopStep>(model, hole);
  step->diceTransform = model;
  step->depth = 0.6f;
  step->offsetPercentageY = 0.1f;
  step->gameObject()->SetActive(true);
  Frame();
  // The offset raises the centre by a tenth, from 1000 to 1100 pixels, and the depth of 0.6 is
  // scaled by 1080/1920 to 0.3375.
  const Vector3 expected = camera->ScreenToWorldPoint(540, 1.1f * 1000, 0.6f * 1080 / 1920);
  EXPECT_NEAR((model->position() - expected).magnitude(), 0, 1e-5);
  Frames(3);
  EXPECT_EQ(ends, 0);  // ends only through its template
}

TEST_F(CuttingSteps, TheSmartFarmHolePiecesFallOutAndTheStepEndsAsTheyStart) {
  struct Case {
    bool front;
    Vector3 afterFirst, atEnd;
  };
  for (const Case& k : {Case{true, {0, 0, 0.2f}, {0, -1, 0.2f}}, Case{false, {0, 0.2f, 0}, {0, 0.2f, 1.5f}}}) {
    engine::Transform *model = nullptr, *hole = nullptr;
    // The cast gives both branches the base pointer type; the two step classes are siblings, whose
    // pointers have no common type on their own.
    CuttingSmartFarmStep* step = k.front ? static_cast<CuttingSmartFarmStep*>(MakeStep<CuttingSmartFarmFrontStep>(model, hole))
                                         : MakeStep<CuttingSmartFarmTopStep>(model, hole);
    step->smartFarmTransform = model;
    step->holePartTransform = hole;
    step->gameObject()->SetActive(true);
    Frame();
    ends = 0;
    step->PlayHolePartAnimation();
    // Building the sequence doesn't end the step; its start on the next frame does.
    EXPECT_FALSE(step->isEnd);
    Frame();
    EXPECT_TRUE(step->isEnd) << k.front;
    // With the frame above this makes 31 frames, one past the first move's 0.5 s.
    Frames(0.5);
    // The first move's axis is at its end; the second one has begun.
    const Vector3 at = hole->localPosition();
    EXPECT_NEAR(k.front ? at.z : at.y, 0.2f, 1e-4) << k.front;
    EXPECT_EQ(ends, 1);
    Frames(1.5);
    EXPECT_NEAR((hole->localPosition() - k.atEnd).magnitude(), 0, 1e-4) << k.front;
    engine::Object::Destroy(step->gameObject());
    Frame();
  }
}

TEST_F(CuttingSteps, TheWastebinEndsAfterBothCirclesWhicheverFirstAndTheDrop) {
  for (bool leftFirst : {true, false}) {
    engine::Transform *model = nullptr, *piece = nullptr;
    auto* step = MakeStep<CuttingWastebinFrontStep>(model, piece);
    step->wastebinTransform = model;
    step->cutBox = piece;
    auto circle = [&](const char* name) {
      engine::GameObject* obj = engine::GameObject::Create(name, model->gameObject());
      obj->AddComponent<engine::SpriteRenderer>();
      auto* c = obj->AddComponent<CutCircleBox>();
      c->baseAngle = 90;
      return c;
    };
    step->cutCircleBoxLeft = circle("Left");
    step->cutCircleBoxRight = circle("Right");
    step->gameObject()->SetActive(true);
    Frame();
    // Puts the arc at its full value, so a single movement ends the circle and fires onCutting.
    auto finish = [](CutCircleBox* c) {
      c->arcAngle = 360;
      c->Cut({1, 1});
    };
    finish(leftFirst ? step->cutCircleBoxLeft.Get() : step->cutCircleBoxRight.Get());
    // Two seconds is longer than the whole drop, so an unmoved piece shows that one circle alone
    // doesn't start it.
    Frames(2);
    EXPECT_EQ(ends, 0);
    EXPECT_FLOAT_EQ(piece->localPosition().y, 0);
    finish(leftFirst ? step->cutCircleBoxRight.Get() : step->cutCircleBoxLeft.Get());
    Frames(0.4);
    EXPECT_NEAR(piece->localPosition().z, 0.05f, 1e-4);
    // This makes 54 of the 60 frames the drop lasts, so the step must still be open; the 9 frames
    // further down pass the end.
    Frames(0.5);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(step->isEnd);
    Frames(0.15);
    EXPECT_NEAR(piece->localPosition().y, -0.7f, 1e-4);
    EXPECT_TRUE(step->isEnd);
    Frame();
    EXPECT_EQ(ends, 1) << leftFirst;
    engine::Object::Destroy(step->gameObject());
    Frame();
    ends = 0;
  }
}

}  // namespace
}  // namespace KIVO
