// The fold handle's drag rule and line, the dice box's turn after both folds, piercing by taps on
// the sheet (through the touch service and a real ray), and the hook's path depth and catch test.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "makerspace/steps/papercraft/Papercraft.h"
#include "platform/camera/Camera.h"
#include "platform/core/device/Screen.h"
#include "platform/core/device/Vibration.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/templates/Template.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/testing/UiTestSupport.h"
#include "platform/world/driver/WorldDriver.h"
#include "platform/world/gestures/TouchService.h"
#include "platform/world/physics/Collider.h"

namespace KIVO {
namespace {

using engine::Vector2;
using engine::Vector3;

// Fixture shared by the fold tests and, through Piercing and Hooking, by the rest. It supplies a
// camera, a frame runner and ready-made fold handles; folded counts the onFolded events of the
// handles made through MakeHandle.
class Papercraft : public engine::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    // The tag is what makes this the main camera, which the steps and the hook need to turn screen
    // points into world points.
    cam->tag = "MainCamera";
    camera = cam->AddComponent<engine::Camera>();
  }
  static void Frames(double seconds) {
    // Counts sixty frames to a second and rounds to the nearest whole one: 0.45 gives 27.5 before
    // the cast, so 27 frames.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Frame();
  }

  // Builds a handle with its hinge already standing at startAngle, so that a drag can begin from
  // either limit. The object is a root of its own, not a child of a step, and is active at once.
  BoxFoldingHandle* MakeHandle(float minAngle, float maxAngle, bool isTargetMin, float startAngle = 0) {
    engine::GameObject* obj = engine::GameObject::Create("Handle");
    auto* h = obj->AddComponent<BoxFoldingHandle>();
    engine::GameObject* hinge = engine::GameObject::Create("Bone", obj);
    hinge->transform()->SetLocalEulerAngles({0, 0, startAngle});
    h->bone = hinge->transform();
    h->minAngle = minAngle;
    h->maxAngle = maxAngle;
    h->isTargetMin = isTargetMin;
    h->lineRenderer = obj->AddComponent<engine::LineRenderer>();
    // Two points a fixed distance apart in world space, so the line test can compare the
    // renderer's positions with known coordinates.
    for (float x : {-1.0f, 1.0f}) {
      engine::GameObject* p = engine::GameObject::Create("Point", obj);
      p->transform()->SetPosition({x, 0.5f, 2});
      h->lineRendererPoints.emplace_back(p->transform());
    }
    // The listener adds to the fixture's one counter, so two handles in the same test count
    // together.
    h->onFolded.AddListener([this] { ++folded; });
    return h;
  }
  // One drag: begin at x 500, then each movement to 500 + offset.
  static void Drag(BoxFoldingHandle* h, std::vector<float> offsets) {
    // Offsets are measured from the begin point, not from the previous movement: {-30, -60, -90}
    // ends 90 pixels left of the start, not 180. No end-drag is sent, as the handle doesn't take
    // one.
    engine::PointerEventData e;
    e.position = {500, 500};
    h->OnBeginDrag(e);
    for (float dx : offsets) {
      e.position = {500 + dx, 500};
      h->OnDrag(e);
    }
  }

  engine::Camera* camera = nullptr;
  int folded = 0;
};

TEST_F(Papercraft, AFlapFoldsWhenTheClampedDragAngleReachesItsTarget) {
  struct Case {
    float minAngle, maxAngle;
    bool isTargetMin;
    float start;
    std::vector<float> drag;
    bool folds;
  };
  // A pixel of drag is a degree of turn here, and the target is met within TARGET_TOLERANCE, 0.5
  // degrees. So 119.6 folds, being 0.4 short of 120, while 119.4 is 0.6 short and -89 a whole
  // degree.
  const Case cases[] = {
      {-90, 0, true, 0, {-30, -60, -90}, true},   // read back as 270
      {-90, 0, true, 0, {-30, -89}, false},
      {-90, 0, true, 0, {-200}, true},            // clamped to the limit
      {-90, 0, false, -90, {30, 90}, true},       // a target of 0 with a negative minimum
      {0, 120, false, 0, {119.6f}, true},
      {0, 120, false, 0, {119.4f}, false},
  };
  for (const Case& k : cases) {
    // The counter outlives the loop's handles, so it is cleared before each case.
    folded = 0;
    BoxFoldingHandle* h = MakeHandle(k.minAngle, k.maxAngle, k.isTargetMin, k.start);
    Drag(h, k.drag);
    EXPECT_EQ(h->isFolded, k.folds) << k.minAngle << " " << k.drag.back();
    EXPECT_EQ(folded, k.folds ? 1 : 0);
  }
}

