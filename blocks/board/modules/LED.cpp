// LED: the brightness curve on the glow and halo pictures.
#include "blocks/board/modules/LED.h"

#include <cmath>

#include "blocks/board/modules/ViewText.h"
#include "platform/core/objects/Transform.h"

namespace KIVO {

namespace {
// log2(b + 1) ÷ 8: 0 at b = 0, 1 at b = 255.
float CurveOf(int brightness) { return std::log2(static_cast<float>(brightness) + 1.0f) / 8.0f; }
}  // namespace

// Zero needs its own case, as the formula would give 0.8 and leave the LED visible. At 15 the
// curve is log2(16) ÷ 8 = 0.5, so alpha is 0.8 + 0.2 × 0.5 = 0.9.
float LED::AlphaOf(int brightness) {
  if (brightness == 0) return 0;
  return MIN_ALPHA + (1 - MIN_ALPHA) * CurveOf(brightness);
}

// Gives 0.6 at 0, 0.6 + 0.9 × 0.5 = 1.05 at 15 and 1.5 at 255.
float LED::ScaleOf(int brightness) { return MIN_SCALE + (MAX_SCALE - MIN_SCALE) * CurveOf(brightness); }

int LED::BrightnessOf(int value) {
  // C++ remainder keeps the value's sign: −1 gives −1, so −1 maps to 254 and −256 to 255.
  const int remainder = value % 256;
  return value >= 0 ? remainder : remainder + MAX_BRIGHTNESS;
}

// Captured before any write changes the pictures; later only red, green and blue are used, with
// alpha from the curve.
void LED::Awake() {
  Module::Awake();
  if (engine::Image* in = light_in.Get()) light_in_color = in->color;
  if (engine::Image* out = light_out.Get()) light_out_color = out->color;
}

// Has to come before ApplyAlpha, ApplyScale and Report, which use the pictures unchecked.
bool LED::HasPictures() {
  if (light_in && light_out) return true;
  LogTemplateFault("light_in or light_out is not set");
  return false;
}

void LED::ApplyAlpha(float alpha) {
  light_in->color = engine::Color(light_in_color.r, light_in_color.g, light_in_color.b, alpha);
  light_out->color = engine::Color(light_out_color.r, light_out_color.g, light_out_color.b, alpha);
}

void LED::ApplyScale(float scale) {
  const engine::Vector3 s(scale, scale, scale);
  light_in->transform()->SetLocalScale(s);
  light_out->transform()->SetLocalScale(s);
}

void LED::DigitalWrite(bool high) {
  if (!HasPictures()) return;
  if (high) {
    ApplyAlpha(AlphaOf(MAX_BRIGHTNESS));
    ApplyScale(ScaleOf(MAX_BRIGHTNESS));
  } else {
    ApplyAlpha(0);  // the scale stays as it was
  }
  isOn = high;
  Report();
}

// Leaves isOn alone, so the report shows the state of the last digital write or OffModule. A value
// of 300 acts as 300 − 256 = 44.
void LED::AnalogWrite(int value) {
  if (!HasPictures()) return;
  const int b = BrightnessOf(value);
  ApplyAlpha(AlphaOf(b));
  ApplyScale(ScaleOf(b));
  Report();
}

void LED::OffModule() {
  if (!HasPictures()) return;
  ApplyAlpha(0);
  isOn = false;
  Report();
}

// Reading light_in is enough, because both pictures are given the same alpha and scale.
void LED::Report() {
  ReportChange("isOn " + ViewText::Of(isOn) + " alpha " + ViewText::Number(light_in->color.a) + " scale " +
               ViewText::Number(light_in->transform()->localScale().x));
}

void LED::Fields(engine::FieldVisitor& v) {
  v.Field("light_in", light_in);
  v.Field("light_out", light_out);
}

}  // namespace KIVO
