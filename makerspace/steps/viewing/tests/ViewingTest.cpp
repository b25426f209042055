// The model viewing handlers driven by scripted fingers on the virtual clock: the turn and tilt with
// its limit, the pinch, the after-turn, the 3D mini-step button, the tap filter and the showcase.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "makerspace/steps/viewing/ExaminingTarget.h"
#include "makerspace/steps/viewing/Showcase.h"
#include "makerspace/steps/viewing/TouchButtons.h"
#include "platform/anim/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/core/device/Screen.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/objects/GameObject.h"
#include "platform/ui/events/EventData.h"
#include "platform/world/driver/WorldDriver.h"
#include "platform/world/gestures/TouchService.h"

namespace KIVO {
namespace {

using engine::Quaternion;
using engine::Vector3;

// Compares each component within 1e-4, as chained float rotations rarely match exactly.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The angle is twice the arc cosine of the dot product: a dot of 0.7071 gives 2 * 45 = 90 degrees.
// The absolute value makes q and its negation, which are the same rotation, compare as equal. The
// cap at 1 keeps a rounding excess from turning acos into NaN.
float AngleBetween(Quaternion a, Quaternion b) {
  const float dot = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2 * std::acos(std::min(dot, 1.0f)) * 57.29578f;
}

// Builds a fresh world for each test: a main camera and one examined model. The loop is reset both
// before and after, so objects and virtual time do not leak from one test into the next.
class Viewing : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    engine::Loop::Reset();
    engine::Screen::SetResolution(1920, 1080);
    // one scaled unit per pixel, so swipes read in pixels
    engine::TouchService::settings().referenceDpi = 160;
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    // The tag marks this as the main camera, which MiniStepButton3D asks for through Camera::main;
    // without one, IsNear is false for every point.
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>();
    model = engine::GameObject::Create("Model")->AddComponent<ExaminingTarget>();
    // One tick lets the model start up before a test touches it. Its hold on the touch service is
    // already counted when a test body begins.
    Frame();
  }
  void TearDown() override { engine::Loop::Reset(); }
  static void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine::Loop::Tick(1.0 / 60);
  }
  // A fatal assertion here leaves only this helper, so the calling test carries on after a script
  // that fails to parse.
  static void Run(std::string_view script) { ASSERT_TRUE(engine::ui::Fingers(script).ok) << script; }
  engine::Transform* root() const { return model->transform(); }

  ExaminingTarget* model = nullptr;
};

// The step is judged by the angle before it. From 109 a step of 3 is taken whole and lands on 112;
// there a further +3 is refused, but -3 is taken, so a model past the limit can still come back.
// The negative side behaves alike at -111.
TEST_F(Viewing, TiltLimitIsCheckedBeforeTheStep) {
  model->AccumulatedXRotation = 109;
  model->RotateTarget(3, 0);
  EXPECT_FLOAT_EQ(model->AccumulatedXRotation, 112);
  model->RotateTarget(3, 0);
  EXPECT_FLOAT_EQ(model->AccumulatedXRotation, 112);
  model->RotateTarget(-3, 0);
  EXPECT_FLOAT_EQ(model->AccumulatedXRotation, 109);
  model->AccumulatedXRotation = -111;
  model->RotateTarget(-3, 0);
  EXPECT_FLOAT_EQ(model->AccumulatedXRotation, -111);
}

TEST_F(Viewing, TurnsAboutOwnUpThenTiltsAboutWorldX) {
  model->RotateTarget(20, 30);
  // In a quaternion product the right factor acts first: the 30-degree turn about up, then the
  // 20-degree tilt about world x.
  const Quaternion expected = Quaternion::AngleAxis(20, Vector3::right) * Quaternion::AngleAxis(30, Vector3::up);
  ExpectNear(root()->up(), expected * Vector3::up);
  ExpectNear(root()->right(), expected * Vector3::right);
  ExpectNear(root()->forward(), expected * Vector3::forward);
  EXPECT_FLOAT_EQ(model->AccumulatedXRotation, 20);
  // Turned first: a later tilt still goes about world x, not the turned model's own x.
  model->RotateTarget(10, 0);
  // A rotation about a world axis is multiplied on the left of what the model already has. On the
  // right, it would tilt about the model's own turned axis.
  const Quaternion then = Quaternion::AngleAxis(10, Vector3::right) * expected;
  ExpectNear(root()->forward(), then * Vector3::forward);
}

