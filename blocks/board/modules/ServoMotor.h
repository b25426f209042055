// The servo of a block circuit: its head turns to an angle of 0–180 degrees over 0.5 s. A new angle
// stops the running turn first, so the head always ends at the angle asked last.
#pragma once

#include "blocks/board/Module.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Transform.h"
#include "platform/templates/Fields.h"
#include "platform/tween/Tween.h"

namespace KIVO {

class ServoMotor : public Module, public engine::Serializable {
 public:
  static constexpr float TURN_SECONDS = 0.5f;

  engine::Ref<engine::Transform> head;

  // Clamps to 0–180 and turns the head's local rotation to (0, 0, angle) from wherever it is.
  void SetHeadAngle(int angle);
  // An analog write does not turn the servo.
  void AnalogWrite(int /*value*/) override {}

  void Fields(engine::FieldVisitor& v) override { v.Field("head", head); }

 private:
  engine::Tween turn_;
};

}  // namespace KIVO
