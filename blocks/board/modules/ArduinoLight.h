// The board's on-board light in a block circuit: its "on" picture shows while the pin is high.
// It has no resting state of its own, so a Stop leaves it as it is.
#pragma once

#include "blocks/board/Module.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/templates/Fields.h"

namespace KIVO {

class ArduinoLight : public Module, public engine::Serializable {
 public:
  bool isOn = false;
  // The "on" picture, set in the template.
  engine::Ref<engine::GameObject> light_on;

  void DigitalWrite(bool high) override;
  void Fields(engine::FieldVisitor& v) override { v.Field("light_on", light_on); }
};

}  // namespace KIVO