// The event counts gestures, not moves: three moves under one finger raise it once, and only a
// lift followed by a new touch raises it again.
TEST_F(Viewing, OneFingerTurnsAndRaisesBeginRotateOnce) {
  int begins = 0;
  model->onBeginRotate.AddListener([&] { ++begins; });
  Run("down 0 500 500; frame; move 0 520 500; frame; move 0 540 510; frame; move 0 560 520; frame");
  EXPECT_EQ(begins, 1);
  EXPECT_FLOAT_EQ(model->AccumulatedXRotation, -10);  // two 10-px rises at 0.5 degrees per pixel
  Run("up 0; frame; down 0 500 500; frame; move 0 510 500; frame; up 0; frame");
  EXPECT_EQ(begins, 2);  // a new touch begins a new rotation
}

struct PinchCase {
  float startScale;
  float fromSpread, toSpread;  // each finger's distance from the centre
  float expected;
};

// The new scale is the start plus one minus the ratio of old to new spread, then clamped. Going
// from 100 to 125 gives the ratio 0.8, so 1.0 grows by 0.2 to 1.2. The first two cases overshoot
// the upper limit of 5 and the lower limit of 0.1.
TEST_F(Viewing, PinchScalesUniformlyWithinTheLimits) {
  const PinchCase cases[] = {
      {4.95f, 90, 100, 5.0f},   // ratio 0.9: 5.05 clamped
      {0.15f, 120, 100, 0.1f},  // ratio 1.2: −0.05 clamped
      {1.0f, 100, 125, 1.2f},   // ratio 0.8
  };
  for (const PinchCase& c : cases) {
    SCOPED_TRACE(c.startScale);
    root()->SetLocalScale({c.startScale, c.startScale, c.startScale});
    int begins = 0, rotates = 0;
    // These listeners capture counters that live for one round of the loop, so they are removed at
    // its end; left in place, they would write to dead variables in the next round.
    const auto a = model->onBeginAdjust.AddListener([&] { ++begins; });
    const auto r = model->onBeginRotate.AddListener([&] { ++rotates; });
    // Both fingers sit on the screen's middle line and move evenly about x 960. For the last case
    // that is 860 and 1060, then 835 and 1085.
    Run(fmt::format("down 0 {} 540; down 1 {} 540; frame; move 0 {} 540; move 1 {} 540; frame", 960 - c.fromSpread,
                    960 + c.fromSpread, 960 - c.toSpread, 960 + c.toSpread));
    ExpectNear(root()->localScale(), Vector3{c.expected, c.expected, c.expected});
    // Holding still and then lifting both fingers must add no second begin event and must not pass
    // into a one-finger rotation.
    Run("frame 3; up 0; up 1; frame");
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(rotates, 0);
    model->onBeginAdjust.RemoveListener(a);
    model->onBeginRotate.RemoveListener(r);
  }
}

// Each half leaves out one of the two conditions. The first has tailing on but a swipe of length
// 4.47, the root of 16 + 4; the second has a swipe of 20 but tailing off. The model must stand
// still after the lift in both.
TEST_F(Viewing, AfterTurnNeedsTailingAndASwipeOfFive) {
  model->SetTailing(true);
  // (4, 2) in the last 0.05 s: below the swipe threshold
  Run("down 0 500 500; frame 5; move 0 504 502; frame; up 0; frame");
  const Quaternion after = root()->rotation();
  Frame(5);
  EXPECT_FLOAT_EQ(AngleBetween(after, root()->rotation()), 0);
  EXPECT_FALSE(model->isEndRotating);

  model->SetTailing(false);
  Run("down 0 500 500; frame 5; move 0 520 500; frame; up 0; frame");
  const Quaternion still = root()->rotation();
  Frame(5);
  EXPECT_FLOAT_EQ(AngleBetween(still, root()->rotation()), 0);
}

