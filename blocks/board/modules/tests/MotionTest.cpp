// The moving views: the servo's turns, the fan's speeds and the pump's drops.
#include <gtest/gtest.h>

#include <vector>

#include "blocks/board/tests/BlocksFixture.h"
#include "platform/tween/Tween.h"

namespace KIVO::testing {
namespace {

using State = Enum::CIRCUIT_STATE;

// Checks the moving views by advancing the engine loop for a set time and then reading angles or
// active states. Servo cases watch a timed turn, fan cases a rotation that grows with each frame,
// and the pump case a simple show and hide. Results depend on how long the loop has run, and Start
// takes effect only once a frame has passed.
class MotionTest : public BlocksTest {};

float HeadAngle(ServoMotor* servo) { return servo->head->localEulerAngles().z; }

TEST_F(MotionTest, TheServoTurnsToTheClampedAngleInHalfASecond) {
  const std::vector<std::pair<int, float>> cases = {{90, 90}, {-30, 0}, {270, 180}, {180, 180}, {45, 45}};
  auto* servo = LoadView<ServoMotor>("ServoMotor");
  for (const auto& [angle, expected] : cases) {
    SCOPED_TRACE(angle);
    servo->SetHeadAngle(angle);
    // Runs 20 ms past the half-second turn, so the head has come to rest before it is measured.
    engine::Loop::RunFor(520);
    EXPECT_NEAR(HeadAngle(servo), expected, 0.01);
  }
}

TEST_F(MotionTest, ASecondTurnStartedMidwayStopsTheFirstAndEndsAtItsOwnAngle) {
  auto* servo = LoadView<ServoMotor>("ServoMotor");
  servo->SetHeadAngle(180);
  engine::Loop::RunFor(250);
  const float midway = HeadAngle(servo);
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 180);
  servo->SetHeadAngle(30);
  // The first turn must be gone as soon as the second begins; two active tweens would compete for
  // the same rotation.
  EXPECT_EQ(engine::Tweens::ActiveCount(), 1);
  engine::Loop::RunFor(300);  // the first turn would have ended here
  EXPECT_NE(HeadAngle(servo), 180);
  // Makes 600 ms since the second turn began, which is more than its 500 ms.
  engine::Loop::RunFor(300);
  EXPECT_NEAR(HeadAngle(servo), 30, 0.01);
  EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
  servo->AnalogWrite(90);
  servo->OffModule();
  EXPECT_NEAR(HeadAngle(servo), 30, 0.01);
}

TEST_F(MotionTest, TheFanSpinsAtItsThreeSpeedsWhileAssembled) {
  auto* fan = LoadView<MotorFan>("MotorFan");
  fan->Operate(1);
  EXPECT_EQ(fan->speed, 800);
  engine::Loop::RunFrames(1);  // starts
  // Measured after the first frame, because that frame may already have turned the fan.
  const float started = fan->fan()->localEulerAngles().z;
  engine::Loop::RunFor(100);
  // 800 degrees per second for 0.1 s is 80 degrees.
  EXPECT_NEAR(fan->fan()->localEulerAngles().z - started, 80, 0.5);
  fan->Operate(2);
  EXPECT_EQ(fan->speed, 2000);
  for (int outside : {3, -1, 99}) fan->Operate(outside);
  EXPECT_EQ(fan->speed, 2000);
  fan->OffModule();
  EXPECT_EQ(fan->speed, 0);
  const float resting = fan->fan()->localEulerAngles().z;
  engine::Loop::RunFor(100);
  EXPECT_FLOAT_EQ(fan->fan()->localEulerAngles().z, resting);
  fan->GetComponent<CircuitItem>()->currentCircuitState = State::NOT_ASSEMBLED;
  // The invocation succeeds because the method is found, yet the assembled check inside still
  // keeps the speed at 0.
  EXPECT_TRUE(engine::MethodRegistry::Invoke(fan, "Operate", 2));
  EXPECT_EQ(fan->speed, 0);
}

TEST_F(MotionTest, ThePumpHidesItsDropsAtStartAndShowsThemWhileHigh) {
  auto* pump = LoadView<WaterPumpMotor>("WaterPumpMotor");
  // The first frame runs Start, which hides the drops.
  engine::Loop::RunFrames(1);
  EXPECT_FALSE(pump->drops()->activeSelf());
  pump->DigitalWrite(true);
  EXPECT_TRUE(pump->drops()->activeSelf());
  pump->OffModule();
  EXPECT_FALSE(pump->drops()->activeSelf());
}

}  // namespace
}  // namespace KIVO::testing
