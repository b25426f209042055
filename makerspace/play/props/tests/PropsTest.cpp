// The play-scene props on plain objects, with contacts and pointer events injected: the ball
// launcher, the drill, the levers, the mover, the camera fitter, the typewriter text and the
// spaceship controls.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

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
#include "platform/camera/Camera.h"
#include "platform/core/device/Screen.h"
#include "platform/core/loop/Loop.h"
#include "platform/ui/testing/UiTestSupport.h"
#include "platform/world/physics/Collider.h"
#include "platform/world/physics/Physics.h"

namespace KIVO {
namespace {

using engine::Vector3;

// Fixture for tests that drive the props by hand: contacts, triggers and pointer events are direct
// method calls, and time moves only when a test runs the loop. Assertions made right after a call
// therefore see its immediate effect, before a frame has changed anything.
class Props : public engine::testing::UiTest {
 protected:
  // Simulated time in steps of 10 ms. The cast to whole milliseconds drops any fraction, so 0.25
  // becomes 250.
  static void Seconds(float s) { engine::Loop::RunFor(static_cast<int64_t>(s * 1000), 1.0 / 100); }
  static engine::PointerEventData At(float x, float y) {
    engine::PointerEventData e;
    e.position = {x, y};
    return e;
  }
  // Reads one axis (0 is x, 1 is y, anything else z) and folds angles above 180 into negative
  // ones. A rest pose read back as 359.99 becomes −0.01, so a comparison with 0 within a tolerance
  // works.
  static float Euler(const engine::Transform* t, int axis) {
    const Vector3 e = t->rotation().eulerAngles();
    float a = axis == 0 ? e.x : axis == 1 ? e.y : e.z;
    return a > 180 ? a - 360 : a;
  }
  // The Ball is added last, when the collider, body and constant force already exist on the
  // object; the tests then use ball->rigidbody without assigning it. Gravity starts off, so a test
  // that later sees it on knows that a prop switched it on.
  Ball* MakeBall(const char* name, Vector3 at = {}) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->AddComponent<engine::SphereCollider>();
    go->AddComponent<engine::Rigidbody>()->useGravity = false;
    go->AddComponent<engine::ConstantForce>();
    return go->AddComponent<Ball>();
  }
  // Fills in just the collider and the body of the other object. A handler that starts to read
  // more of the collision needs more set here.
  static engine::Collision ContactWith(engine::GameObject* go) {
    engine::Collision c;
    c.collider = go->GetComponent<engine::Collider>();
    c.rigidbody = go->GetComponent<engine::Rigidbody>();
    return c;
  }
};

// ---- ball launcher ----

TEST_F(Props, TheStickFollowsThePullWithinItsRangeAndShootsWithThatAngleThenSpringsBack) {
  // The stick turns its parent and not itself, so it needs a hinge above it, and the angles are
  // read from the hinge.
  engine::GameObject* hinge = engine::GameObject::Create("Hinge");
  engine::GameObject* stickObject = engine::GameObject::Create("Stick");
  stickObject->transform()->SetParent(hinge->transform());
  Stick* stick = stickObject->AddComponent<Stick>();
  Ball* ball = MakeBall("Ball");
  // Makes the expected push easy to trace: 2 per degree times the full 25 degrees is 50.
  ball->shootForce = 2;
  stick->OnCollisionEnter(ContactWith(ball->gameObject()));
  ASSERT_EQ(stick->currentBall.Get(), ball);

  auto press = At(500, 600);
  stick->OnPointerDown(press);
  // Screen y grows upward, so going from 600 to 700 is a negative pull, which clamps to 0.
  auto up = At(500, 700);
  stick->OnDrag(up);
  EXPECT_NEAR(Euler(hinge->transform(), 0), 0, 1e-3) << "moved up it stays at rest";
  // 100 px times PULL_TO_DEGREES (0.3) would be 30 degrees, which clamps to MAX_ANGLE.
  auto down = At(500, 500);
  stick->OnDrag(down);
  EXPECT_NEAR(Euler(hinge->transform(), 0), 25, 1e-3) << "100 px down is already the maximum";

  // The force is read before a frame runs, while it is still pending on the body. The shot also
  // lets go of the ball, so a second release has nothing to shoot.
  stick->OnPointerUp(down);
  EXPECT_NEAR(ball->rigidbody->pendingForce().y, 2 * 25, 1e-2);
  EXPECT_FALSE(stick->currentBall);
  // 0.05 s falls inside BACK_DELAY_SECONDS. The next 0.17 s bring the total to 0.22 s, just past
  // the 0.1 s delay plus the 0.1 s return.
  Seconds(0.05f);
  EXPECT_NEAR(Euler(hinge->transform(), 0), 25, 1e-3) << "the spring back waits 0.1 s";
  Seconds(0.17f);
  EXPECT_NEAR(Euler(hinge->transform(), 0), 0, 1e-3) << "back at rest by 0.2 s";
}

TEST_F(Props, AStickRestingAt359DegreesShootsWithNoPower) {
  engine::GameObject* hinge = engine::GameObject::Create("Hinge");
  // As a signed angle this is −0.01, which clamps to 0. Taken unsigned it would clamp to 25 and
  // fire a full shot from a stick nobody pulled.
  hinge->transform()->SetRotation(engine::Quaternion::Euler(359.99f, 0, 0));
  engine::GameObject* stickObject = engine::GameObject::Create("Stick");
  stickObject->transform()->SetParent(hinge->transform());
  Stick* stick = stickObject->AddComponent<Stick>();
  Ball* ball = MakeBall("Ball");
  ball->shootForce = 2;
  stick->OnCollisionEnter(ContactWith(ball->gameObject()));
  EXPECT_EQ(stick->PullAngle(), 0);
  stick->ReleaseStick();
  EXPECT_EQ(ball->rigidbody->pendingForce().y, 0);
}

TEST_F(Props, TheGuardReadiesBallsInArrivalOrderOneAtATime) {
  engine::GameObject* slot = engine::GameObject::Create("Slot");
  slot->transform()->SetPosition({0, 1, 0});
  BallGuard* guard = engine::GameObject::Create("Guard")->AddComponent<BallGuard>();
  guard->ballSlot = engine::Ref<engine::Transform>(slot->transform());
  // The balls start on opposite sides of the slot, so the sign and size of x show which ball is
  // meant and how far it has come.
  Ball* first = MakeBall("First", {3, 0, 0});
  Ball* second = MakeBall("Second", {-3, 0, 0});
  guard->OnCollisionEnter(ContactWith(first->gameObject()));
  guard->OnCollisionEnter(ContactWith(second->gameObject()));
  // The first ball touches the guard again while it is still waiting, as a bouncing ball would.
  guard->OnCollisionEnter(ContactWith(first->gameObject()));
  EXPECT_EQ(guard->balls.size(), 2u) << "a ball already waiting is not listed twice";

  // Contacts only queue the balls. The guard takes the next one in Update, when no current ball is
  // held, so a frame has to pass.
  Frame();
  EXPECT_EQ(guard->currentBall.Get(), first);
  EXPECT_TRUE(first->isLoaded);
  EXPECT_TRUE(first->rigidbody->isKinematic);
  EXPECT_FALSE(first->rigidbody->useGravity);
  // Half of READY_SECONDS: the ball started at x = 3 and must not have jumped straight to the
  // slot.
  Seconds(0.25f);
  EXPECT_GT(first->transform()->position().x, 0.1f) << "still on its way";
  // About 0.05 s after arrival the fall is roughly ½ · 9.81 · 0.05² ≈ 0.012, well inside the 0.05
  // allowed for y below.
  Seconds(0.3f);
  // At the slot after 0.5 s; since then it has been falling under gravity, straight down.
  EXPECT_NEAR(first->transform()->position().x, 0, 1e-4);
  EXPECT_NEAR(first->transform()->position().z, 0, 1e-4);
  EXPECT_NEAR(first->transform()->position().y, 1, 0.05f);
  EXPECT_LE(first->transform()->position().y, 1 + 1e-4f);
  EXPECT_FALSE(first->rigidbody->isKinematic);
  EXPECT_TRUE(first->rigidbody->useGravity);
  EXPECT_EQ(guard->currentBall.Get(), first) << "the next waits until this one is flushed";

  PassChecker* pass = engine::GameObject::Create("Pass")->AddComponent<PassChecker>();
  pass->ballGuard = engine::Ref<BallGuard>(guard);
  // Set before the trigger, because the pass works out the ball's constant force at once: −9.81 ·
  // 2 = −19.62, checked with no frame in between.
  first->gravityUnit = 2;
  pass->OnTriggerEnter(first->GetComponent<engine::Collider>());
  EXPECT_TRUE(first->isPassed);
  EXPECT_NEAR(first->GetComponent<engine::ConstantForce>()->force.y, -9.81f * 2, 1e-4);
  // The pass flushed the guard's current ball, so its next Update is free to ready the second one.
  Frame();
  EXPECT_EQ(guard->currentBall.Get(), second);
}

TEST_F(Props, APassIsCountedOnceAndOnlyAnUnrollerableBallFailsBySlowingOnce) {
  PassChecker* pass = engine::GameObject::Create("Pass")->AddComponent<PassChecker>();
  Ball* ball = MakeBall("Ball");
  ball->ballType = Ball::BALL_TYPE::UNROLLERABLE;
  std::vector<bool> results;
  // Collects each report in order, so the list shows both the result and how often it was sent.
  ball->OnEndRolling = [&](bool ok) { results.push_back(ok); };
  // A kinematic body is not driven by forces, so the speeds set by hand below are what the ball's
  // Update sees.
  ball->rigidbody->isKinematic = true;
  // A speed of 1 is above STOP_SPEED (0.3), so the ball still counts as rolling. The 0.2 set later
  // is below it.
  ball->rigidbody->velocity = {0, 0, 1};
  pass->OnTriggerEnter(ball->GetComponent<engine::Collider>());
  // The same ball crosses the zone twice, yet it must be listed once.
  pass->OnTriggerEnter(ball->GetComponent<engine::Collider>());
  EXPECT_EQ(pass->successBalls.size(), 1u);
  Frame();
  EXPECT_TRUE(results.empty()) << "still rolling";
  ball->rigidbody->velocity = {0, 0, 0.2f};
  // Two slow frames, one report: the failure also clears isPassed, which keeps the second frame
  // from reporting again.
  Frame();
  Frame();
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_FALSE(ball->isPassed);

  // Keeps the default type, ROLLERABLE. It has passed and lies still, well under STOP_SPEED, but
  // this type does not fail by slowing down.
  Ball* rolling = MakeBall("Rolling");
  bool failed = false;
  rolling->OnEndRolling = [&](bool ok) { failed = !ok; };
  rolling->SetPassed();
  Frame();
  EXPECT_FALSE(failed);

  // Reaching the goal reports success even for a ball that has already reported a failure, so the
  // list ends up holding both.
  engine::GameObject::Create("Goal")->AddComponent<SuccessChecker>()->OnTriggerEnter(ball->GetComponent<engine::Collider>());
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
}

// ---- drill ----

class DrillProp : public Props {
 protected:
  // The position and scale are set before the Drill is added, because they are the start pose that
  // ResetDrill must bring back. The body begins kinematic, which makes the switch to dynamic at
  // launch visible.
  void SetUp() override {
    Props::SetUp();
    engine::GameObject* go = engine::GameObject::Create("Drill");
    go->transform()->SetPosition({0, 1, 0});
    go->transform()->SetLocalScale({3, 3, 3});
    go->AddComponent<engine::Rigidbody>()->isKinematic = true;
    drill = go->AddComponent<Drill>();
    drill->velocity = 1;
    drill->OnDartGameEnd = [this](bool hit) { ends.push_back(hit); };
  }
  // The tag also serves as the object's name. The drill tells a hit from a miss by this tag.
  engine::Collider* Zone(const char* tag) {
    engine::GameObject* zone = engine::GameObject::Create(tag);
    zone->tag = tag;
    return zone->AddComponent<engine::BoxCollider>();
  }
  Drill* drill = nullptr;
  // Every end the drill reports, in order. Its length is how the tests prove that a launch ends
  // exactly once.
  std::vector<bool> ends;
};

TEST_F(DrillProp, ALaunchedDrillShrinksFacingAwayFromItsFlightAndEndsOnce) {
  // The tests call FixedUpdate themselves and run no loop, so physics does not move the drill and
  // each call is exactly one step.
  drill->FixedUpdate();
  EXPECT_TRUE(ends.empty()) << "nothing happens before a launch";
  drill->SetDrillVelocity(2);
  EXPECT_TRUE(drill->isDrillLaunched);
  EXPECT_FALSE(drill->drillRigidbody->isKinematic);
  EXPECT_EQ(drill->drillRigidbody->velocity, (Vector3{0, 0, -2}));
  // One step takes SHRINK_RATE (0.3) off each axis: 3 becomes 2.7. The flight goes toward −z, so
  // facing away from it means that forward is +z.
  drill->FixedUpdate();
  EXPECT_NEAR(drill->transform()->localScale().x, 2.7f, 1e-5);
  EXPECT_NEAR(Vector3::Distance(drill->transform()->forward(), {0, 0, 1}), 0, 1e-4);
  // At 0.3 a step the scale of 3 is used up after about ten steps, so these twenty run well past
  // the end and would show a repeated report.
  for (int i = 0; i < 20; ++i) drill->FixedUpdate();
  EXPECT_EQ(ends, std::vector<bool>{false}) << "ended by shrinking, reported once";
  EXPECT_FALSE(drill->isDrillLaunched);
  EXPECT_TRUE(drill->drillRigidbody->isKinematic);
  EXPECT_EQ(drill->drillRigidbody->velocity, Vector3::zero);

  // The reset undoes the shrinking as well as the move; without it the next launch would start
  // with no size left.
  drill->ResetDrill();
  EXPECT_EQ(drill->transform()->localScale(), (Vector3{3, 3, 3}));
  EXPECT_EQ(drill->transform()->position(), (Vector3{0, 1, 0}));
  drill->SetDrillVelocity(1);
  // Just under FALL_LIMIT (−10). The second step checks that the fall, too, is reported only once.
  drill->transform()->SetPosition({0, -10.5f, 0});
  drill->FixedUpdate();
  drill->FixedUpdate();
  EXPECT_EQ(ends, (std::vector<bool>{false, false})) << "fallen below −10";
}

TEST_F(DrillProp, TheFirstContactAfterALaunchEndsItHitOnlyOnATarget) {
  drill->SetDrillVelocity(1);
  drill->OnTriggerEnter(Zone("Target"));
  // A second target right after the first must be ignored, since the launch is already over.
  drill->OnTriggerEnter(Zone("Target"));
  EXPECT_EQ(ends, std::vector<bool>{true});
  EXPECT_TRUE(drill->isCollided);
  EXPECT_FALSE(drill->isDrillLaunched);
  // The reset and a new launch make the drill ready to report again.
  drill->ResetDrill();
  drill->SetDrillVelocity(1);
  // A contact with any other tag still ends the throw, but as a miss.
  drill->OnTriggerEnter(Zone("Wall"));
  EXPECT_EQ(ends, (std::vector<bool>{true, false}));
}

TEST_F(DrillProp, TheThrowVelocityReachesItsTargetOrIsZero) {
  // Straight ahead on level ground at 45°: v² = g·d.
  const Vector3 ahead = Drill::GetVelocity({0, 0, 0}, {0, 0, 10}, 45);
  // √98.1 is about 9.90, and at 45 degrees (0.785398 rad) both the upward and the forward part are
  // about 7.00.
  const float v = std::sqrt(9.81f * 10);
  EXPECT_NEAR(ahead.x, 0, 1e-4);
  EXPECT_NEAR(ahead.y, v * std::sin(0.785398f), 1e-3);
  EXPECT_NEAR(ahead.z, v * std::cos(0.785398f), 1e-3);
  // The same throw turned a quarter to the right: what was the z part must now be the x part, with
  // nothing left on z.
  const Vector3 right = Drill::GetVelocity({0, 0, 0}, {10, 0, 0}, 45);
  EXPECT_NEAR(right.x, ahead.z, 1e-3) << "turned toward a target on the right";
  EXPECT_NEAR(right.z, 0, 1e-3);
  const Vector3 left = Drill::GetVelocity({0, 0, 0}, {-10, 0, 0}, 45);
  EXPECT_NEAR(left.x, -ahead.z, 1e-3);

  struct Case { Vector3 p, t; float angle; const char* why; };
  // Each case breaks the formula differently. At 10 degrees a straight line rises only 10 · tan
  // 10° ≈ 1.8 over the distance, far below a height of 20, so no speed is enough. The second has
  // no horizontal distance, and the third has no horizontal speed because the cosine of 90 degrees
  // is 0.
  for (const Case& c : {Case{{0, 0, 0}, {0, 20, 10}, 10, "too high for the angle: a negative root"},
                        Case{{0, 0, 0}, {0, 5, 0}, 45, "no distance"},
                        Case{{0, 0, 0}, {0, 0, 10}, 90, "straight up"}}) {
    EXPECT_EQ(Drill::GetVelocity(c.p, c.t, c.angle), Vector3::zero) << c.why;
  }
}

// ---- levers ----

TEST_F(Props, TheLeverAngleCoversEveryQuadrant) {
  struct Case { float x, y, degrees; };
  // The range runs from −90 to 270, so (−1, −1) is 225 and not the −135 that atan2 would give,
  // while straight down is −90 and not 270. The origin has no direction and must yield 0 instead
  // of a division by zero.
  for (const Case& c : {Case{-1, 0, 180}, Case{0, 1, 90}, Case{0, -1, -90}, Case{1, 1, 45}, Case{0, 0, 0},
                        Case{-1, -1, 225}}) {
    EXPECT_NEAR(Lever::GetArcTanByXY(c.x, c.y), c.degrees, 1e-4) << c.x << ", " << c.y;
  }
}

TEST_F(Props, TheLeverTurnsItsParentWithTheFingerAndTweensBack) {
  engine::GameObject* pivot = engine::GameObject::Create("Pivot");
  // The lever's centre is its parent's position on the screen, here (500, 500).
  pivot->transform()->SetPosition({500, 500, 0});
  engine::GameObject* handle = engine::GameObject::Create("Handle");
  handle->transform()->SetParent(pivot->transform());
  Lever* lever = handle->AddComponent<Lever>();
  // This point lies 100 px to the right of the centre and the drag point 100 px above it, a
  // quarter turn apart, hence a tilt of 90 degrees in size.
  auto press = At(600, 500);
  lever->OnPointerDown(press);
  EXPECT_EQ(lever->leverCenterInScreen, (engine::Vector2{500, 500}));
  auto drag = At(500, 600);
  lever->OnDrag(drag);
  EXPECT_NEAR(Euler(pivot->transform(), 2), -90, 1e-3);
  lever->OnPointerUp(drag);
  // Slightly longer than BACK_SECONDS, so the return has finished.
  Seconds(0.55f);
  EXPECT_NEAR(Euler(pivot->transform(), 2), 0, 1e-3);
}

TEST_F(Props, TheSliderLeverReportsItsValueAndFallsBackToItsMinimum) {
  engine::RectTransform* box = engine::testing::MakeImageBox("Lever", root(), {400, 40});
  auto* slider = box->gameObject()->AddComponent<engine::Slider>();
  slider->minValue = 0.2f;
  slider->maxValue = 2;
  // Added after the Slider on the same object, because the lever looks for its slider by itself;
  // the next check proves that it found it.
  SliderLever* lever = box->gameObject()->AddComponent<SliderLever>();
  ASSERT_EQ(lever->slider_lever.Get(), slider);
  std::vector<std::string> seen;
  lever->OnLeverDown.AddListener([&](float v) { seen.push_back("down " + std::to_string(v)); });
  lever->OnLeverDrag.AddListener([&](float v) { seen.push_back("drag " + std::to_string(v)); });
  lever->OnLeverUp.AddListener([&](float v) { seen.push_back("up " + std::to_string(v)); });
  auto e = At(0, 0);
  // The test moves the slider, as the lever's handlers only report the value it has at that
  // moment.
  slider->SetValue(1);
  lever->OnPointerDown(e);
  slider->SetValue(1.5f);
  lever->OnDrag(e);
  // The order matters here: the release reports 1.5 first, and only then does the value fall back
  // to the minimum of 0.2.
  lever->OnPointerUp(e);
  EXPECT_EQ(seen, (std::vector<std::string>{"down 1.000000", "drag 1.500000", "up 1.500000"}));
  EXPECT_FLOAT_EQ(lever->Value(), 0.2f);
  EXPECT_FLOAT_EQ(lever->MinValue(), 0.2f);
  EXPECT_FLOAT_EQ(lever->MaxValue(), 2);
}

// ---- other props ----

TEST_F(Props, TheLifeIconAndTheMoverFollowTheirStates) {
  LifeOnOff* life = engine::GameObject::Create("Life")->AddComponent<LifeOnOff>();
  engine::GameObject* on = engine::GameObject::Create("On");
  engine::GameObject* off = engine::GameObject::Create("Off");
  life->lifeON = engine::Ref<engine::GameObject>(on);
  life->lifeOff = engine::Ref<engine::GameObject>(off);
  // Starts with the off state, so that the change to on has to hide one icon as well as show the
  // other.
  life->SetLifeState(false);
  EXPECT_TRUE(off->activeSelf());
  life->SetLifeState(true);
  EXPECT_FALSE(off->activeSelf());
  EXPECT_TRUE(on->activeSelf());

  MoveLeftAndRight* mover = engine::GameObject::Create("Mover")->AddComponent<MoveLeftAndRight>();
  // At the default 5 units a second, one second gives −5. The tolerance of 0.06 allows for one 10
  // ms frame, worth 0.05, more or less.
  engine::Loop::RunFor(1000, 1.0 / 100);
  EXPECT_NEAR(mover->transform()->localPosition().x, -5, 0.06) << "starts toward −x";
  // Any trigger turns the mover round whatever it touched, so no collider is needed. Half a second
  // back adds 2.5 to −5.
  mover->OnTriggerEnter(nullptr);
  engine::Loop::RunFor(500, 1.0 / 100);
  EXPECT_NEAR(mover->transform()->localPosition().x, -2.5f, 0.06);
  mover->OnTriggerEnter(nullptr);
  // Once stopped it must not move at all, so x is compared exactly.
  mover->SetMovingState(false);
  const float x = mover->transform()->localPosition().x;
  Seconds(0.5f);
  EXPECT_EQ(mover->transform()->localPosition().x, x);
}

TEST_F(Props, TheOrthographicCameraKeepsTheWidthOfA16By9Screen) {
  EXPECT_NEAR(OrthographicCameraResolution::SizeFor(15, 1920, 1080), 15, 1e-4);
  // 2400 × 1080 has an aspect of 2.222 against 1.778 for 16:9, so the size becomes 15 · 1.778 /
  // 2.222 = 12. The visible width is the same either way: 2 · 12 · 2.222 ≈ 53.3 ≈ 2 · 15 · 1.778.
  EXPECT_NEAR(OrthographicCameraResolution::SizeFor(15, 2400, 1080), 12, 1e-4);
  // The fitter reads the screen in Start, which runs in the frame below, so the resolution must be
  // set before that.
  engine::Screen::SetResolution(2400, 1080);
  engine::GameObject* eye = engine::GameObject::Create("Eye");
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->orthographic = true;
  eye->AddComponent<OrthographicCameraResolution>();
  Frame();
  EXPECT_NEAR(camera->orthographicSize, 12, 1e-4);
}

// ---- typewriter ----

class Typewriter : public Props {
 protected:
  // Gives the typewriter a text to write to and a pace of 0.1 s a character, which matches one
  // call of Wait.
  void SetUp() override {
    Props::SetUp();
    engine::RectTransform* box = engine::testing::MakeBox("Text", root(), {400, 100});
    text = box->gameObject()->AddComponent<engine::Text>();
    typing = box->gameObject()->AddComponent<TextAnimation>();
    typing->text_target = engine::Ref<engine::Text>(text);
    typing->animationSpeed = 0.1f;
  }
  // One wait of the typewriter, on a 10 ms frame.
  static void Wait() { engine::Loop::RunFor(100, 1.0 / 100); }
  engine::Text* text = nullptr;
  TextAnimation* typing = nullptr;
};

TEST_F(Typewriter, TypesOneCharacterPerWaitAndEndsAfterTheLast) {
  // The middle character takes three bytes in UTF-8, so typing byte by byte would show broken text
  // here. The first character appears only after one wait, which is why the text is empty at
  // first.
  typing->ShowTextAnimation("a누c");
  EXPECT_EQ(text->text, "");
  EXPECT_TRUE(typing->IsAnimating);
  std::vector<std::string> shown;
  for (int i = 0; i < 3; ++i) {
    Wait();
    shown.push_back(text->text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"a", "a누", "a누c"}));
  // A text of n characters takes n + 1 waits: three to show these, and a fourth before the typing
  // counts as ended.
  EXPECT_TRUE(typing->IsAnimating) << "the last wait is still to come";
  Wait();
  EXPECT_FALSE(typing->IsAnimating);
}

