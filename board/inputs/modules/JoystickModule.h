// Simulation.Joystick, the joystick module (not the on-screen stick control of the same name outside
// the namespace): X on source 0, Y on source 1. Its digital pin refuses both operations; each of its two
// analog inputs carries a Simulation.JoystickAxis that reads one axis.
#pragma once

#include "board/inputs/modules/InputModule.h"

namespace Simulation {

// Its sources reset only when both are there.
class Joystick : public SourcePairModule, public virtual IDigitalModule {
 public:
  int DigitalRead() override;
  void DigitalWrite(int value) override;

  // The axis's source value truncated; 0 without the source.
  int GetValue(bool isAxisY) { return Truncate(isAxisY ? SecondValue() : FirstValue()); }
};

class JoystickAxis : public engine::Behaviour, public engine::Serializable, public virtual IAnalogModule {
 public:
  engine::Ref<Joystick> joystick;
  bool isAxisY = false;

  // 0 without a joystick.
  int AnalogRead() override { return joystick ? joystick->GetValue(isAxisY) : 0; }
  void AnalogWrite(int) override {}
  void Reset() override {}

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace Simulation