TEST_F(Papercraft, OnFoldedComesOnEveryMovementAtTheTargetAndLeavingClearsIt) {
  BoxFoldingHandle* h = MakeHandle(-90, 0, true);
  // -90, -95 and -120 all clamp to -90 and so raise the event three times; -40 is 50 degrees off
  // the target and clears isFolded. A listener must therefore put up with repeated calls for one
  // fold.
  Drag(h, {-90, -95, -120, -40});
  EXPECT_EQ(folded, 3);
  EXPECT_FALSE(h->isFolded);
  // Euler angles read back without a sign, so the hinge at -40 reports 320.
  EXPECT_NEAR(h->bone->localEulerAngles().z, 320, 1e-3);
}

TEST_F(Papercraft, AReGrabbedFlapGoesOnFromWhereItStands) {
  BoxFoldingHandle* h = MakeHandle(-90, 0, true);
  // The three drags add up because each starts from the angle the hinge has reached: -60, then -60
  // - 29 = -89, then -89 - 1 = -90. Starting again from zero would leave the last one at -1.
  Drag(h, {-60});
  EXPECT_FALSE(h->isFolded);
  Drag(h, {-29});
  EXPECT_FALSE(h->isFolded);
  Drag(h, {-1});
  EXPECT_TRUE(h->isFolded);
  // The start angle is the signed one. Had it been taken as read back, 271, clamping to the range
  // -90 to 0 would have thrown the flap to the wrong limit.
  EXPECT_FLOAT_EQ(h->firstBoneRotationZ, -89);
}

TEST_F(Papercraft, TheFoldLineFadesOutAtTheTargetAndBackInOverHalfASecond) {
  BoxFoldingHandle* h = MakeHandle(-90, 0, true);
  // No step owns this handle, so the test itself asks for the line to be laid through the points.
  h->UpdateRenderPoints();
  ASSERT_EQ(h->lineRenderer->positionCount(), 2);
  EXPECT_NEAR((h->lineRenderer->GetPosition(1) - Vector3{1, 0.5f, 2}).magnitude(), 0, 1e-5);
  Drag(h, {-90});
  // Half of the 0.5 second fade, so the alpha must be somewhere between its ends; the loose bounds
  // allow for easing.
  Frames(0.25);
  EXPECT_GT(h->lineRenderer->startColor.a, 0.05f);
  EXPECT_LT(h->lineRenderer->endColor.a, 0.95f);
  // Brings the total to 0.55 seconds, just past the end of the fade.
  Frames(0.3);
  EXPECT_FLOAT_EQ(h->lineRenderer->startColor.a, 0);
  EXPECT_FLOAT_EQ(h->lineRenderer->endColor.a, 0);
  Drag(h, {-100});  // still folded: no new fade
  // The flap stands at -90, so this takes it to -60, off the target, and the line has to come
  // back.
  Drag(h, {30});
  Frames(0.55);
  EXPECT_FLOAT_EQ(h->lineRenderer->startColor.a, 1);
  EXPECT_FLOAT_EQ(h->lineRenderer->endColor.a, 1);
}

TEST_F(Papercraft, ADisabledHandleIgnoresDrags) {
  BoxFoldingHandle* h = MakeHandle(-90, 0, true);
  h->SetDisableHandle();
  Drag(h, {-90});
  EXPECT_FALSE(h->isFolded);
  EXPECT_NEAR(h->bone->localEulerAngles().z, 0, 1e-3);
  engine::PointerEventData e;
  e.position = {42, 0};
  // Fifty comes out only if the disabled handle ignored the begin as well. Had it recorded the
  // touch at x 500, the distance would be -450.
  EXPECT_FLOAT_EQ(h->CalculateDragDistanceX({50, 0, 0}), 50);
}

