// Axis-aligned box tests.
#include "platform/world/physics/Bounds.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Compares the min and max corners that Bounds.h derives from centre and half-size, while
// FromMinMax goes back from corners to centre and half-size, sorting each axis first so that
// swapped corners still give extents of zero or more.
bool Bounds::Intersects(const Bounds& other) const {
  Vector3 a0 = min(), a1 = max(), b0 = other.min(), b1 = other.max();
  return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z && b0.z <= a1.z;
}

bool Bounds::Contains(Vector3 p) const {
  Vector3 a = min(), b = max();
  return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
}

Bounds Bounds::FromMinMax(Vector3 a, Vector3 b) {
  Vector3 lo{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
  Vector3 hi{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace engine
