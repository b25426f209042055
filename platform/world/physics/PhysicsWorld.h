// The state behind Physics: the enabled colliders and bodies, the trigger pairs and contacts that
// are open, and the step that the fixed-step phase runs. Internal to platform/world/physics.
#pragma once

#include <vector>

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld {
 public:
  // Colliders and bodies join while enabled on an active object. Leaving closes the collider's
  // trigger pairs at once, with OnTriggerExit to each partner that is still enabled.
  static void Add(Collider* collider);
  static void Remove(Collider* collider);
  static void Add(Rigidbody* body);
  static void Remove(Rigidbody* body);

  // Live colliders in creation order.
  static std::vector<Collider*> Colliders();
  static void Step(float dt);
};

}  // namespace engine