TEST_F(Papercraft, BothFoldsTurnTheBoxAfterHalfASecondWhileTheTrayArrives) {
  engine::GameObject* obj = engine::GameObject::Create("FoldStep");
  // The step stays inactive while its references are filled in, so that its Start, which runs
  // after activation, finds them set.
  obj->SetActive(false);
  auto* step = obj->AddComponent<FoldingDiceBoxStep>();
  engine::GameObject* dice = engine::GameObject::Create("Dice", obj);
  step->diceTransform = dice->transform();
  BoxFoldingHandle* right = MakeHandle(-90, 0, true);
  // The flaps mirror each other: the right one folds towards its minimum, the left one towards its
  // maximum, so they are dragged in opposite directions.
  BoxFoldingHandle* left = MakeHandle(0, 90, false);
  step->foldingHandleRight = right;
  step->foldingHandleLeft = left;
  engine::RectTransform* panel = engine::testing::MakeBox("Tray", root(), {400, 1080});
  panel->anchoredPosition = {400, 0};
  auto* tray = panel->gameObject()->AddComponent<MakingAssemblyTray>();
  tray->trayPanel = panel;
  step->makingAssemblyTray = tray;
  step->velcroLeft = engine::GameObject::Create("VelcroLeft", obj);
  step->velcroRight = engine::GameObject::Create("VelcroRight", obj);
  step->SetVelcroActivation(false);
  int ends = 0;
  step->OnEnd = [&] { ++ends; };
  obj->SetActive(true);
  Frame();
  // The test never called UpdateRenderPoints on this handle, so the two positions show that the
  // step did it when it started.
  EXPECT_EQ(right->lineRenderer->positionCount(), 2);

  Drag(right, {-90});
  Frames(1);
  EXPECT_FLOAT_EQ(panel->anchoredPosition.x, 400);  // one fold: nothing
  Drag(left, {90});
  EXPECT_TRUE(right->isDisable);
  EXPECT_TRUE(left->isDisable);
  // Still inside the 500 ms delay that begins with the second fold.
  Frames(0.45);
  EXPECT_FLOAT_EQ(panel->anchoredPosition.x, 400);
  // Now 1.05 seconds after the second fold, about half way through the one second turn. The velcro
  // must still be off, since it belongs to the finished box.
  Frames(0.6);
  EXPECT_LT(panel->anchoredPosition.x, 400);  // the tray is on its way while the box turns
  EXPECT_FALSE(step->velcroLeft->activeSelf());
  // At 1.55 seconds both the delay and the turn, 1.5 together, are over.
  Frames(0.5);
  EXPECT_NEAR((dice->transform()->position() - Vector3{0, -0.15f, 3}).magnitude(), 0, 1e-4);
  const engine::Quaternion target = engine::Quaternion::Euler(90, 0, 0);
  // A quaternion and its negative are the same rotation, so the dot product is compared by its
  // absolute value.
  EXPECT_GT(std::abs(engine::Quaternion::Dot(dice->transform()->rotation(), target)), 0.9999f);
  EXPECT_TRUE(step->velcroLeft->activeSelf());
  EXPECT_TRUE(step->velcroRight->activeSelf());
  // Without the lock this drag would take the flap from -90 to -30 and clear isFolded.
  Drag(right, {60});  // disabled for good
  EXPECT_TRUE(right->isFolded);
  Frames(1);
  EXPECT_EQ(ends, 0);  // ends only through its template
}

