// RGBA colours with float channels in [0, 1] (values outside are kept, as arithmetic makes them).
// Equality is near-equality: the squared channel distance is below 1e-10.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  static const Color white, black, clear, red, green, blue, yellow, gray;

  // Byte channels divided by 255.
  static Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
  // "#RRGGBB" or "#RRGGBBAA" in hexadecimal digits of either case. Anything else leaves out
  // untouched and gives false.
  static bool TryParseHtml(std::string_view text, Color& out);
  // t is clamped to [0, 1]; all four channels interpolate.
  static Color Lerp(Color from, Color to, float t);
  // Hue, saturation and value in [0, 1] (the hexcone model; hue 0 is red).
  static void RgbToHsv(Color rgb, float& h, float& s, float& v);
  // The inverse of RgbToHsv, with alpha 1. Hue wraps, so 1 is red again.
  static Color HsvToRgb(float h, float s, float v);
  // The sRGB encoding of each colour channel; alpha is kept.
  static float LinearToGamma(float linear);
  Color gamma() const;
};

inline constexpr Color Color::white{1, 1, 1, 1}, Color::black{0, 0, 0, 1}, Color::clear{0, 0, 0, 0},
    Color::red{1, 0, 0, 1}, Color::green{0, 1, 0, 1}, Color::blue{0, 0, 1, 1},
    Color::yellow{1, 0.92156863f, 0.015686275f, 1}, Color::gray{0.5f, 0.5f, 0.5f, 1};

constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator*(Color x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
constexpr Color operator*(float s, Color x) { return x * s; }
bool operator==(Color x, Color y);

}  // namespace engine
