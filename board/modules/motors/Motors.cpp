// The servo and the DC motor driver.
#include "board/modules/motors/Motors.h"

#include <algorithm>

#include "board/core/BoardFailure.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"
#include "platform/tween/TweenTargets.h"

namespace Simulation {

void ServoMotor::Write(int writeValue) { SetHeadAngle(writeValue); }

// Writing 135 aims the horn at 45, and writing 270 stops at 90.
void ServoMotor::SetHeadAngle(int angle) {
  const float z = angle > 0 ? std::min(static_cast<float>(angle) - 90, 90.0f) : -89.9f;
  // Compared before the old target is overwritten. A repeated write starts the turn again but
  // raises no event.
  const bool changed = z != angles.z;
  angles.z = z;
  // Without a horn the target is still stored and the event still raised.
  if (engine::Transform* head = motorHead.Get())
    engine::tween::LocalRotate(head, angles, TURN_SECONDS, engine::RotateMode::FAST);
  if (changed) onChanged.Invoke();
}

int ServoMotor::DigitalRead() { throw BoardFailure::Unsupported("DigitalRead", *this); }

void ServoMotor::DigitalWrite(int /*value*/) { throw BoardFailure::Unsupported("DigitalWrite", *this); }

float ServoMotor::currentZ() const {
  const engine::Transform* head = motorHead.Get();
  if (!head) return 0;
  const float z = head->localEulerAngles().z;
  // Angles above 180 are folded to negative ones: 270.1 becomes −89.9.
  return z > 180 ? z - 360 : z;
}

void ServoMotor::Fields(engine::FieldVisitor& v) { v.Field("motorHead", motorHead); }

void MotorDriver::Awake() {
  // The handler holds a reference and looks the driver up on each call, so a write after the
  // driver is gone does nothing.
  engine::Ref<MotorDriver> self(this);
  if (PwmPin* enable = ena.Get())
    enable->SetAnalogWrite([self](int value) {
      if (MotorDriver* driver = self.Get()) driver->SetVelocity(value);
    });
  // The direction inputs only record their level.
  for (DigitalPin* pin : {in1.Get(), in2.Get()})
    if (pin) pin->SetDigitalWrite(nullptr);
}

void MotorDriver::SetVelocity(int value) {
  // 29 gives 0, 30 gives 1.2 and 255 gives 10.2.
  velocity = value >= MINIMUM_VELOCITY ? VELOCITY_SCALE * static_cast<float>(value) : 0;
}

void MotorDriver::Update() {
  const DigitalPin* a = in1.Get();
  const DigitalPin* b = in2.Get();
  // Equal inputs, both high or both low, leave the shaft still. With in1 high and in2 low it turns
  // forwards.
  if (a && b && a->state() != b->state() && velocity != 0) RotateMotor(a->state());
}

void MotorDriver::RotateMotor(bool isRotateRight) {
  timer = engine::Time::deltaTime() * 360 * (isRotateRight ? 1 : -1);
  if (velocity < 0 || velocity >= 256) return;
  // At velocity 10.2 and 1/60 s, timer is 6 and the step 30.6 degrees.
  const float step = velocity * timer * 0.5f;
  if (engine::Transform* shaft = tr_motor.Get()) shaft->Rotate(engine::Vector3(0, 0, step));
  motorAngle_ += step;
  onChanged.Invoke();
}

// After enabling it again, the driver needs a new analog write to turn.
void MotorDriver::OnDisable() { velocity = 0; }

void MotorDriver::Fields(engine::FieldVisitor& v) {
  v.Field("ena", ena);
  v.Field("in1", in1);
  v.Field("in2", in2);
  v.Field("tr_motor", tr_motor);
}

}  // namespace Simulation