TEST_F(Typewriter, ASkipShowsTheWholeTextAndTheNextTextTypesAgain) {
  typing->ShowTextAnimation("abc");
  Wait();
  // The flag takes effect when the current wait is over. The rest then appears at once, the typing
  // ends without a further wait, and the flag is cleared.
  typing->IsSkipAnimation = true;
  Wait();
  EXPECT_EQ(text->text, "abc");
  EXPECT_FALSE(typing->IsAnimating);
  EXPECT_FALSE(typing->IsSkipAnimation);

  typing->ShowTextAnimation("xy");
  Wait();
  Wait();
  Wait();
  typing->IsSkipAnimation = true;  // during the last wait
  Wait();
  typing->ShowTextAnimation("next");
  Wait();
  EXPECT_EQ(text->text, "n") << "a skip left from the last wait does not reach the next text";
}

TEST_F(Typewriter, AnEmptyTextEndsAfterOneWaitAndASecondCallStopsTheFirst) {
  // With no characters only the closing wait remains, so the typing still counts as running for
  // one wait.
  typing->ShowTextAnimation("");
  EXPECT_TRUE(typing->IsAnimating);
  Wait();
  EXPECT_FALSE(typing->IsAnimating);
  EXPECT_EQ(text->text, "");

  typing->ShowTextAnimation("abcdef");
  Wait();
  Wait();
  // Replaces the first text after two of its six characters. If its routine went on, its letters
  // would mix into the new text.
  typing->ShowTextAnimation("xy");
  Wait();
  EXPECT_EQ(text->text, "x");
  // "xy" needs three waits in all. The extra one gives a routine that was not stopped time to show
  // itself.
  Wait();
  Wait();
  Wait();
  EXPECT_EQ(text->text, "xy") << "the first text typed nothing more";
  EXPECT_FALSE(typing->IsAnimating);
}