TEST_F(Viewing, AfterTurnRunsFifteenFramesWithFallingFactors) {
  model->SetTailing(true);
  // Five still frames last about 0.083 seconds, longer than the 0.05-second swipe window, so the
  // measured swipe holds just the 10-pixel move.
  Run("down 0 500 500; frame 5; move 0 510 500; frame");
  EXPECT_FLOAT_EQ(model->lastFingerSwipeScaledDelta.x, 10);
  // the model only turns about up here: its yaw reads the turn precisely
  auto yaw = [this] {
    // Reading the yaw through atan2 keeps turns as small as 0.04 degrees. AngleBetween takes acos
    // of a float close to 1, where an angle that small is mostly rounded away.
    const Vector3 f = root()->forward();
    return std::atan2(f.x, f.z) * 57.29578f;
  };
  float last = yaw();
  std::vector<float> turns;
  for (int i = 0; i < 20; ++i) {
    // The lift's own frame counts as frame 0, so the script ticks once here and the loop must not
    // tick again in the same round.
    if (i == 0) Run("up 0; frame");  // the after-turn starts in the frame of the lift
    else Frame();
    // A swipe to the right lowers the yaw, so old minus new gives a positive turn.
    turns.push_back(last - yaw());
    last = yaw();
  }
  // The factor falls from 1.5 to 0.1 in steps of 0.1. At 0.4 degrees per unit that is 0.6 degrees
  // in the first frame, 0.56 in the next and 0.04 in the fifteenth, 4.8 degrees in all.
  for (int i = 0; i < 15; ++i) EXPECT_NEAR(turns[i], (15 - i) / 10.0f * 0.4f, 1e-3f) << "frame " << i;
  for (int i = 15; i < 20; ++i) EXPECT_NEAR(turns[i], 0, 1e-4f) << "frame " << i;
  EXPECT_FALSE(model->isEndRotating);
}

// Runs once with a single new finger and once with two, as either must end the after-turn.
TEST_F(Viewing, ANewTouchEndsTheAfterTurnAtItsNextFrame) {
  model->SetTailing(true);
  struct Touch {
    const char* down;
    const char* up;
  };
  for (const Touch& touch : {Touch{"down 1 900 900", "up 1; frame 2"}, Touch{"down 1 900 900; down 2 1000 900", "up 1; up 2; frame 2"}}) {
    SCOPED_TRACE(touch.down);
    // Three frames after the lift fall well inside the fifteen-frame after-turn, so there is still
    // motion to interrupt.
    Run("down 0 500 500; frame 5; move 0 510 500; frame; up 0; frame 3");
    EXPECT_TRUE(model->isEndRotating);
    ASSERT_TRUE(engine::ui::Fingers(touch.down).ok);  // its changes get one frame
    EXPECT_FALSE(model->isEndRotating);
    const Quaternion held = root()->rotation();
    Frame(3);
    EXPECT_NEAR(AngleBetween(held, root()->rotation()), 0, 1e-4f);
    // Lifts the fingers of this round, so the next one starts with an empty screen.
    Run(touch.up);
  }
}

// The ignored strip covers x from 0 to 400 over the full screen height. A touch starting at x 100
// turns nothing, while one starting at 600 rises 20 pixels and tilts by -10.
TEST_F(Viewing, FingersStartingInTheIgnoreAreaAreIgnored) {
  model->ignoreArea = engine::Rect(0, 0, 400, 1080);
  Run("down 0 100 500; frame; move 0 300 700; frame; up 0; frame");
  EXPECT_FLOAT_EQ(AngleBetween(Quaternion::identity, root()->rotation()), 0);
  Run("down 0 600 500; frame; move 0 600 520; frame; up 0; frame");
  EXPECT_FLOAT_EQ(model->AccumulatedXRotation, -10);
}

TEST_F(Viewing, SetTargetPlacesTheObjectUnderTheRoot) {
  engine::GameObject* part = engine::GameObject::Create("Part");
  // Starts off-centre and inactive, so the checks below can tell that SetTarget moved it and
  // switched it on.
  part->transform()->SetPosition({3, 4, 5});
  part->SetActive(false);
  model->SetTarget(part);
  EXPECT_EQ(part->transform()->parent(), root());
  ExpectNear(part->transform()->localPosition(), Vector3::zero);
  EXPECT_TRUE(part->activeSelf());
  model->SetRotationSpeed(0.2f, 0.3f);
  EXPECT_FLOAT_EQ(model->rotationSpeedX, 0.2f);
  EXPECT_FLOAT_EQ(model->rotationSpeedY, 0.3f);
}

