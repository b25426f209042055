// Easing curves of the tween engine: each maps the fraction of a tween's time (0..1) to the fraction
// of its change. OUT_QUAD is the default of every tween; sequences default to LINEAR.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
  LINEAR,
  OUT_QUAD,
  OUT_SINE,
  OUT_CUBIC,
  OUT_QUART,
  IN_QUART,
  IN_QUINT,
  OUT_EXPO,
  IN_OUT_BACK,
  OUT_ELASTIC,
  OUT_BOUNCE,
};

// The curve at t in [0, 1]; 0 maps to 0 and 1 to 1. Back and elastic curves overshoot in between.
float EvaluateEase(Ease ease, float t);

// Names as templates store them ("OutQuad", "InOutBack", ...), and the enum member names.
std::string_view ToString(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace engine
