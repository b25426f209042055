// The servo (angle mapping, the 0.5 s shortest-way turn, the horn kept over a reset) and the DC motor
// driver (speed from the enable pin, direction from the two inputs), through the board's pins.
#include "board/modules/motors/Motors.h"

#include <gtest/gtest.h>

#include <memory>

#include "board/core/Arduino.h"
#include "board/core/BoardFailure.h"
#include "board/core/BoardModelBuilder.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"

namespace Simulation {
namespace {

using PIN_MODE = Arduino::PIN_MODE;

// Thirty of these frames make up the servo's turning time of 0.5 s.
constexpr float FRAME = 1 / 60.0f;

void Frames(int count) {
  for (int i = 0; i < count; ++i) engine::Loop::Tick(FRAME);
}

// One board carries both devices: the servo on pin 4, and the driver's enable input on 9 with its
// direction inputs on 7 and 8. The driver itself is wired to no pin and is reached through those
// three.
class Motors : public ::testing::Test {
 protected:
  // The driver's references are filled in before Build because its Awake reads them to install the
  // pin handlers; set later, the enable pin would never reach SetVelocity.
  void SetUp() override {
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
    model = std::make_unique<BoardModelBuilder>("Board");
    servo = model->AddModule<ServoMotor>("Servo");
    servo->motorHead = engine::GameObject::Create("Horn", servo->gameObject())->transform();
    auto* ena = model->AddModule<PwmPin>("Ena");
    auto* in1 = model->AddModule<DigitalPin>("In1");
    auto* in2 = model->AddModule<DigitalPin>("In2");
    driver = model->AddModule<MotorDriver>("Motor");
    driver->ena = ena;
    driver->in1 = in1;
    driver->in2 = in2;
    driver->tr_motor = engine::GameObject::Create("Shaft", driver->gameObject())->transform();
    model->WireDigital(4, servo->gameObject())
        .WireDigital(9, ena->gameObject())
        .WireDigital(7, in1->gameObject())
        .WireDigital(8, in2->gameObject())
        .Build();
    board = model->arduino();
    board->Initialize();
    // The driver's three pins are made outputs here, since the tests write to them directly. Pin 4
    // is left alone, and the test that writes to it sets its mode itself.
    for (int pin : {7, 8, 9}) board->PinMode(pin, PIN_MODE::OUTPUT);
  }
  void TearDown() override { engine::Loop::Reset(); }

  // The cast is dynamic because the module interface is a virtual base, from which a static cast
  // down to the servo is not possible.
  ServoMotor* Servo() const { return dynamic_cast<ServoMotor*>(board->GetDigitalModule(4)); }

