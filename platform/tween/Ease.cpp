/*
 * Computes easing curves as pure functions of a time fraction and converts curves to and from text
 * through one table. EvaluateEase settles input outside the open range 0..1 first, NaN included,
 * so the formulas behind it only see fractions strictly between. The name functions scan the same
 * table, so a name given out by ToString parses back to the same curve.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr float PI = 3.14159265358979f;

// Four parabolas of equal steepness: each branch shifts t to the middle of its arc, and the added
// constant is the arc's lowest point. At t = 1 the last arc gives 7.5625 * (0.125 / 2.75)^2 +
// 0.984375 = 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Two cubic halves that meet at 0.5: for t = 0.5 u is -1, and the second half gives (-(s + 1) + s
// + 2) / 2 = 0.5.
float InOutBack(float t) {
  constexpr float s = 1.70158f * 1.525f;
  if (t < 0.5f) return (2 * t) * (2 * t) * ((s + 1) * 2 * t - s) / 2;
  float u = 2 * t - 2;
  return (u * u * ((s + 1) * u + s) + 2) / 2;
}

// A sine around 1 whose swing shrinks as 2^(-10t): at t = 0.5 it is 0.03125 * 0.5 + 1, about
// 1.016.
float OutElastic(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float c = 2 * PI / 3;
  return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c) + 1;
}

struct EaseName {
  Ease ease;
  std::string_view name;
  std::string_view member;
};

constexpr std::array<EaseName, 11> NAMES{{
    {Ease::LINEAR, "Linear", "LINEAR"},
    {Ease::OUT_QUAD, "OutQuad", "OUT_QUAD"},
    {Ease::OUT_SINE, "OutSine", "OUT_SINE"},
    {Ease::OUT_CUBIC, "OutCubic", "OUT_CUBIC"},
    {Ease::OUT_QUART, "OutQuart", "OUT_QUART"},
    {Ease::IN_QUART, "InQuart", "IN_QUART"},
    {Ease::IN_QUINT, "InQuint", "IN_QUINT"},
    {Ease::OUT_EXPO, "OutExpo", "OUT_EXPO"},
    {Ease::IN_OUT_BACK, "InOutBack", "IN_OUT_BACK"},
    {Ease::OUT_ELASTIC, "OutElastic", "OUT_ELASTIC"},
    {Ease::OUT_BOUNCE, "OutBounce", "OUT_BOUNCE"},
}};

}  // namespace

float EvaluateEase(Ease ease, float t) {
  if (!(t > 0)) return 0;  // also NaN
  if (t >= 1) return 1;
  float u = 1 - t;
  switch (ease) {
    case Ease::LINEAR: return t;
    case Ease::OUT_QUAD: return 1 - u * u;
    case Ease::OUT_SINE: return std::sin(t * PI / 2);
    case Ease::OUT_CUBIC: return 1 - u * u * u;
    case Ease::OUT_QUART: return 1 - u * u * u * u;
    case Ease::IN_QUART: return t * t * t * t;
    case Ease::IN_QUINT: return t * t * t * t * t;
    case Ease::OUT_EXPO: return 1 - std::pow(2.0f, -10 * t);
    case Ease::IN_OUT_BACK: return InOutBack(t);
    case Ease::OUT_ELASTIC: return OutElastic(t);
    case Ease::OUT_BOUNCE: return OutBounce(t);
  }
  return t;
}

std::string_view ToString(Ease ease) {
  for (const auto& n : NAMES)
    if (n.ease == ease) return n.name;
  return "OutQuad";
}

// The match is exact and case-sensitive: "OutQuad" and "OUT_QUAD" parse, "outquad" gives nullopt.
std::optional<Ease> ParseEase(std::string_view name) {
  for (const auto& n : NAMES)
    if (n.name == name || n.member == name) return n.ease;
  return std::nullopt;
}

}  // namespace engine
