/*
 * Turns the two slider values into what the farm shows: water level, light intensity, LCD rows and
 * labels. Initialize gathers the lights, hooks both sliders, readies the LCD and then pushes the
 * sliders' current values through UpdateHumidity and UpdateBrightness, the same two methods later
 * slider changes run through. StopPlay hides the sliders and sets the lights to intensity 1. The
 * sliders, LCD, labels, water and hint may each be absent, and the step that needs one is then
 * skipped.
 */
#include "makerspace/play/smartfarm/SmartFarm.h"

#include <algorithm>
#include <cmath>

#include "platform/core/objects/GameObject.h"

namespace KIVO {

// ---- WaterLevel ----

void WaterLevel::SetWaterLevel(float level) {
  // Levels outside 0…1 stop at the ends; with the default limits 0.5 gives z −0.0012 and scale
  // 0.925.
  const float l = std::clamp(level, 0.0f, 1.0f);
  transform()->SetLocalPosition({0, 0, MIN_WATER_HEIGHT + l * (MAX_WATER_HEIGHT - MIN_WATER_HEIGHT)});
  const float s = MIN_WATER_SCALE + l * (MAX_WATER_SCALE - MIN_WATER_SCALE);
  transform()->SetLocalScale({s, s, s});
}

// ---- PlayTarget_SmartFarm ----

void PlayTarget_SmartFarm::Fields(engine::FieldVisitor& v) {
  PlayTarget::Fields(v);
  v.Field("slideTutorial", slideTutorial);
  v.Field("slider_humidity", slider_humidity);
  v.Field("slider_brightness", slider_brightness);
  v.Field("waterLevel", waterLevel);
  v.Field("lcd", lcd);
  v.Field("text_humidity", text_humidity);
  v.Field("text_brightness", text_brightness);
  v.Field("lights", lights);
  v.Field("humidityPrefix", humidityPrefix);
  v.Field("brightnessPrefix", brightnessPrefix);
}

int PlayTarget_SmartFarm::GetLogarithmValue(float x) {
  return static_cast<int>(std::floor(std::exp2(10.0f * x))) - 1;
}

void PlayTarget_SmartFarm::FindLights() {
  // Dead references go first, so a list whose lights are all gone counts as empty and is refilled
  // from the whole scene.
  std::erase_if(lights, [](const engine::Ref<engine::Light>& light) { return !light; });
  if (!lights.empty()) return;
  for (engine::Light* light : engine::GameObject::FindObjectsOfType<engine::Light>()) lights.emplace_back(light);
}

void PlayTarget_SmartFarm::ShowSliders(bool shown) {
  for (engine::Slider* slider : {slider_humidity.Get(), slider_brightness.Get()}) {
    if (!slider) continue;
    if (engine::Transform* container = slider->transform()->parent()) container->gameObject()->SetActive(shown);
  }
}

void PlayTarget_SmartFarm::Initialize() {
  FindLights();
  ShowSliders(true);
  // The listeners hold a checked reference, since a slider may outlive this target.
  engine::Ref<PlayTarget_SmartFarm> self(this);
  if (slider_humidity)
    slider_humidity->onValueChanged.AddListener([self](float value) {
      if (self) self->UpdateHumidity(value);
    });
  if (slider_brightness)
    slider_brightness->onValueChanged.AddListener([self](float value) {
      if (self) self->UpdateBrightness(value);
    });
  if (lcd) lcd->InitLcd();
  // The listeners run on later changes, so the starting values are pushed by hand; a missing
  // slider counts as 0.
  UpdateHumidity(slider_humidity ? slider_humidity->value() : 0);
  UpdateBrightness(slider_brightness ? slider_brightness->value() : 0);
  if (slideTutorial) slideTutorial->StartTutorial(false);
}

void PlayTarget_SmartFarm::StopPlay() {
  FindLights();
  ShowSliders(false);
  for (const engine::Ref<engine::Light>& light : lights)
    if (light) light->intensity = 1;
}

void PlayTarget_SmartFarm::UpdateHumidity(float humidity) {
  if (waterLevel) waterLevel->SetWaterLevel(humidity);
  const std::string reading = std::to_string(GetLogarithmValue(humidity));
  if (lcd) lcd->PrintCharacter(humidityPrefix + reading, 1);
  if (text_humidity) text_humidity->text = reading;
}

// At 0.25 the lights take 0.25 while the reading comes from 0.75: ⌊2^7.5⌋ − 1 = 180.
void PlayTarget_SmartFarm::UpdateBrightness(float brightness) {
  for (const engine::Ref<engine::Light>& light : lights)
    if (light) light->intensity = brightness;
  const std::string reading = std::to_string(GetLogarithmValue(1 - brightness));
  if (lcd) lcd->PrintCharacter(brightnessPrefix + reading, 0);
  if (text_brightness) text_brightness->text = reading;
}

}  // namespace KIVO
