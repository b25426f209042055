// Point queries of the flat world, and the 2D trigger step (OnTrigger{Enter,Stay,Exit}2D), which
// runs in every fixed step after the 3D one. Queries see every enabled 2D collider on an active
// object, triggers included, in creation order.
#pragma once

#include <vector>

#include "platform/core/math/Vector.h"

namespace engine {

class Collider2D;

class Physics2D {
 public:
  static constexpr int ALL_LAYERS = ~0;

  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = ALL_LAYERS);
  // The first of OverlapPointAll, or null.
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = ALL_LAYERS);
};

}  // namespace engine
