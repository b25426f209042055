// The LED of a block circuit: an inner glow and an outer halo whose alpha and scale follow a
// logarithmic brightness curve (0–255). A digital write switches it fully on or off.
#pragma once

#include "blocks/board/Module.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/templates/Fields.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

class LED : public Module, public engine::Serializable {
 public:
  static constexpr float MIN_ALPHA = 0.8f;
  static constexpr float MIN_SCALE = 0.6f;
  static constexpr float MAX_SCALE = 1.5f;
  static constexpr int MAX_BRIGHTNESS = 255;

  bool isOn = false;
  engine::Ref<engine::Image> light_in;
  engine::Ref<engine::Image> light_out;
  // The two pictures' colours, captured at creation.
  engine::Color light_in_color = engine::Color::white;
  engine::Color light_out_color = engine::Color::white;

  // The curve: alpha 0 at b = 0, else MIN_ALPHA + (1 − MIN_ALPHA) × log2(b + 1) ÷ 8; scale from MIN_SCALE.
  static float AlphaOf(int brightness);
  static float ScaleOf(int brightness);
  // The brightness of an analog value: modulo 256, a negative remainder counted back from 255.
  static int BrightnessOf(int value);

  void DigitalWrite(bool high) override;
  void AnalogWrite(int value) override;
  void OffModule() override;

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  // False (fault logged once) when a picture is missing.
  bool HasPictures();
  void ApplyAlpha(float alpha);
  void ApplyScale(float scale);
  void Report();
};

}  // namespace KIVO
