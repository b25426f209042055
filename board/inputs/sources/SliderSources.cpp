/*
 * Reads sliders as sensor values and keeps their labels, and for CdsSource the scene light, in
 * step with them. StartWithDefaultValue sets the range and subscribes the label; Reset then moves
 * the slider to its starting value. The listener ids stop repeated calls from subscribing twice.
 */
#include "board/inputs/sources/SliderSources.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/objects/GameObject.h"
#include "platform/templates/Methods.h"

namespace Simulation {

KIVO_METHOD(SliderSource, SetText);

float SliderSource::GetValue() { return slider ? slider->value() : 0; }

void SliderSource::SliderReset() {
  if (!slider) return;
  slider->SetValue(slider->minValue);
  // Written directly, so the label is right even when BindLabel has not subscribed it.
  SetText(slider->value());
}

void SliderSource::Reset() { SliderReset(); }

void SliderSource::StartWithDefaultValue() {
  if (!slider) return;
  slider->minValue = min;
  slider->maxValue = max;
  slider->SetValue(slider->value());  // clamps into the new range
  BindLabel();
}

void SliderSource::BindLabel() {
  if (!slider || !txt_value || labelListener_) return;
  engine::Ref<SliderSource> self(this);
  labelListener_ = slider->onValueChanged.AddListener([self](float value) {
    if (self) self->SetText(value);
  });
}

void SliderSource::SetText(float value) {
  if (!txt_value) return;
  // Casting NaN or infinity to an integer is undefined, so those show as 0; 3.9 shows as 3.
  const double whole = std::isfinite(value) ? std::trunc(static_cast<double>(value)) : 0.0;
  txt_value->text = fmt::format("{}{}", static_cast<long long>(whole), unitText);
}

void SliderSource::Fields(engine::FieldVisitor& v) {
  InputSource::Fields(v);
  v.Field("slider", slider);
  v.Field("min", min);
  v.Field("max", max);
  v.Field("txt_value", txt_value);
  v.Field("unitText", unitText);
}

float SoundSource::GetValue() { return SliderSource::GetValue() * 1023; }

void SoundSource::SendEventLog() { LogInputDevice("soundSensor"); }

KIVO_METHOD(SoundSource, SendEventLog);

}  // namespace Simulation

void CdsSource::StartWithDefaultValue() {
  if (engine::GameObject* lightObject = engine::GameObject::Find("Directional Light"))
    light = engine::Ref<engine::Light>(lightObject->GetComponent<engine::Light>());
  if (!slider) return;
  // A reversed range such as 1023 to 0 is stored in ascending order, and the flipped direction
  // keeps min at the end where it belongs.
  if (min > max) {
    slider->direction = engine::Slider::Direction::TOP_TO_BOTTOM;
    slider->minValue = max;
    slider->maxValue = min;
  } else {
    slider->minValue = min;
    slider->maxValue = max;
  }
  slider->SetValue(slider->value());
  BindLabel();
}

void CdsSource::Reset() {
  SliderReset();
  if (!slider) return;
  // The light is looked up in StartWithDefaultValue, so that must run first for this subscription
  // to happen.
  if (light && !lightListener_) {
    engine::Ref<CdsSource> self(this);
    lightListener_ = slider->onValueChanged.AddListener([self](float value) {
      if (self) self->SetLight(value);
    });
  }
  BindLabel();
  slider->SetValue(0);
}

void CdsSource::SetLight(float) {
  if (!light || !slider) return;
  const float n = slider->normalizedValue();
  // Brightness falls as the slider rises: 1 at the low end, 0.575 halfway and 0.15 at the top. The
  // position is used rather than the value, so the range doesn't matter.
  light->intensity = n < 0 ? 1 : 1 - 0.85f * n;
}

void CdsSource::SendEventLog() { LogInputDevice("photoResistor"); }

void Dht11Source::Reset() {
  SliderReset();
  // Replaces the minimum set by SliderReset with the middle of the range, for example 25 for a
  // slider from 0 to 50.
  if (slider) slider->SetValue((slider->maxValue + slider->minValue) / 2);
}

void Dht11Source::SendEventLog() { LogInputDevice("dht11"); }

KIVO_METHOD(CdsSource, SendEventLog);
KIVO_METHOD(Dht11Source, SendEventLog);
