// Finger control of a 3D model and pinch-scaling of an image, driven by finger scripts on the virtual
// clock: tilt limits, inertia, drag bounds, pinch limits, the interaction switch and the touch service's
// holders.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

#include "circuits/assembly3d/fingers/MoveCircuitFingers.h"
#include "platform/core/device/Screen.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Transform.h"
#include "platform/world/driver/WorldDriver.h"
#include "platform/world/gestures/TouchService.h"

namespace Circuit {
namespace {

// Plays finger scripts against live components and reads the resulting transform and gesture
// flags. The fixture creates one model and ticks the loop once, so that Start has run before the
// first script. Run passes a script to the finger driver, and Swipe and Frames build common
// scripts for it. The image fixture adds a second object beside the model, so both see the same
// fingers there. Expected values follow from the components' default tuning and the screen size
// set here.
class FingersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    engine::Loop::Reset();
    // The drag bounds depend on the aspect, so the size is fixed before any gesture.
    engine::Screen::SetResolution(1920, 1080);
    engine::GameObject* root = engine::GameObject::Create("Model");
    model = root->AddComponent<MoveCircuitFingers>();
    engine::Loop::Tick(1.0 / 60);  // Start
  }
  void TearDown() override { engine::Loop::Reset(); }

  // A script that the driver refuses fails the test but only leaves this helper, so the checks
  // after it still run.
  static void Run(const std::string& script) { ASSERT_TRUE(engine::ui::Fingers(script)) << script; }
  static void Frames(int n) { Run(fmt::format("frame {}", n)); }
  // One finger that moves by (dx, dy) pixels per frame, n times, and stays down.
  static void Swipe(int n, float dx, float dy) {
    std::string script = "down 0 960 540; frame";
    // Positions are counted from the starting point, so the finger moves by the same amount in
    // each frame. The frame after the touch has no movement.
    for (int i = 1; i <= n; ++i) script += fmt::format("; move 0 {} {}; frame", 960 + dx * i, 540 + dy * i);
    Run(script);
  }
  engine::Quaternion Rotation() const { return model->transform()->localRotation(); }

  MoveCircuitFingers* model = nullptr;
};

TEST_F(FingersTest, TheTiltStopsPastItsLimitsAndTurningBackIsAlwaysAllowed) {
  // One finger, 4 degrees of tilt for every 50 pixels upwards.
  float y = 540;
  auto moveBy = [&y](int frames, float dy) {
    std::string script;
    for (int i = 0; i < frames; ++i) script += fmt::format("move 0 960 {}; frame; ", y += dy);
    Run(script);
  };
  Run("down 0 960 540; frame");
  // The tilt goes 4, 8, up to 24 and 28 in seven frames; the eighth is refused because 28 is past
  // 26.
  moveBy(8, 50);
  EXPECT_FLOAT_EQ(model->accumulatedXRotation, 28);  // 24 was within 26, 28 is past it
  moveBy(1, -50);
  EXPECT_FLOAT_EQ(model->accumulatedXRotation, 24);
  // From 24 it takes 14 steps of -4 to reach -32; the fifteenth is refused.
  moveBy(15, -50);
  EXPECT_FLOAT_EQ(model->accumulatedXRotation, -32);  // −28 was within −30, −32 past it
  moveBy(1, 50);
  EXPECT_FLOAT_EQ(model->accumulatedXRotation, -28);
  Run("up 0");
}

TEST_F(FingersTest, ASwipeTurnsOnAfterTheLiftUnlessItsLastMovementIsBelowTheThreshold) {
  Swipe(5, 40, 0);
  Run("up 0");
  // The flag is set by an update that sees no finger after the swipe, so it shows that the lift
  // was handled.
  EXPECT_TRUE(model->isEndRotating);
  const engine::Quaternion atLift = Rotation();
  Frames(3);
  EXPECT_NE(Rotation(), atLift);
  // The turn lasts about 15 frames; 30 leave ample room for it to end.
  Frames(30);
  EXPECT_FALSE(model->isEndRotating);

  // Just below the threshold of 5, so the call returns before it marks a turn as running.
  model->RotateInertia({4.9f, 0}).Forget();
  EXPECT_FALSE(model->isEndRotating);
  const engine::Quaternion still = Rotation();
  Frames(5);
  EXPECT_EQ(Rotation(), still);
}

TEST_F(FingersTest, ATouchStopsARunningInertiaTurn) {
  model->RotateInertia({0, 40}).Forget();
  // True straight after the call: the task runs up to its first wait without needing a frame.
  EXPECT_TRUE(model->isEndRotating);
  Run("down 0 100 100; frame");
  EXPECT_FALSE(model->isEndRotating);
}

TEST_F(FingersTest, ATwoFingerDragStaysWithinTheAspectAndFloorBounds) {
  const float xLimit = 3.0f * 1920 / 1080;
  // The fingers stay 200 pixels apart, so the pinch ratio is 1 and only the drag acts.
  Run("down 0 100 100; down 1 300 100; frame; move 0 1100 900; move 1 1300 900; frame; move 0 1500 1000; move 1 1700 1000");
  EXPECT_FLOAT_EQ(model->transform()->localPosition().x, xLimit);
  EXPECT_FLOAT_EQ(model->transform()->localPosition().z, 4);
  // y is the axis that isn't dragged with the default switches and keeps its start value.
  EXPECT_FLOAT_EQ(model->transform()->localPosition().y, 0);
  EXPECT_TRUE(model->isDragBegin);
  Run("move 0 100 10; move 1 300 10; frame; move 0 -1500 -1000; move 1 -1300 -1000");
  EXPECT_FLOAT_EQ(model->transform()->localPosition().x, -xLimit);
  EXPECT_FLOAT_EQ(model->transform()->localPosition().z, -4);
  Run("up 0; up 1");
  EXPECT_FALSE(model->isDragBegin);
}

