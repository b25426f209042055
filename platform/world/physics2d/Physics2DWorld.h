// The state behind Physics2D: the enabled 2D colliders and the open trigger pairs. Internal to
// platform/world/physics2d.
#pragma once

#include <vector>

namespace engine {

class Collider2D;

class Physics2DWorld {
 public:
  // Leaving closes the collider's pairs at once, with OnTriggerExit2D to each partner still enabled.
  static void Add(Collider2D* collider);
  static void Remove(Collider2D* collider);
  static std::vector<Collider2D*> Colliders();
  static void Step();
};

}  // namespace engine
