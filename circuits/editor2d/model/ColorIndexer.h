// The seven wire colours of one editor view; a new wire draws its index uniformly from 0 to MaxIndex − 1.
#pragma once

#include <array>

#include "platform/core/math/Color.h"

namespace Simulation_2D {

class ColorIndexer {
 public:
  static constexpr std::array<engine::Color, 7> COLORS{{
      {1, 0, 0, 1},                      // red
      {0, 0, 1, 1},                      // blue
      {0.5f, 0.5f, 0.5f, 1},             // grey
      {0, 1, 0, 1},                      // green
      {1, 0, 1, 1},                      // magenta
      {1, 1, 1, 1},                      // white
      {1, 0.9215686f, 0.01568628f, 1},  // yellow
  }};

  int MaxIndex() const { return static_cast<int>(COLORS.size()); }
  // The colour at index; outside 0 to 6 the first one, with the fault logged.
  engine::Color GetColor(int index) const;
  // An index drawn with engine::Random.
  int RandomIndex() const;
};

}  // namespace Simulation_2D
