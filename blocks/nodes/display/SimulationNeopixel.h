// Four light sources of a NeoPixel picture in a scene, with the operations a scene binds to its
// controls: all on at one intensity, each at its own intensity, all or one in a colour. Nothing in
// the block runs calls them.
#pragma once

#include <vector>

#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"

namespace engine {
class Light;
}

namespace KIVO {

class SimulationNeopixel : public engine::Behaviour, public engine::Serializable {
 public:
  // Each carries a Light; an entry without one is skipped.
  std::vector<engine::Ref<engine::GameObject>> neopixels = std::vector<engine::Ref<engine::GameObject>>(4);
  // Light i's intensity for ControlBrightnessEach.
  std::vector<int> brightness;
  // The intensity of TurnOnOffLightAll.
  int onOffAll = 0;

  void TurnOnOffLightAll();
  void ControlBrightnessEach();
  // Each integer is a colour channel as it is (1 is full strength), with full alpha.
  void ControlColorAll(int r, int g, int b);
  // The light numbered index, counted from 1; another number does nothing.
  void ControlColorEach(int index, int r, int g, int b);

  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Light* LightAt(size_t i) const;
};

}  // namespace KIVO
