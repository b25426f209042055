// The motors of a block circuit: the cooler fan, whose picture spins at one of three speeds, and the
// water pump, whose drops show while its pin is high.
#pragma once

#include <array>

#include "blocks/board/Module.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Transform.h"
#include "platform/templates/Methods.h"

namespace KIVO {

class MotorFan : public Module {
 public:
  // Degrees per second.
  static constexpr std::array<float, 3> speedValues{0, 800, 2000};

  float speed = 0;

  // Gated: speed = speedValues[value]; a value outside 0–2 does nothing.
  void Operate(int value);
  void OffModule() override;

  engine::Transform* fan() { return Bind() ? fan_.Get() : nullptr; }

  void Start() override { Bind(); }
  // Turns the fan about its own z axis by speed × the frame's duration.
  void Update() override;

 private:
  bool Bind();
  void SetSpeed(float value);
  bool bound_ = false;
  engine::Ref<engine::Transform> fan_;
};

class WaterPumpMotor : public Module {
 public:
  // Shows the drops when high, hides them when low.
  void DigitalWrite(bool high) override;
  void OffModule() override { DigitalWrite(false); }

  engine::GameObject* drops() { return Bind() ? drops_.Get() : nullptr; }

  // Hides the drops.
  void Start() override;

 private:
  bool Bind();
  bool bound_ = false;
  engine::Ref<engine::GameObject> drops_;
};

}  // namespace KIVO
