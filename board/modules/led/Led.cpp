// The LED: material swap and emission on its private lit material.
#include "board/modules/led/Led.h"

#include "board/core/LedMaterials.h"
#include "platform/core/objects/GameObject.h"

namespace Simulation {

void Led::Awake() {
  if (mat_turnOn) emissionColor_ = mat_turnOn->GetColor(EmissionColorId());
  mat_turnOnInstance_ = CopyLitMaterial(mat_turnOn, "Simulation.Led", gameObject()->name);
}

void Led::TurnOnOffLed(bool isLedOn) {
  isLedOn_ = isLedOn;
  ShowMaterial(meshRenderer, isLedOn ? mat_turnOnInstance_ : mat_turnOff);
}

int Led::DigitalRead() { return isLedOn_ ? 1 : 0; }

void Led::DigitalWrite(int value) {
  TurnOnOffLed(value != 0);
  SetEmission(isLedOn_ ? MAX_EMISSION_INTENSITY : 0);
}

void Led::AnalogWrite(int value) {
  TurnOnOffLed(value > 0);
  // Float arithmetic on any int stays finite: |value| ÷ 255 × 4 is below 4e7.
  SetEmission(static_cast<float>(value) / 255.0f * MAX_EMISSION_INTENSITY);
}

void Led::Reset() { TurnOnOffLed(false); }

void Led::SetEmission(float k) {
  emissionFactor_ = k;
  if (mat_turnOnInstance_) mat_turnOnInstance_->SetColor(EmissionColorId(), emissionColor_ * k);
}

void Led::Fields(engine::FieldVisitor& v) {
  v.Field("meshRenderer", meshRenderer);
  v.Field("mat_turnOn", mat_turnOn);
  v.Field("mat_turnOff", mat_turnOff);
}

}  // namespace Simulation