// The touch service counts its holders, and the count taken first already includes the fixture's
// model. Two more objects make it +2, removing one leaves +1 with the model still reacting to a
// drag, and removing the last two ends one below the start.
TEST_F(Viewing, DestroyingOneHolderLeavesTheOtherWorking) {
  const int before = engine::TouchService::holderCount();
  auto* other = engine::GameObject::Create("Other")->AddComponent<ExaminingTarget>();
  auto* button = engine::GameObject::Create("Button")->AddComponent<MiniStepButton3D>();
  Frame();
  EXPECT_EQ(engine::TouchService::holderCount(), before + 2);
  engine::Object::Destroy(other->gameObject());
  // The destroyed object's release is checked after a tick, which gives the destruction time to
  // take effect.
  Frame();
  EXPECT_EQ(engine::TouchService::holderCount(), before + 1);
  Run("down 0 600 500; frame; move 0 600 520; frame; up 0; frame");
  EXPECT_FLOAT_EQ(model->AccumulatedXRotation, -10);
  engine::Object::Destroy(button->gameObject());
  engine::Object::Destroy(model->gameObject());
  Frame();
  EXPECT_EQ(engine::TouchService::holderCount(), before - 1);
}

// Adds a button straight ahead of the camera, so the pixel offsets in the scripts can be read as
// distances from (960, 540). The small depth of 5 barely changes the measure.
class MiniStepButton : public Viewing {
 protected:
  void SetUp() override {
    Viewing::SetUp();
    engine::GameObject* obj = engine::GameObject::Create("MiniStep");
    obj->transform()->SetPosition({0, 0, 5});  // the screen's centre, (960, 540)
    question = engine::GameObject::Create("Question", obj);
    question->SetActive(false);
    button = obj->AddComponent<MiniStepButton3D>();
    button->question = question;
    button->onClicked.AddListener([this] { ++clicks; });
    // Gives the button's Start a tick in which to acquire the touch service before the first
    // script.
    Frame();
  }
  MiniStepButton3D* button = nullptr;
  engine::GameObject* question = nullptr;
  int clicks = 0;
};

TEST_F(MiniStepButton, ReportsATouchThatStartsAndEndsNear) {
  // This touch is 50 pixels away and would count later on. Until DisplayMiniStepEnter sets
  // isEnable, Update returns early and does not even note the press.
  Run("down 0 1010 540; frame; up 0; frame");
  EXPECT_EQ(clicks, 0);  // not yet shown
  button->DisplayMiniStepEnter();
  EXPECT_TRUE(question->activeSelf());
  struct Case {
    const char* script;
    int clicks;
  };
  // The accepted case lifts about 36 pixels from the centre, the root of 30 squared plus 20
  // squared. The others fail one condition each: the start point, the end point or the number of
  // fingers. The extra frame after each lift would expose a click reported twice.
  const Case cases[] = {
      {"down 0 1010 540; frame; move 0 990 560; frame; up 0; frame 2", 1},
      {"down 0 1080 540; frame; move 0 960 540; frame; up 0; frame 2", 0},  // starts 120 px away
      {"down 0 1010 540; frame; move 0 1110 540; frame; up 0; frame 2", 0},  // lifted 150 px away
      {"down 0 1010 540; down 1 1000 540; frame; up 0; up 1; frame 2", 0},  // two fingers
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    clicks = 0;
    Run(c.script);
    EXPECT_EQ(clicks, c.clicks);
  }
}

// Feeds hand-made fingers straight into HandleFingerTap, so no gesture timing is involved. A
// required count of 2 passes tap 2 but not 3, while an interval of 2 passes taps 2 and 4. Zero
// switches either condition off. The two GUI flags are independent: each looks only at its own
// field of the finger.
TEST(DoubleTapRecenterFilter, RaisesOnlyTheTapsItIsSetFor) {
  engine::Loop::Reset();
  struct Case {
    int requiredCount, requiredInterval;
    bool ignoreOver, ignoreStarted;
    int tapCount;
    bool overGui, startedOverGui;
    bool raised;
  };
  const Case cases[] = {
      {0, 0, false, false, 1, false, false, true},  {2, 0, false, false, 1, false, false, false},
      {2, 0, false, false, 2, false, false, true},  {2, 0, false, false, 3, false, false, false},
      {0, 2, false, false, 2, false, false, true},  {0, 2, false, false, 3, false, false, false},
      {0, 2, false, false, 4, false, false, true},  {0, 0, true, false, 1, true, false, false},
      {0, 0, true, false, 1, false, true, true},    {0, 0, false, true, 1, false, true, false},
      {0, 0, false, true, 1, true, false, true},    {0, 0, false, false, 1, true, true, true},
  };
  auto* recenter = engine::GameObject::Create("Model")->AddComponent<DoubleTapRecenter>();
  int raised = 0;
  recenter->OnFingerTap.AddListener([&](engine::Finger*) { ++raised; });
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "count " << c.requiredCount << " interval " << c.requiredInterval << " tap "
                                      << c.tapCount << " over " << c.overGui << " started " << c.startedOverGui);
    recenter->RequiredTapCount = c.requiredCount;
    recenter->RequiredTapInterval = c.requiredInterval;
    recenter->IgnoreIfOverGui = c.ignoreOver;
    recenter->IgnoreIfStartedOverGui = c.ignoreStarted;
    engine::Finger finger;
    finger.tapCount = c.tapCount;
    finger.isOverGui = c.overGui;
    finger.startedOverGui = c.startedOverGui;
    // Cleared for each case, since the one listener stays attached for the whole table.
    raised = 0;
    recenter->HandleFingerTap(&finger);
    EXPECT_EQ(raised, c.raised ? 1 : 0);
  }
  engine::Loop::Reset();
}

