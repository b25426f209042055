// NeoPixelLibrary: "Adafruit_NeoPixel.h", the addressable RGB strip. The library keeps one colour per
// pixel of the bound strip (made by begin) and hands all of them over on show; the strip applies its
// brightness. Color, ColorHSV and gamma32 only compute packed colours 0xRRGGBB, in wrapping unsigned
// 32-bit arithmetic. All Adafruit_NeoPixel objects of a sketch share the binding and the colours.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "board/libraries/LibraryBase.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/Ref.h"

namespace Simulation {
class NeoPixel;
}

namespace CppInterpreter {

class NeoPixelLibrary : public LibraryBase {
 public:
  static constexpr int NEO_GRB = 1;
  static constexpr int NEO_KHZ800 = 14;

  struct State {
    engine::Ref<Simulation::Arduino> arduino;
    engine::Ref<Simulation::NeoPixel> neoPixel;
    std::optional<std::vector<engine::Color>> pixelColors;  // none before begin
  };

  // NEO_GRB, NEO_KHZ800 and the class Adafruit_NeoPixel (no default object).
  void Initialize() override;

  const State& state() const { return *state_; }

  // blue + green × 256 + red × 65536, wrapping, no masking.
  static uint32_t RgbToUint(int32_t red, int32_t green, int32_t blue);
  // Each channel × 255 truncated (saturating where no 64-bit integer holds it), then packed.
  static uint32_t ColorToUint(double red, double green, double blue);
  static engine::Color UintToColor(uint32_t packed);
  // Hue modulo 65535 (its sign kept), saturation and value ÷ 255, unclamped; the hexcone model.
  static uint32_t ColorHsv(int32_t hue, std::optional<int32_t> saturation = {}, std::optional<int32_t> value = {});
  // The sRGB encoding on each channel; the top byte is dropped.
  static uint32_t Gamma32(uint32_t packed);

 private:
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace CppInterpreter
