// An integer grid cell.
#pragma once

#include <cstdint>

namespace KIVO {

struct Position2D {
  int32_t x = 0;
  int32_t y = 0;

  Position2D() = default;
  Position2D(int32_t x, int32_t y) : x(x), y(y) {}
  friend bool operator==(const Position2D&, const Position2D&) = default;
};

}  // namespace KIVO