class Piercing : public Papercraft {
 protected:
  // A sheet 2 × 2 at the piercing step's place (its centre on screen, 5 in front), three markers, and
  // a small box in front of its left part that catches taps there first.
  void Make() {
    engine::GameObject* obj = engine::GameObject::Create("PiercingStep");
    obj->SetActive(false);
    step = obj->AddComponent<PiercingHoleInterationStep>();
    sheet = engine::GameObject::Create("Sheet", obj);
    sheet->transform()->SetLocalPosition({0, 0, 5});
    auto* box = sheet->AddComponent<engine::BoxCollider>();
    box->size = {2, 2, 0.01f};
    step->piercingTarget = sheet;
    blocker = engine::GameObject::Create("Blocker", obj);
    // Its y of 0.2 cancels the 0.2 by which the step is lowered, and at depth 4 it stands one unit
    // nearer to the camera than the sheet.
    blocker->transform()->SetLocalPosition({-0.8f, 0.2f, 4});
    blocker->AddComponent<engine::BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
    engine::GameObject* guide = engine::GameObject::Create("Guide", obj);
    step->piercingGuide = guide->AddComponent<engine::SpriteRenderer>();
    for (int i = 0; i < 3; ++i) step->piercingSteps.emplace_back(engine::GameObject::Create("Hole", sheet));
    // An effect with nothing but a transform is enough, as the tests just count its copies by
    // name.
    step->piercingEffect = engine::Template::Parse(R"({"name": "Effect", "components": [{"type": "Transform"}]})");
    step->OnEnd = [this] { ++ends; };
    // The step itself sits at the camera's depth, so the sheet's local z of 5 is its whole
    // distance; the default of 5 would put it 10 away.
    step->cameraDepth = 0;
    obj->SetActive(true);
    Frame();
  }
  // The tap takes the real route through input and ray. A failed ASSERT marks the test as failed
  // but returns from this helper alone, so the test body goes on.
  static void Tap(Vector3 world) { ASSERT_TRUE(engine::ui::TapWorld(world).ok); }
  // Half a unit right of the centre, clear of the blocker on the left. It is worked out anew at
  // each tap because the shake moves the step and the sheet with it.
  Vector3 SheetPoint() const { return sheet->transform()->position() + Vector3{0.5f, 0, 0}; }
  int Effects() const {
    int n = 0;
    for (int i = 0; i < step->transform()->childCount(); ++i) n += step->transform()->GetChild(i)->gameObject()->name == "Effect(Clone)";
    return n;
  }

  PiercingHoleInterationStep* step = nullptr;
  engine::GameObject* sheet = nullptr;
  engine::GameObject* blocker = nullptr;
  int ends = 0;
};

TEST_F(Piercing, FiveTapsAHoleThreeHolesEndTheStepAtTheFifteenthCountedTap) {
  Make();
  EXPECT_EQ(engine::TouchService::holderCount(), 1);
  EXPECT_TRUE(step->piercingSteps[0]->activeSelf());
  EXPECT_FALSE(step->piercingSteps[1]->activeSelf());
  const size_t vibrations = engine::Vibration::requests().size();
  // One tap short of the hole, so the guide must still show and the counter stand at 4.
  for (int i = 0; i < 4; ++i) Tap(SheetPoint());
  EXPECT_EQ(step->currentTouchCount, 4);
  EXPECT_TRUE(step->piercingGuide->gameObject()->activeSelf());
  Tap(blocker->transform()->position());  // the ray meets the blocker first
  EXPECT_EQ(step->currentTouchCount, 4);
  Tap(SheetPoint());
  EXPECT_EQ(step->currentPiercingStep, 1);
  EXPECT_EQ(step->currentTouchCount, 0);
  EXPECT_FALSE(step->piercingGuide->gameObject()->activeSelf());
  EXPECT_FALSE(step->piercingSteps[0]->activeSelf());
  EXPECT_TRUE(step->piercingSteps[1]->activeSelf());
  EXPECT_EQ(Effects(), 1);
  // With the five before, this makes 14 counted taps: the second hole was finished at the tenth,
  // and the third lacks one.
  for (int i = 0; i < 9; ++i) Tap(SheetPoint());
  EXPECT_FALSE(step->isEnd);
  EXPECT_EQ(step->currentPiercingStep, 2);
  Tap(SheetPoint());
  EXPECT_TRUE(step->isEnd);
  EXPECT_EQ(Effects(), 3);
  // Sixteen taps were made but one met the blocker, so 15 vibrations show that an uncounted tap
  // gives none.
  EXPECT_EQ(engine::Vibration::requests().size(), vibrations + 15);
  Frame();
  EXPECT_EQ(ends, 1);
}

