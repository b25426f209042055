// Colour parsing, interpolation and colour-space conversions.
#include "platform/core/math/Color.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/math/Mathf.h"

namespace engine {
namespace {

// Gives nullopt for a non-digit, since 0 is a valid result; 'b' and 'B' both give 11.
std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// Needs at least two characters, high digit first: "8a" gives 8 * 16 + 10 = 138.
std::optional<uint8_t> HexByte(std::string_view two) {
  auto high = HexDigit(two[0]), low = HexDigit(two[1]);
  if (!high || !low) return std::nullopt;
  return static_cast<uint8_t>(*high * 16 + *low);
}

}  // namespace

Color Color::FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

bool Color::TryParseHtml(std::string_view text, Color& out) {
  // Checking the length first means text[0] exists and each two-character slice below is whole.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  // Alpha starts opaque because the six-digit form fills just the first three entries.
  uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    auto byte = HexByte(text.substr(1 + i * 2, 2));
    if (!byte) return false;
    bytes[i] = *byte;
  }
  out = FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
  return true;
}

Color Color::Lerp(Color from, Color to, float t) { return from + (to - from) * Mathf::Clamp01(t); }

void Color::RgbToHsv(Color rgb, float& h, float& s, float& v) {
  float maxC = std::max({rgb.r, rgb.g, rgb.b});
  float minC = std::min({rgb.r, rgb.g, rgb.b});
  float delta = maxC - minC;
  v = maxC;
  s = maxC > 0 ? delta / maxC : 0;
  // A grey has no hue, and returning here keeps the divisions by delta below away from zero.
  if (delta <= 0) {
    h = 0;
    return;
  }
  float sector;
  if (maxC == rgb.r)
    sector = (rgb.g - rgb.b) / delta;
  else if (maxC == rgb.g)
    sector = 2 + (rgb.b - rgb.r) / delta;
  else
    sector = 4 + (rgb.r - rgb.g) / delta;
  h = sector / 6;
  // Hues between magenta and red come out negative: (1, 0, 1) gives sector -1, so h is -1/6 and
  // wraps to 5/6.
  if (h < 0) h += 1;
}

Color Color::HsvToRgb(float h, float s, float v) {
  float hue = std::fmod(h, 1.0f);
  if (hue < 0) hue += 1;
  // fmod of an infinite or NaN hue is NaN, which must not reach the int cast below; such a hue
  // counts as red.
  if (!std::isfinite(hue)) hue = 0;
  float scaled = hue * 6;
  // A tiny negative hue plus 1 can round to exactly 1, making scaled 6. The cap keeps it in sector
  // 5 with f at 1, where q equals p and the result is still red.
  int sector = std::min(static_cast<int>(scaled), 5);
  float f = scaled - sector;
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}

float Color::LinearToGamma(float linear) {
  // The straight segment near black also keeps zero and negative values out of pow.
  if (linear <= 0.0031308f) return 12.92f * linear;
  return 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
}

Color Color::gamma() const { return {LinearToGamma(r), LinearToGamma(g), LinearToGamma(b), a}; }

bool operator==(Color x, Color y) {
  Color d = x - y;
  return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}

}  // namespace engine