  std::unique_ptr<BoardModelBuilder> model;
  ServoMotor* servo = nullptr;
  MotorDriver* driver = nullptr;
  Arduino* board = nullptr;
};

// Each case starts from where the last one left the horn. 0 and −5 both map to −89.9, while 1
// already maps to −89; 180 and 270 both end at the upper stop.
TEST_F(Motors, ServoTurnsTheHornToTheMappedAngleInHalfASecond) {
  struct Case {
    int write;
    float z;
  };
  ASSERT_EQ(Servo(), servo);
  for (Case c : {Case{90, 0}, Case{0, -89.9f}, Case{1, -89}, Case{180, 90}, Case{270, 90}, Case{-5, -89.9f},
                 Case{135, 45}}) {
    SCOPED_TRACE(c.write);
    servo->Write(c.write);
    EXPECT_FLOAT_EQ(servo->targetZ(), c.z);
    Frames(29);  // 483 ms: still on the way unless already there
    Frames(1);   // 500 ms
    EXPECT_NEAR(servo->currentZ(), c.z, 1e-3);
  }
}

TEST_F(Motors, ServoTakesTheShortWayAndKeepsTheHornOverAReset) {
  servo->Write(180);  // to 90
  Frames(30);
  servo->Write(0);  // to −89.9: 179.9 degrees back, not 180.1 forward
  // A quarter of a second is half the turn. Going the short way the horn is then between the two
  // ends, whereas the long way would have it near 180, outside the limits checked below.
  Frames(15);
  const float halfway = servo->currentZ();
  EXPECT_LT(halfway, 90);
  EXPECT_GT(halfway, -89.9f);
  Frames(15);
  board->Stop(false);
  Frames(5);
  EXPECT_NEAR(servo->currentZ(), -89.9f, 1e-3);
  EXPECT_FLOAT_EQ(servo->targetZ(), -89.9f);
}

TEST_F(Motors, ServoPinReadsAndWritesFail) {
  board->PinMode(4, PIN_MODE::OUTPUT);
  EXPECT_THROW(board->DigitalWrite(4, 1), BoardFailure);
  EXPECT_THROW(servo->DigitalRead(), BoardFailure);
}

// Degrees per second are 0.04 × enable × 180: 255 gives 1836 and 30 gives 216. An enable value of
// 29 is below the minimum and gives 0, as do equal inputs at full speed.
TEST_F(Motors, DriverSpeedAndDirectionFollowThePins) {
  struct Case {
    int enable;
    int in1, in2;
    float degreesPerSecond;
  };
  for (Case c : {Case{255, 1, 0, 1836}, Case{255, 0, 1, -1836}, Case{30, 1, 0, 216}, Case{30, 0, 1, -216},
                 Case{29, 1, 0, 0}, Case{0, 1, 0, 0}, Case{255, 1, 1, 0}, Case{255, 0, 0, 0}, Case{30, 1, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << c.enable << " " << c.in1 << c.in2);
    board->AnalogWrite(9, c.enable);
    board->DigitalWrite(7, c.in1);
    board->DigitalWrite(8, c.in2);
    const double before = driver->motorAngle();
    Frames(60);
    const double turned = driver->motorAngle() - before;
    // The turn may be off by one frame's share of the second. The small constant keeps a tolerance
    // for the cases that expect no turn at all.
    EXPECT_NEAR(turned, c.degreesPerSecond, std::abs(c.degreesPerSecond) / 60 + 1e-3);
  }
}

// Each frame adds 4 × 6 × 0.5 = 12 degrees, so five frames give 60. In2 is never written and stays
// low, which makes the direction forward.
TEST_F(Motors, DriverTurnsTheShaftAboutItsOwnAxis) {
  board->AnalogWrite(9, 100);  // velocity 4: 720 degrees per second
  board->DigitalWrite(7, 1);
  Frames(5);  // 60 degrees
  EXPECT_NEAR(driver->tr_motor->localEulerAngles().z, 60, 1e-2);
  EXPECT_NEAR(driver->timer, 6, 1e-3) << "the signed step of the last frame";
}

// After the stop both inputs are low and therefore equal, so the shaft rests although the speed is
// still 10.2. Raising in2 alone makes them differ again and turns it backwards.
TEST_F(Motors, DriverVelocitySurvivesAResetButTheInputsDoNot) {
  board->AnalogWrite(9, 255);
  board->DigitalWrite(7, 1);
  board->Stop(false);
  EXPECT_FLOAT_EQ(driver->velocity, 10.2f);
  const double before = driver->motorAngle();
  Frames(10);
  EXPECT_DOUBLE_EQ(driver->motorAngle(), before) << "the inputs were reset low";
  board->DigitalWrite(8, 1);
  Frames(1);
  EXPECT_LT(driver->motorAngle(), before) << "the kept speed drives the next run";
}

TEST_F(Motors, DisablingTheDriverStopsIt) {
  board->AnalogWrite(9, 255);
  board->DigitalWrite(7, 1);
  driver->SetEnabled(false);
  EXPECT_FLOAT_EQ(driver->velocity, 0);
}

// Pin 7 carries a direction input. An analog value written there must not be taken for a speed, as
// only the enable pin has the handler that sets one.
TEST_F(Motors, AnalogWriteOutsideThePwmPinsDoesNotReachTheDriver) {
  board->AnalogWrite(7, 255);
  EXPECT_FLOAT_EQ(driver->velocity, 0);
}

}  // namespace
}  // namespace Simulation
