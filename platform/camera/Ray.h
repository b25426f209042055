// A half-line in world space: an origin and a unit direction. Cameras make them from screen points;
// planes and colliders intersect them.
#pragma once

#include "platform/core/math/Vector.h"

namespace engine {

struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::forward;  // unit length

  constexpr Ray() = default;
  // The direction is normalised; a zero direction stays zero and the ray meets nothing.
  Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
