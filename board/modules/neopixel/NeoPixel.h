// The addressable RGB strip of the Adafruit_NeoPixel library on one data pin, its pixels, and the
// acrylic plate of the mood-lamp kit whose two-layer shader blends the strip's first four colours into
// a gradient. The library keeps the colours and hands all of them over on show. Pixel and plate write
// to their materials, which are shared assets; their destroy hooks put those back to the resting look.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "board/core/Modules.h"
#include "platform/core/events/Event.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/Ref.h"
#include "platform/device/render/Material.h"
#include "platform/device/render/Renderer.h"
#include "platform/templates/Fields.h"

namespace Simulation {

class NeoPixelLed : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr float MAX_EMISSION_INTENSITY = 50;
  static const int EMISSION_COLOR;  // "_EmissionColor"

  std::shared_ptr<engine::Material> mat_ledLight;

  // Main colour gray_200 (dark colour) or gray_200 towards white by the clamped brightness; emission
  // colour × 50 × brightness, unclamped.
  void ShowColor(engine::Color color, float brightness);

  // The colour last shown, none before the first show.
  std::optional<engine::Color> shownColor() const { return shownColor_; }

  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  std::optional<engine::Color> shownColor_;
};

class MoodLampAcrylPlane : public engine::Behaviour, public engine::Serializable {
 public:
  static const int COLOR_0, COLOR_1, COLOR_2, COLOR_3;  // "Color0" … "Color3"
  static const int COLORS_LENGTH;                       // "colorsLength"
  static const int EMISSION_POWER;                      // "acrlyEmissionPower"
  static const int TRANSPARENT_POWER;                   // "acrylTransparentPower"
  static const int FRESNEL_POWER;                       // "acrlyFresnelPower"
  static const std::array<int, 4> COLORS;
  static constexpr std::array<float, 4> GRADIENT_ALPHS{0.25f, 0.43f, 0.57f, 0.75f};
  static constexpr int BRIGHTNESS_LERP_VALUE = 40;

  engine::Ref<engine::MeshRenderer> meshRenderer;
  std::shared_ptr<engine::Material> mat_emission;
  std::shared_ptr<engine::Material> mat_transparent;

  // The four gradient stops from the first four colours, then the layer powers for the brightness.
  void ShowColor(std::span<const engine::Color> colors, float brightness);
  void ShowBrightness(float brightness);

  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;
};

class NeoPixel : public engine::Behaviour, public engine::Serializable, public virtual IDigitalModule {
 public:
  std::vector<engine::Ref<NeoPixelLed>> pixels;
  engine::Ref<MoodLampAcrylPlane> moodLampAcrylPlane;

  // Raised after a show.
  engine::Event<> onChanged;

  int GetPixelCount() const { return static_cast<int>(pixels.size()); }
  // value ÷ 255, unclamped; shown at the next show.
  void SetBrightness(int brightness);
  // One colour per pixel in strip order (missing entries leave their pixel as it is), then the plate.
  void ShowPixelColor(std::span<const engine::Color> colors);

  // Brightness 1; the pixels keep their colours.
  void Reset() override;
  int DigitalRead() override;
  void DigitalWrite(int value) override;

  // The brightness factor, 0 until the board's first reset.
  float brightness() const { return brightness_; }

  void Fields(engine::FieldVisitor& v) override;

 private:
  float brightness_ = 0;
};

}  // namespace Simulation
