// An axis-aligned box in world space, by centre and half-size: what colliders report for overlap
// tests and push-out.
#pragma once

#include "platform/core/math/Vector.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size, never negative

  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2; }

  // Boxes that only touch on a face overlap.
  bool Intersects(const Bounds& other) const;
  bool Contains(Vector3 point) const;
  // The smallest box around both corners given.
  static Bounds FromMinMax(Vector3 min, Vector3 max);
};

}  // namespace engine