TEST_F(Piercing, TheSheetIsPlacedBelowTheScreenCentreAndShakesBackToItsPlace) {
  Make();
  // Half of 1920 by 1080, at the depth of 0 that Make sets; the step is expected LOWER_BY, 0.2,
  // beneath it.
  const Vector3 centre = camera->ScreenToWorldPoint(960, 540, 0);
  EXPECT_NEAR((step->transform()->position() - Vector3{centre.x, centre.y - 0.2f, 0}).magnitude(), 0, 1e-5);
  const Vector3 rest = step->transform()->position();
  Tap(SheetPoint());
  // Longer than the 0.3 second shake, which must leave no offset behind, or repeated taps would
  // make the sheet drift.
  Frames(0.4);
  EXPECT_NEAR((step->transform()->position() - rest).magnitude(), 0, 1e-5);
}

TEST_F(Piercing, TheStepReleasesTheTouchServiceAndStopsListeningWhenDestroyed) {
  Make();
  engine::Object::Destroy(step->gameObject());
  // Lets the destruction take effect before the holders are counted.
  Frame();
  EXPECT_EQ(engine::TouchService::holderCount(), 0);
  // The service is taken again so that the event is raised while it is in use, as it would be with
  // another step on screen.
  engine::TouchService::Acquire();
  engine::Finger finger;
  engine::TouchService::OnFingerTap.Invoke(&finger);  // no listener left to reach the gone step
  engine::TouchService::Release();
}

class Hooking : public Papercraft {
 protected:
  // With pathPoints below three the path is left short, which is how the inert hook is made.
  void Make(int pathPoints = 3) {
    engine::GameObject* obj = engine::GameObject::Create("RubberRingStep");
    obj->SetActive(false);
    step = obj->AddComponent<RubberRingStep>();
    engine::GameObject* h = engine::GameObject::Create("Hook", obj);
    h->transform()->SetLocalPosition({0, -0.3f, 0});
    hook = h->AddComponent<DraggableHook>();
    // The path dips in the middle: z goes from 0.2 to -0.2 and back, so a depth that ignored the
    // screen x would show up.
    const Vector3 path[3] = {{-0.4f, 0, 0.2f}, {0, 0, -0.2f}, {0.4f, 0, 0.2f}};
    for (int i = 0; i < pathPoints; ++i) {
      engine::GameObject* p = engine::GameObject::Create("Point", obj);
      p->transform()->SetLocalPosition(path[i]);
      hook->pointTransforms.emplace_back(p->transform());
    }
    // The right end is higher than the left, so the catch line slopes and a test against one fixed
    // height would fail.
    for (Vector3 end : {Vector3{-0.2f, 0.1f, 0}, Vector3{0.2f, 0.15f, 0}}) {
      engine::GameObject* p = engine::GameObject::Create("Catch", obj);
      p->transform()->SetLocalPosition(end);
      hook->correctHookTransforms.emplace_back(p->transform());
    }
    engine::GameObject* rest = engine::GameObject::Create("Hooked", obj);
    rest->transform()->SetLocalPosition({0, 0.12f, 0});
    hook->hookedTransform = rest->transform();
    step->hook = hook;
    step->OnEnd = [this] { ++ends; };
    obj->SetActive(true);
    Frame();
  }
  engine::PointerEventData At(Vector2 p) const {
    engine::PointerEventData e;
    e.position = p;
    return e;
  }
  RubberRingStep* step = nullptr;
  DraggableHook* hook = nullptr;
  int ends = 0;
};

TEST_F(Hooking, TheCatchAcceptsAReleaseAtOrAboveItsLineWithinTenPixels) {
  Make();
  const Vector2 a = hook->correctHookPoints[0], b = hook->correctHookPoints[1];
  // The cases below rely on a line that rises to the right; with the ends swapped or level they
  // would prove nothing.
  ASSERT_LT(a.x, b.x);
  ASSERT_LT(a.y, b.y);
  struct Case {
    Vector2 point;
    bool correct;
  };
  // The ten pixels widen the catch sideways but not downwards, so one pixel below the line is a
  // miss. At b.x + 10 the height b.y passes because the line is level past its ends; carried on
  // along its slope it would lie above that point.
  const Case cases[] = {
      {{a.x - 10, a.y}, true},
      {{a.x - 10, a.y + 300}, true},
      {{a.x - 11, a.y}, false},
      {{a.x - 11, a.y + 300}, false},
      {{a.x, a.y - 1}, false},
      {{(a.x + b.x) / 2, (a.y + b.y) / 2}, true},
      {{(a.x + b.x) / 2, (a.y + b.y) / 2 - 1}, false},
      {{b.x + 10, b.y}, true},  // the line goes on flat
      {{b.x + 5, b.y - 1}, false},
      {{b.x + 11, b.y + 50}, false},
  };
  for (const Case& k : cases) EXPECT_EQ(hook->IsCorrect(k.point), k.correct) << k.point.x << "," << k.point.y;
}

