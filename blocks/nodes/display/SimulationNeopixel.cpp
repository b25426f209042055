// SimulationNeopixel: the four lights.
#include "blocks/nodes/display/SimulationNeopixel.h"

#include "platform/device/render/Renderer.h"

namespace KIVO {

// The bounds test lets callers pass an index beyond the list, and an empty entry or an object
// without a Light gives null too.
engine::Light* SimulationNeopixel::LightAt(size_t i) const {
  engine::GameObject* object = i < neopixels.size() ? neopixels[i].Get() : nullptr;
  return object ? object->GetComponent<engine::Light>() : nullptr;
}

void SimulationNeopixel::TurnOnOffLightAll() {
  for (size_t i = 0; i < neopixels.size(); ++i)
    if (engine::Light* light = LightAt(i)) light->intensity = static_cast<float>(onOffAll);
}

// The loop follows brightness, not the lights: a light without an entry keeps its intensity, and a
// surplus entry finds no light.
void SimulationNeopixel::ControlBrightnessEach() {
  for (size_t i = 0; i < brightness.size(); ++i)
    if (engine::Light* light = LightAt(i)) light->intensity = static_cast<float>(brightness[i]);
}

void SimulationNeopixel::ControlColorAll(int r, int g, int b) {
  for (size_t i = 0; i < neopixels.size(); ++i)
    if (engine::Light* light = LightAt(i))
      light->color = engine::Color(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 1);
}

void SimulationNeopixel::ControlColorEach(int index, int r, int g, int b) {
  // Without this test, 0 or a negative number would wrap to a huge index in the cast to size_t.
  // Index 4 reaches entry 3.
  if (index < 1) return;
  if (engine::Light* light = LightAt(static_cast<size_t>(index - 1)))
    light->color = engine::Color(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 1);
}

void SimulationNeopixel::Fields(engine::FieldVisitor& v) {
  v.Field("neopixels", neopixels);
  v.Field("brightness", brightness);
  v.Field("onOffAll", onOffAll);
}

}  // namespace KIVO
