// The RGB LED and its channel pins.
#include "board/modules/led/RgbLed.h"

#include <string>

#include "board/core/BoardFailure.h"
#include "board/core/LedMaterials.h"
#include "platform/core/objects/GameObject.h"

namespace Simulation {

// Gathers three channel values into one colour and shows it on a single lens, with each RgbLedPin
// passing its analog writes and resets to the LED it refers to. A write stores one channel and
// redraws from all three, so the pins share the colour kept here. The private lit material exists
// once Awake has run; without it, a write still records the colour and the lit state.
void RgbLed::Awake() {
  mat_turnOnInstance_ = CopyLitMaterial(mat_turnOn, "Simulation.RgbLed", gameObject()->name);
  ledColor_.a = 1;
}

void RgbLed::SetColor(char rgb, int value) {
  const float channel = static_cast<float>(value) / 255.0f;
  switch (rgb) {
    case 'r': ledColor_.r = channel; break;
    case 'g': ledColor_.g = channel; break;
    case 'b': ledColor_.b = channel; break;
    default: break;
  }
  // The test is for exact zero: a value of -3 gives about -0.012 and keeps the LED lit.
  if (ledColor_.r == 0 && ledColor_.g == 0 && ledColor_.b == 0) {
    TurnOnOffLed(false);
    return;
  }
  TurnOnOffLed(true);
  if (!mat_turnOnInstance_) return;
  mat_turnOnInstance_->SetColor(ledColor_);
  mat_turnOnInstance_->SetColor(EmissionColorId(), ledColor_ * MAX_EMISSION_INTENSITY);
}

void RgbLed::Clear() {
  ledColor_.r = ledColor_.g = ledColor_.b = 0;
  TurnOnOffLed(false);
}

void RgbLed::TurnOnOffLed(bool isLedOn) {
  isLedOn_ = isLedOn;
  ShowMaterial(meshRenderer, isLedOn ? mat_turnOnInstance_ : mat_turnOff);
}

void RgbLed::Fields(engine::FieldVisitor& v) {
  v.Field("meshRenderer", meshRenderer);
  v.Field("mat_turnOn", mat_turnOn);
  v.Field("mat_turnOff", mat_turnOff);
}

int RgbLedPin::DigitalRead() { throw BoardFailure::Unsupported("DigitalRead", *this); }

void RgbLedPin::DigitalWrite(int /*value*/) { throw BoardFailure::Unsupported("DigitalWrite", *this); }

void RgbLedPin::Reset() {
  if (RgbLed* owner = led.Get()) owner->Clear();
}

void RgbLedPin::AnalogWrite(int value) {
  if (RgbLed* owner = led.Get()) owner->SetColor(rgb, value);
}

void RgbLedPin::Fields(engine::FieldVisitor& v) {
  v.Field("led", led);
  // The channel is stored as a one-letter text.
  std::string channel(1, rgb);
  v.Field("rgb", channel);
  // Reading fills the local text, so the letter must be copied back. An empty text gives '\0',
  // which SetColor matches to no channel.
  if (v.IsReading()) rgb = channel.empty() ? '\0' : channel[0];
}

}  // namespace Simulation