TEST_F(Viewing, DoubleTapRecenterHearsTheSecondTapAndPutsTheObjectBack) {
  engine::GameObject* obj = engine::GameObject::Create("Part");
  obj->transform()->SetPosition({1, 2, 3});
  obj->transform()->SetLocalScale({2, 2, 2});
  // Added only after the object is placed, because Awake records the pose that Recenter later
  // restores.
  auto* recenter = obj->AddComponent<DoubleTapRecenter>();
  recenter->RequiredTapCount = 2;
  int raised = 0;
  recenter->OnFingerTap.AddListener([&](engine::Finger*) {
    ++raised;
    recenter->Recenter();
  });
  obj->transform()->SetPosition({5, 5, 5});
  obj->transform()->SetLocalScale({3, 3, 3});
  // The first tap has count 1 and is held back by the filter. The second follows about 0.08
  // seconds after the lift, which is soon enough to count as tap 2 of the same row.
  Run("down 0 700 700; frame; up 0; frame 5");
  EXPECT_EQ(raised, 0);
  Run("down 0 700 700; frame; up 0; frame 5");
  EXPECT_EQ(raised, 1);
  ExpectNear(obj->transform()->position(), {1, 2, 3});
  ExpectNear(obj->transform()->localScale(), {2, 2, 2});
  // Deactivating runs OnDisable, which removes the listener from the global tap event.
  obj->SetActive(false);  // stops listening
  Run("down 0 700 700; frame; up 0; frame 2; down 0 700 700; frame; up 0; frame 2");
  EXPECT_EQ(raised, 1);
}

// Walks one holder through idle spin, press, drag, release and reset. Pointer handlers are called
// directly, so only the component's own timing is under test.
TEST_F(Viewing, ContentSpinsStopsOnPressAndResumesOneSecondAfterRelease) {
  engine::GameObject* holder = engine::GameObject::Create("Rotation");
  engine::GameObject* content = engine::GameObject::Create("Content", holder);
  auto* rotation = holder->AddComponent<TargetContentRotation>();
  Frame();
  rotation->SetContentRotation();
  Quaternion last = content->transform()->rotation();
  // Sixty frames make one second, and the default speed is 30 degrees per second.
  Frame(60);
  EXPECT_NEAR(AngleBetween(last, content->transform()->rotation()), 30, 0.05f);
  engine::PointerEventData data;
  rotation->OnPointerDown(data);
  last = content->transform()->rotation();
  Frame(30);
  EXPECT_NEAR(AngleBetween(last, content->transform()->rotation()), 0, 1e-3f);
  data.delta = {6, 0};
  Frame();
  rotation->OnDrag(data);  // −6 × 10 × 1/60 s: one degree
  EXPECT_NEAR(AngleBetween(last, content->transform()->rotation()), 1, 1e-3f);
  rotation->OnPointerUp(data);
  last = content->transform()->rotation();
  // After 59 frames 0.983 seconds have passed, just short of the one-second delay; two more bring
  // it to 1.017 and the spin is back on.
  Frame(59);
  EXPECT_FALSE(rotation->canRotate);
  EXPECT_NEAR(AngleBetween(last, content->transform()->rotation()), 0, 1e-3f);
  Frame(2);
  EXPECT_TRUE(rotation->canRotate);
  rotation->ResetTargetState();
  EXPECT_FALSE(holder->activeSelf());
  EXPECT_NEAR(AngleBetween(Quaternion::identity, content->transform()->localRotation()), 0, 1e-3f);
}

