// The LED: material swap and emission on its private lit material.
#include "board/modules/led/Led.h"

#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"

namespace Simulation {

namespace {

int EmissionId() {
  static const int id = engine::Shader::PropertyToID("_EmissionColor");
  return id;
}

}  // namespace

void Led::Awake() {
  if (!mat_turnOn) {
    engine::Log::Error("Simulation.Led on \"" + gameObject()->name + "\" has no lit material");
    mat_turnOnInstance_ = std::make_shared<engine::Material>();
    return;
  }
  emissionColor_ = mat_turnOn->GetColor(EmissionId());
  mat_turnOnInstance_ = std::make_shared<engine::Material>(*mat_turnOn);
}

void Led::TurnOnOffLed(bool isLedOn) {
  isLedOn_ = isLedOn;
  if (engine::MeshRenderer* renderer = meshRenderer.Get())
    renderer->SetSharedMaterial(isLedOn ? mat_turnOnInstance_ : mat_turnOff);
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
  if (mat_turnOnInstance_) mat_turnOnInstance_->SetColor(EmissionId(), emissionColor_ * k);
}

void Led::Fields(engine::FieldVisitor& v) {
  v.Field("meshRenderer", meshRenderer);
  v.Field("mat_turnOn", mat_turnOn);
  v.Field("mat_turnOff", mat_turnOff);
}

}  // namespace Simulation