TEST_F(Hooking, TheDepthFollowsThePathBetweenItsPointsAndStaysFlatBeyond) {
  Make();
  const std::vector<Vector2>& p = hook->points;
  // An ASSERT, because the cases index the three points.
  ASSERT_EQ(p.size(), 3u);
  const float z0 = hook->pointTransforms[0]->position().z, z1 = hook->pointTransforms[1]->position().z;
  struct Case {
    float x, depth;
  };
  // Half way between two points the depth is their mean. The last point is checked against z0,
  // since the path's two ends share the same z.
  const Case cases[] = {
      {p[0].x - 100, z0}, {p[0].x, z0}, {(p[0].x + p[1].x) / 2, (z0 + z1) / 2},
      {p[1].x, z1},       {p[2].x, z0}, {p[2].x + 100, z0},
  };
  for (const Case& k : cases) EXPECT_NEAR(hook->GetDepth(k.x), k.depth, 1e-4) << k.x;
}

TEST_F(Hooking, AHookedRingRestsOnTheCatchAndEndsTheStepHalfASecondLater) {
  Make();
  const Vector3 start = hook->transform()->position();
  // Twenty pixels left of the catch is twice the buffer, so the release misses whatever its
  // height, and the hook must return to where it began.
  engine::PointerEventData miss = At({hook->correctHookPoints[0].x - 20, 900});
  hook->OnDrag(miss);
  EXPECT_NEAR(camera->WorldToScreenPoint(hook->transform()->position()).x, miss.position.x, 1e-2);
  hook->OnEndDrag(miss);
  EXPECT_NEAR((hook->transform()->position() - start).magnitude(), 0, 1e-5);
  EXPECT_FALSE(hook->isHooked);

  const size_t vibrations = engine::Vibration::requests().size();
  // On the right end and five pixels above the line, so the release counts.
  engine::PointerEventData hit = At({hook->correctHookPoints[1].x, hook->correctHookPoints[1].y + 5});
  hook->OnDrag(hit);
  hook->OnEndDrag(hit);
  EXPECT_TRUE(hook->isHooked);
  EXPECT_EQ(engine::Vibration::requests().size(), vibrations + 1);
  EXPECT_NEAR((hook->transform()->position() - hook->hookedTransform->position()).magnitude(), 0, 1e-5);
  // The step is marked as ended at the release itself, while OnEnd waits for the 500 ms delay:
  // none after 0.45 seconds, one after 0.55.
  EXPECT_TRUE(step->isEnd);
  Frames(0.45);
  EXPECT_EQ(ends, 0);
  Frames(0.1);
  EXPECT_EQ(ends, 1);
  hook->OnDrag(miss);  // fixed once hooked
  EXPECT_NEAR((hook->transform()->position() - hook->hookedTransform->position()).magnitude(), 0, 1e-5);
}

TEST_F(Hooking, AHookWithTwoPathPointsIsLoggedAndStaysInert) {
  // The capture must be in place before Make, whose frame starts the step and brings the message.
  engine::LogCapture log;
  Make(2);
  EXPECT_TRUE(log.Contains("three path points"));
  const Vector3 start = hook->transform()->position();
  engine::PointerEventData e = At({960, 900});
  hook->OnDrag(e);
  hook->OnEndDrag(e);
  EXPECT_NEAR((hook->transform()->position() - start).magnitude(), 0, 1e-6);
  EXPECT_FALSE(hook->isHooked);
}

}  // namespace
}  // namespace KIVO
