// The strip, its pixels and the mood-lamp plate.
#include "board/modules/neopixel/NeoPixel.h"

#include "board/core/BoardFailure.h"
#include "board/core/LedMaterials.h"
#include "platform/core/math/Mathf.h"

namespace Simulation {

namespace {

// The palette tones the strip uses, until the app's palette is in the tree.
constexpr engine::Color GRAY_200{198 / 255.0f, 198 / 255.0f, 198 / 255.0f, 1};
constexpr engine::Color GRAY_500{119 / 255.0f, 119 / 255.0f, 119 / 255.0f, 1};
constexpr engine::Color GRAY_600{89 / 255.0f, 89 / 255.0f, 89 / 255.0f, 1};

// Opaque or transparent black.
bool IsDark(engine::Color color) { return color == engine::Color::black || color == engine::Color::clear; }

}  // namespace

const int NeoPixelLed::EMISSION_COLOR = EmissionColorId();

// The colour is recorded before the material is checked, so shownColor is right even for a pixel
// without a material.
void NeoPixelLed::ShowColor(engine::Color color, float brightness) {
  shownColor_ = color;
  if (!mat_ledLight) return;
  const float t = engine::Mathf::Clamp01(brightness);
  // A dark colour is tested first because the lerp depends on brightness alone and would turn a
  // black pixel white at full brightness.
  mat_ledLight->SetColor(IsDark(color) ? GRAY_200 : engine::Color::Lerp(GRAY_200, engine::Color::white, t));
  // The factor applies to alpha as well, so opaque black at brightness 1 gives an emission of (0,
  // 0, 0, 50).
  mat_ledLight->SetColor(EMISSION_COLOR, color * (MAX_EMISSION_INTENSITY * brightness));
}

void NeoPixelLed::OnDestroy() {
  if (mat_ledLight) mat_ledLight->SetColor(EMISSION_COLOR, GRAY_200 * 0.005f);
}

void NeoPixelLed::Fields(engine::FieldVisitor& v) { v.Field("mat_ledLight", mat_ledLight); }

const int MoodLampAcrylPlane::COLOR_0 = engine::Shader::PropertyToID("Color0");
const int MoodLampAcrylPlane::COLOR_1 = engine::Shader::PropertyToID("Color1");
const int MoodLampAcrylPlane::COLOR_2 = engine::Shader::PropertyToID("Color2");
const int MoodLampAcrylPlane::COLOR_3 = engine::Shader::PropertyToID("Color3");
const int MoodLampAcrylPlane::COLORS_LENGTH = engine::Shader::PropertyToID("colorsLength");
const int MoodLampAcrylPlane::EMISSION_POWER = engine::Shader::PropertyToID("acrlyEmissionPower");
const int MoodLampAcrylPlane::TRANSPARENT_POWER = engine::Shader::PropertyToID("acrylTransparentPower");
const int MoodLampAcrylPlane::FRESNEL_POWER = engine::Shader::PropertyToID("acrlyFresnelPower");
const std::array<int, 4> MoodLampAcrylPlane::COLORS{COLOR_0, COLOR_1, COLOR_2, COLOR_3};

// Both layers must have a material; if one is absent, neither is written, which keeps their
// gradients the same.
void MoodLampAcrylPlane::ShowColor(std::span<const engine::Color> colors, float brightness) {
  if (!mat_emission || !mat_transparent) return;
  for (engine::Material* material : {mat_emission.get(), mat_transparent.get()})
    material->SetInt(COLORS_LENGTH, static_cast<int>(COLORS.size()));
  for (size_t i = 0; i < COLORS.size(); ++i) {
    // A strip lighting a plate has at least four pixels; a shorter array leaves the stop dark.
    const engine::Color color = i < colors.size() ? colors[i] : engine::Color::black;
    engine::Color stop;
    if (IsDark(color)) {
      // A dark stop is a plain gray at any brightness and keeps the alpha of its place in the
      // gradient.
      stop = {GRAY_500.r, GRAY_500.g, GRAY_500.b, GRADIENT_ALPHS[i]};
      mat_emission->SetFloat(EMISSION_POWER, 0);
      mat_emission->SetFloat(FRESNEL_POWER, 1);
      mat_transparent->SetFloat(TRANSPARENT_POWER, 0);
    } else {
      float h = 0, s = 0, v = 0;
      engine::Color::RgbToHsv(color, h, s, v);
      // Only hue and saturation are kept: (0.5, 0.25, 0) becomes (1, 0.5, 0). How strongly the
      // colour shows is decided by t alone.
      const engine::Color full = engine::Color::HsvToRgb(h, s, 1);
      // For a strip brightness of 1 this is 40 / 255, about 0.16. From 7 on it exceeds 1 and the
      // stop has its full colour.
      const float t = static_cast<float>(BRIGHTNESS_LERP_VALUE) * brightness;
      stop = engine::Color::Lerp(GRAY_600, {full.r, full.g, full.b, GRADIENT_ALPHS[i]}, t);
    }
    mat_emission->SetColor(COLORS[i], stop);
    mat_transparent->SetColor(COLORS[i], stop);
  }
  // Has to come after the loop, because a dark stop sets the layer powers to their resting values.
  // Called earlier, one dark pixel among the four would switch off the layers for the others.
  ShowBrightness(brightness);
}

void MoodLampAcrylPlane::ShowBrightness(float brightness) {
  if (!mat_emission || !mat_transparent) return;
  const float a = engine::Mathf::Clamp01(brightness);
  // For a brightness of 0.2 the emission power is 0.24, the fresnel power 0.8 and the transparent
  // power 1. The fresnel power uses the unclamped value, so a brightness of 2 gives −1.
  mat_emission->SetFloat(EMISSION_POWER, a * 0.7f + 0.1f);
  mat_emission->SetFloat(FRESNEL_POWER, 1 - brightness);
  mat_transparent->SetFloat(TRANSPARENT_POWER, a * 2.5f + 0.5f);
}

// Each material is checked by itself here, so a plate with just one of them still restores that
// one.
void MoodLampAcrylPlane::OnDestroy() {
  // The materials are shared assets: back to their resting look.
  for (engine::Material* material : {mat_emission.get(), mat_transparent.get()}) {
    if (!material) continue;
    // The resting gray is opaque; the gradient alphas are not kept.
    for (int id : COLORS) material->SetColor(id, GRAY_500);
  }
  if (mat_emission) {
    mat_emission->SetFloat(EMISSION_POWER, 0);
    mat_emission->SetFloat(FRESNEL_POWER, 1);
  }
  if (mat_transparent) mat_transparent->SetFloat(TRANSPARENT_POWER, 0);
}

void MoodLampAcrylPlane::Fields(engine::FieldVisitor& v) {
  v.Field("meshRenderer", meshRenderer);
  v.Field("mat_emission", mat_emission);
  v.Field("mat_transparent", mat_transparent);
}

// 51 becomes 0.2 and 510 becomes 2. Limits are applied later, and only where a pixel or the plate
// needs them.
void NeoPixel::SetBrightness(int brightness) { brightness_ = static_cast<float>(brightness) / 255.0f; }

// The loop ends with the shorter of the two lists and skips empty references. The plate gets the
// whole span, even colours that have no pixel.
void NeoPixel::ShowPixelColor(std::span<const engine::Color> colors) {
  for (size_t i = 0; i < pixels.size() && i < colors.size(); ++i)
    if (NeoPixelLed* pixel = pixels[i].Get()) pixel->ShowColor(colors[i], brightness_);
  if (MoodLampAcrylPlane* plane = moodLampAcrylPlane.Get()) plane->ShowColor(colors, brightness_);
  onChanged.Invoke();
}

// Writes no material and raises no event, so the new factor is first seen at the next
// ShowPixelColor.
void NeoPixel::Reset() { brightness_ = 1; }

int NeoPixel::DigitalRead() { throw BoardFailure::Unsupported("DigitalRead", *this); }

void NeoPixel::DigitalWrite(int /*value*/) { throw BoardFailure::Unsupported("DigitalWrite", *this); }

void NeoPixel::Fields(engine::FieldVisitor& v) {
  v.Field("pixels", pixels);
  v.Field("moodLampAcrylPlane", moodLampAcrylPlane);
}

}  // namespace Simulation