// Builds the desk, the content animator and the rotation object under one parent and wires them
// into the controller. Both animators share a state table, where each plays the state asked for by
// name.
class Showcase : public Viewing {
 protected:
  void SetUp() override {
    Viewing::SetUp();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->states.resize(3);
    controller->states[0].name = "Idle";
    // Named through the controller's own constants, so the Play calls find these states even if
    // the strings change.
    controller->states[1].name = KivoSpaceAnimationController::DESK_ANIMATION;
    controller->states[1].loop = false;
    controller->states[2].name = KivoSpaceAnimationController::CONTENT_ANIMATION;
    controller->states[2].loop = false;
    engine::GameObject* obj = engine::GameObject::Create("Showcase");
    desk = engine::GameObject::Create("Desk", obj)->AddComponent<engine::Animator>();
    desk->controller = controller;
    engine::GameObject* contentObject = engine::GameObject::Create("ContentAnimation", obj);
    content = contentObject->AddComponent<engine::Animator>();
    content->controller = controller;
    // Starts hidden, so a test can see the moment when the routine switches it on.
    contentObject->SetActive(false);
    rotationObject = engine::GameObject::Create("Rotation", obj);
    showcase = obj->AddComponent<KivoSpaceAnimationController>();
    showcase->slideAnimation = desk;
    showcase->targetContentAnimation = content;
    showcase->targetContentRotation = rotationObject->AddComponent<TargetContentRotation>();
    Frame();
  }
  engine::Animator* desk = nullptr;
  engine::Animator* content = nullptr;
  engine::GameObject* rotationObject = nullptr;
  KivoSpaceAnimationController* showcase = nullptr;
};

TEST_F(Showcase, PlaysTheDeskOutTheModelThenTheDeskBack) {
  showcase->ShowContentAnimation();
  // No frame has passed yet: starting the coroutine already runs it up to its first wait.
  EXPECT_FLOAT_EQ(desk->GetFloat("speed"), 2);
  EXPECT_TRUE(desk->GetCurrentStateInfo().IsName(KivoSpaceAnimationController::DESK_ANIMATION));
  Frame(59);
  EXPECT_FALSE(content->gameObject()->activeSelf());
  Frame(2);
  EXPECT_TRUE(content->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(content->GetFloat("speed"), 1);
  EXPECT_TRUE(content->GetCurrentStateInfo().IsName(KivoSpaceAnimationController::CONTENT_ANIMATION));
  EXPECT_FLOAT_EQ(desk->GetFloat("speed"), 2);
  Frame(12);
  EXPECT_FLOAT_EQ(desk->GetFloat("speed"), -2);
  EXPECT_TRUE(desk->GetCurrentStateInfo().IsName(KivoSpaceAnimationController::DESK_ANIMATION));

  showcase->ResetAnimation();
  // Rebinding returns the desk to its first state and clears the speed parameter that the routine
  // had set.
  EXPECT_TRUE(desk->GetCurrentStateInfo().IsName("Idle"));
  EXPECT_FLOAT_EQ(desk->GetFloat("speed"), 0);
  EXPECT_FALSE(content->gameObject()->activeSelf());
  EXPECT_FALSE(rotationObject->activeSelf());
}

TEST_F(Showcase, StopHaltsTheRoutineWhereItIs) {
  showcase->ShowContentAnimation();
  Frame(30);
  showcase->StopContentAnimation();
  // Two more seconds would pass both waits if the routine were still alive. The desk keeps speed
  // 2, as stopping leaves the animators untouched.
  Frame(120);
  EXPECT_FALSE(content->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(desk->GetFloat("speed"), 2);
}

TEST_F(Showcase, SetTargetContentReplacesTheShowcasedModel) {
  engine::GameObject* first = engine::GameObject::Create("First");
  first->transform()->SetLocalScale({3, 3, 3});
  showcase->SetTargetContent(first->transform());
  EXPECT_EQ(first->transform()->parent(), rotationObject->transform());
  ExpectNear(first->transform()->localScale(), Vector3::one);
  // This reference turns null once its object is destroyed, so it can be asked later, when the raw
  // pointer may no longer be used.
  engine::Ref<engine::GameObject> firstRef = first;
  engine::GameObject* second = engine::GameObject::Create("Second");
  second->transform()->SetPosition({4, 4, 4});
  showcase->SetTargetContent(second->transform());
  // The old model is hidden within the call itself, but its destruction is checked only after the
  // next tick.
  EXPECT_FALSE(first->activeSelf());
  Frame();
  EXPECT_EQ(firstRef.Get(), nullptr);
  ExpectNear(second->transform()->localPosition(), Vector3::zero);
  EXPECT_EQ(showcase->currentTargetContentModeling.Get(), second->transform());
}

}  // namespace
}  // namespace KIVO
