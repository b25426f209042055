// The two motor shields of the robot, which turn a sketch's motor commands into wheel values. AFMotor
// sits on the pseudo-pin 1111 and takes run and setSpeed from every AF_DCMotor of the sketch; NineOneShield
// sits on its pins and reads two direction pins per wheel and a PWM speed. Both remember the last command
// in a MotorData; a speed goes to the wheel commanded last. Their state survives runs.
#pragma once

#include "board/core/BoardEnum.h"
#include "board/core/Modules.h"
#include "board/robot/SimulationBot.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"

namespace Simulation {

class AFMotor : public engine::Behaviour, public engine::Serializable, public virtual IDigitalModule {
 public:
  using SIMULATION_BOT_WHEEL = KIVO::Enum::SIMULATION_BOT_WHEEL;

  // The last command; only wheelType is read back.
  struct MotorData {
    int dir = 0;  // 1, −1 or 0
    int spd = 0;  // 0 to 255
    SIMULATION_BOT_WHEEL wheelType = SIMULATION_BOT_WHEEL::RIGHT;
  };

  MotorData motorData;
  engine::Ref<SimulationBot> bot;

  // Motors 2 and 3 drive the right wheel, 1 and 4 the left; any other number the stored wheel. A
  // direction of 0 stops the wheel and records the heading.
  void Run(int dir, int motorNum);
  // Clamped to [0, 255], multiplied into the wheel of the last Run.
  void SetSpeed(int spd);

  int DigitalRead() override;
  void DigitalWrite(int /*value*/) override {}
  void Reset() override {}

  void Fields(engine::FieldVisitor& v) override;
};

class NineOneShield : public engine::Behaviour, public engine::Serializable, public virtual IDigitalMultipleModule {
 public:
  using SIMULATION_BOT_WHEEL = KIVO::Enum::SIMULATION_BOT_WHEEL;
  using MotorData = AFMotor::MotorData;

  MotorData motorData;
  engine::Ref<SimulationBot> bot;
  bool WHEEL_A_FORAWRD = false;   // left wheel forward input, pin 5
  bool WHEEL_A_BACKWARD = false;  // left wheel backward input, pin 7
  bool WHEEL_B_FORAWRD = false;   // right wheel forward input, pin 2
  bool WHEEL_B_BACKWARD = false;  // right wheel backward input, pin 4
  SIMULATION_BOT_WHEEL cachedWheelType = SIMULATION_BOT_WHEEL::RIGHT;

  // A direction pin sets its input and makes its wheel the cached one; the cached wheel then runs
  // forward or backward, or stops when both its inputs agree.
  void DigitalWrite(int value, int pinNumber) override;
  // Clamped to [0, 255], multiplied into the cached wheel.
  void AnalogWrite(int value) override;

  int DigitalRead() override;
  void DigitalWrite(int /*value*/) override {}
  void Reset() override {}

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace Simulation
