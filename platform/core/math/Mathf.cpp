// Scalar helpers.
#include "platform/core/math/Mathf.h"

#include <cmath>
#include <limits>

namespace engine {

float Mathf::Atan2(float y, float x) { return std::atan2(y, x); }

int Mathf::FloorToInt(float v) { return SaturatingToInt(std::floor(static_cast<double>(v))); }

// nearbyint under the default rounding mode (to nearest, ties to even) is the half-to-even rule.
int Mathf::RoundToInt(float v) { return SaturatingToInt(std::nearbyint(static_cast<double>(v))); }

int Mathf::SaturatingToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

}  // namespace engine
