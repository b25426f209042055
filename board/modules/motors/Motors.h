// The two rotating outputs of the board. ServoMotor turns its horn to the written angle by the shortest
// way in 0.5 s and keeps it across runs. MotorDriver is a DC motor behind an H-bridge: not a module
// itself, it gives its enable PwmPin and direction DigitalPins their handlers and turns its shaft every
// frame while the direction inputs differ, at velocity × 180 degrees per second.
#pragma once

#include "board/core/Modules.h"
#include "board/core/Pins.h"
#include "platform/core/events/Event.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"

namespace Simulation {

class ServoMotor : public engine::Behaviour, public engine::Serializable, public virtual IDigitalModule {
 public:
  static constexpr float TURN_SECONDS = 0.5f;

  engine::Ref<engine::Transform> motorHead;
  // Only z, the turn about the horn's axis in degrees, changes: the target of the last write.
  engine::Vector3 angles;

  // Raised when a write sets a new target.
  engine::Event<> onChanged;

  void Write(int writeValue);
  // z = angle − 90 capped at 90 for angles above 0, −89.9 for 0 and below.
  void SetHeadAngle(int angle);

  // Nothing: the horn stays where it is.
  void Reset() override {}
  int DigitalRead() override;
  void DigitalWrite(int value) override;

  float targetZ() const { return angles.z; }
  // The horn's local z now, in (−180, 180]; 0 without a horn.
  float currentZ() const;

  void Fields(engine::FieldVisitor& v) override;
};

class MotorDriver : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr float VELOCITY_SCALE = 0.04f;
  static constexpr int MINIMUM_VELOCITY = 30;

  engine::Ref<PwmPin> ena;
  engine::Ref<DigitalPin> in1;
  engine::Ref<DigitalPin> in2;
  engine::Ref<engine::Transform> tr_motor;

  // Current speed factor; it survives a reset of the board.
  float velocity = 0;
  // Signed angle step of the last frame.
  float timer = 0;

  // Raised on every frame the shaft turns.
  engine::Event<> onChanged;

  // The enable pin's analog handler: 0.04 × v from 30 on, else 0.
  void SetVelocity(int velocity);
  // Turns the shaft by this frame's step, backwards unless isRotateRight.
  void RotateMotor(bool isRotateRight);

  // Degrees turned since creation, signed.
  double motorAngle() const { return motorAngle_; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  double motorAngle_ = 0;
};

}  // namespace Simulation