// ---- spaceship ----

TEST_F(Props, TheJoystickLeansAtMost30DegreesAndTheLeverStopsAt13RadiansBothBouncingBack) {
  engine::GameObject* stick = engine::GameObject::Create("JoyStick");
  auto* joystick = stick->AddComponent<KivoSpaceShipJoyStick>();
  engine::GameObject* head = engine::GameObject::Create("Head");
  // The pointer is measured from the head's position, not from the joystick's own, which stays at
  // the origin.
  head->transform()->SetPosition({800, 400, 0});
  joystick->JoyStickHead = engine::Ref<engine::Transform>(head->transform());
  engine::GameObject* leverObject = engine::GameObject::Create("Lever");
  leverObject->transform()->SetPosition({300, 300, 0});
  auto* lever = leverObject->AddComponent<KivoSpaceShipLever>();
  // Start runs in this frame and records the centres, so the objects must be in place before it.
  Frame();
  EXPECT_EQ(joystick->positionOnCanvas, (engine::Vector2{800, 400}));

  auto near = At(800, 410);
  joystick->OnDrag(near);
  // The tilt is the angle between the turned up axis and world up, whichever way it leans. The
  // clamp keeps a rounding result such as 1.0000001 from making acos return NaN, and 57.29578
  // converts radians to degrees.
  const Vector3 up10 = stick->transform()->rotation() * Vector3::up;
  EXPECT_NEAR(std::acos(std::clamp(up10.y, -1.0f, 1.0f)) * 57.29578f, 10, 1e-2) << "a degree per pixel";
  // 200 px to the side would be 200 degrees at a degree per pixel, so MAX_TILT cuts it to 30.
  auto far = At(1000, 400);
  joystick->OnDrag(far);
  const Vector3 up30 = stick->transform()->rotation() * Vector3::up;
  EXPECT_NEAR(std::acos(std::clamp(up30.y, -1.0f, 1.0f)) * 57.29578f, 30, 1e-2);
  joystick->OnEndDrag(far);

  // Level with the lever and to its right, the pointer is 90 degrees (1.571 rad) from straight up.
  // Less the 0.1 correction that is 1.471, which the limit cuts to 1.3 rad, about 74.5 degrees.
  auto right = At(1300, 300);
  lever->OnDrag(right);
  EXPECT_NEAR(Euler(leverObject->transform(), 0), 1.3f * 57.29578f, 1e-2);
  auto left = At(-700, 300);
  lever->OnDrag(left);
  EXPECT_NEAR(Euler(leverObject->transform(), 0), -1.3f * 57.29578f, 1e-2);
  // A point 100 px away at 0.6 rad from straight up, which is why x uses the sine and y the
  // cosine. 0.6 − 0.1 = 0.5 rad stays under the limit, so the correction itself can be seen.
  auto slight = At(300 + 100 * std::sin(0.6f), 300 + 100 * std::cos(0.6f));
  lever->OnDrag(slight);
  EXPECT_NEAR(Euler(leverObject->transform(), 0), 0.5f * 57.29578f, 1e-2) << "less the 0.1 rad correction";
  lever->OnEndDrag(slight);

  // Half of BACK_SECONDS: the lever must still be on its way. The 0.3 s after it end both returns,
  // since the joystick was released without a frame in between.
  Seconds(0.25f);
  EXPECT_GT(std::abs(Euler(leverObject->transform(), 0)), 0.01f);
  Seconds(0.3f);
  EXPECT_NEAR(Euler(leverObject->transform(), 0), 0, 1e-3);
  EXPECT_NEAR((stick->transform()->rotation() * Vector3::up).y, 1, 1e-5);
}

}  // namespace
}  // namespace KIVO
