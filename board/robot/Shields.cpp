// The AF motor shield and the pin-driven shield.
#include "board/robot/Shields.h"

#include <algorithm>

#include "board/core/BoardFailure.h"

namespace Simulation {

void AFMotor::Run(int dir, int motorNum) {
  motorData.dir = dir;
  if (motorNum == 2 || motorNum == 3)
    motorData.wheelType = SIMULATION_BOT_WHEEL::RIGHT;
  else if (motorNum == 1 || motorNum == 4)
    motorData.wheelType = SIMULATION_BOT_WHEEL::LEFT;
  // motorData is already updated here, so a shield without a robot still remembers the command's
  // wheel and direction.
  SimulationBot* robot = bot.Get();
  if (!robot) return;
  if (dir != 0) {
    // The direction replaces the whole wheel value, and SetSpeed then multiplies it: Run(-1, 3)
    // leaves right at −1, and SetSpeed(200) makes it −200.
    robot->SetDirection(motorData.wheelType, dir);
    return;
  }
  robot->Stop(motorData.wheelType);
  robot->SetZCacheValue();
}

void AFMotor::SetSpeed(int spd) {
  motorData.spd = std::clamp(spd, 0, 255);
  if (SimulationBot* robot = bot.Get()) robot->SetVelocity(motorData.wheelType, motorData.spd);
}

int AFMotor::DigitalRead() { throw BoardFailure::Unsupported("DigitalRead", *this); }

void AFMotor::Fields(engine::FieldVisitor& v) { v.Field("bot", bot); }

namespace {

using SIMULATION_BOT_WHEEL = KIVO::Enum::SIMULATION_BOT_WHEEL;

struct DirectionPin {
  int pinNumber;
  // A pointer to member, so one constant table can reach the four inputs of whichever shield
  // handles the write.
  bool NineOneShield::*input;
  SIMULATION_BOT_WHEEL wheel;
};

constexpr DirectionPin DIRECTION_PINS[] = {
    {2, &NineOneShield::WHEEL_B_FORAWRD, SIMULATION_BOT_WHEEL::RIGHT},
    {4, &NineOneShield::WHEEL_B_BACKWARD, SIMULATION_BOT_WHEEL::RIGHT},
    {5, &NineOneShield::WHEEL_A_FORAWRD, SIMULATION_BOT_WHEEL::LEFT},
    {7, &NineOneShield::WHEEL_A_BACKWARD, SIMULATION_BOT_WHEEL::LEFT},
};

}  // namespace

void NineOneShield::DigitalWrite(int value, int pinNumber) {
  for (const DirectionPin& pin : DIRECTION_PINS) {
    if (pin.pinNumber != pinNumber) continue;
    // Only the value 1 switches an input on; any other value switches it off.
    this->*pin.input = value == 1;
    cachedWheelType = pin.wheel;
  }
  // The inputs persist between calls, so each write judges the pair. Pin 2 on gives 1, pin 4 on as
  // well stops the right wheel, and pin 2 off then leaves −1.
  const bool isLeft = cachedWheelType == SIMULATION_BOT_WHEEL::LEFT;
  const bool forward = isLeft ? WHEEL_A_FORAWRD : WHEEL_B_FORAWRD;
  const bool backward = isLeft ? WHEEL_A_BACKWARD : WHEEL_B_BACKWARD;
  motorData.wheelType = cachedWheelType;
  SimulationBot* robot = bot.Get();
  if (forward == backward) {
    motorData.dir = 0;
    if (!robot) return;
    robot->Stop(cachedWheelType);
    robot->SetZCacheValue();
    return;
  }
  motorData.dir = forward ? 1 : -1;
  // This puts 1 or −1 in place of the earlier product, so a speed counts only when AnalogWrite
  // follows the direction.
  if (robot) robot->SetDirection(cachedWheelType, motorData.dir);
}

void NineOneShield::AnalogWrite(int value) {
  motorData.spd = std::clamp(value, 0, 255);
  if (SimulationBot* robot = bot.Get()) robot->SetVelocity(cachedWheelType, motorData.spd);
}

int NineOneShield::DigitalRead() { throw BoardFailure::Unsupported("DigitalRead", *this); }

void NineOneShield::Fields(engine::FieldVisitor& v) { v.Field("bot", bot); }

}  // namespace Simulation
