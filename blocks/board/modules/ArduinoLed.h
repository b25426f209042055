// The on-board light of a board model drawn with an emissive material: not a module view, so no
// block calls it; controls in a template can.
#pragma once

#include <memory>

#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/device/render/Material.h"
#include "platform/templates/Fields.h"

namespace KIVO {

class ArduinoLed : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr const char* EMISSION_KEYWORD = "_EMISSION";

  std::shared_ptr<engine::Material> arduinoLedMaterial;
  engine::Ref<engine::GameObject> light;

  // Enables the emission keyword and shows the light object.
  void TurnOnArduinoLed();
  // Disables the keyword and hides the light object.
  void TurnOffArduinoLed();

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace KIVO