TEST_F(FingersTest, APinchResizesBetweenTheStartScaleAndFourTimesIt) {
  // Each step doubles the spread (a pinch ratio of 0.5: half a unit larger), then halves it.
  auto spread = [](float distance) { Run(fmt::format("move 0 {} 540; move 1 {} 540", 960 - distance / 2, 960 + distance / 2)); };
  Run("down 0 950 540; down 1 970 540; frame");
  // From a spread of 20, six doublings up to 1280 add 0.5 each: 1 + 3 = 4, the upper limit.
  for (float d = 40; d <= 1800; d *= 2) spread(d);
  EXPECT_FLOAT_EQ(model->transform()->localScale().x, 4);
  EXPECT_TRUE(model->isAdjustBegin);
  // Halving gives a ratio of 2, which takes off a whole unit: three steps lead from 4 to 1, and
  // the other four are held there by the lower limit.
  for (float d = 640; d >= 10; d /= 2) spread(d);
  EXPECT_FLOAT_EQ(model->transform()->localScale().x, 1);
  Run("up 0; up 1");
}

TEST_F(FingersTest, WithInteractionOffFingersDoNothingButARunningTurnGoesOnToItsEnd) {
  model->RotateInertia({0, 40}).Forget();
  model->SetCanInteraction(false);
  EXPECT_FALSE(model->CanInteraction());
  const engine::Quaternion before = Rotation();
  Frames(2);
  EXPECT_NE(Rotation(), before);
  EXPECT_TRUE(model->isEndRotating);
  // With the 2 frames above this makes 22, more than the turn's 15 or so.
  Frames(20);
  EXPECT_FALSE(model->isEndRotating);
  const float tilt = model->accumulatedXRotation;
  const engine::Quaternion after = Rotation();
  Swipe(5, 100, 100);
  Run("up 0");
  EXPECT_EQ(Rotation(), after);
  EXPECT_FLOAT_EQ(model->accumulatedXRotation, tilt);
}

TEST_F(FingersTest, TheModelHoldsTheTouchServiceUntilItIsDestroyed) {
  EXPECT_EQ(engine::TouchService::holderCount(), 1);
  engine::GameObject* image = engine::GameObject::Create("Image");
  image->AddComponent<ZoomableImage>();
  // The image acquires the service in its Start, which needs a frame; the count of 1 before that
  // is the model's.
  Frames(1);
  EXPECT_EQ(engine::TouchService::holderCount(), 2);
  engine::Object::Destroy(model->gameObject());
  Frames(1);
  EXPECT_EQ(engine::TouchService::holderCount(), 1);
  engine::Object::Destroy(image);
  Frames(1);
  EXPECT_EQ(engine::TouchService::holderCount(), 0);
}

TEST_F(FingersTest, AModelDestroyedDuringItsInertiaTurnIsNeverTouchedAgain) {
  engine::LogCapture log;
  Swipe(5, 60, 60);
  Run("up 0");
  ASSERT_TRUE(model->isEndRotating);
  // The task is waiting for its next frame at this moment. From here on the model pointer is
  // dangling and must not be used in this test.
  engine::Object::Destroy(model->gameObject());
  Frames(30);
  EXPECT_EQ(engine::TouchService::holderCount(), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u);
}

class ZoomableImageTest : public FingersTest {
 protected:
  void SetUp() override {
    FingersTest::SetUp();
    engine::GameObject* object = engine::GameObject::Create("Image");
    // Set before the first frame and within 2 to 10, so the clamp that also runs without fingers
    // leaves it at 3.
    object->transform()->SetLocalScale({3, 3, 3});
    image = object->AddComponent<ZoomableImage>();
    Frames(1);
  }
  float ScaleX() const { return image->transform()->localScale().x; }
  ZoomableImage* image = nullptr;
};

TEST_F(ZoomableImageTest, OneOrThreeFingersChangeNothing) {
  Run("down 0 900 540; frame; move 0 600 540; frame; up 0");
  EXPECT_FLOAT_EQ(ScaleX(), 3);
  Run("down 0 900 540; down 1 1000 540; down 2 950 600; frame; move 0 600 540; move 1 1300 540; move 2 950 900; frame");
  EXPECT_FLOAT_EQ(ScaleX(), 3);
  Run("up 0; up 1; up 2");
}

TEST_F(ZoomableImageTest, TwoFingersScaleEachAxisWithinTwoToTen) {
  // The spread goes from 100 to 200, so 3 becomes 6. The next move to 900 would give 27 and stops
  // at 10; the last one to 10 pixels ends at 2.
  Run("down 0 900 540; down 1 1000 540; frame; move 0 850 540; move 1 1050 540");
  EXPECT_FLOAT_EQ(ScaleX(), 6);
  Run("move 0 500 540; move 1 1400 540");
  EXPECT_FLOAT_EQ(ScaleX(), 10);
  EXPECT_FLOAT_EQ(image->transform()->localScale().z, 10);
  Run("move 0 945 540; move 1 955 540");
  EXPECT_FLOAT_EQ(ScaleX(), 2);
  Run("up 0; up 1");
  // With the clamp off, 2 can go down to 1, below the minimum. No frame runs in between, so only
  // the direct calls change the scale, and the factor 0 is ignored.
  image->ScaleClamp = false;
  image->ScaleBy(0.5f);
  EXPECT_FLOAT_EQ(ScaleX(), 1);
  image->ScaleBy(0);
  EXPECT_FLOAT_EQ(ScaleX(), 1);
}

}  // namespace
}  // namespace Circuit
