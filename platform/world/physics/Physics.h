// Queries and settings of the 3D world. The step itself runs in every fixed step (see
// platform/README.md): bodies move, push out of what they hit (OnCollisionEnter once per new
// contact), then trigger pairs get Enter, Stay and Exit. Queries see every enabled collider on an
// active object, triggers included.
#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "platform/camera/Ray.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;  // borrowed: valid until the frame's destroys
  Vector3 point;
  Vector3 normal;
  float distance = 0;

  GameObject* gameObject() const;
  Transform* transform() const;
  Rigidbody* rigidbody() const;
};

// What a body's OnCollisionEnter receives: the other side of the contact.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
  Vector3 normal;                  // pointing from the other collider toward the receiver
  Vector3 relativeVelocity;        // receiver's velocity minus the other's, before push-out

  GameObject* gameObject() const;
  Transform* transform() const;
};

class Physics {
 public:
  static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();
  static constexpr int ALL_LAYERS = ~0;
  // Every layer but "Ignore Raycast".
  static constexpr int DEFAULT_RAYCAST_LAYERS = ~(1 << 2);

  static constexpr Vector3 DEFAULT_GRAVITY{0, -9.81f, 0};
  // Kept until Loop::Reset, which restores the default.
  static inline Vector3 gravity = DEFAULT_GRAVITY;

  // The nearest hit, or none.
  static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = INFINITE_DISTANCE,
                                           int layerMask = DEFAULT_RAYCAST_LAYERS);
  // Every hit, nearest first (ties in creation order).
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = INFINITE_DISTANCE,
                                            int layerMask = DEFAULT_RAYCAST_LAYERS);
  // Colliders whose box meets the box around the given one (centre, half-size, turn), in creation order.
  static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                           Quaternion orientation = Quaternion::identity,
                                           int layerMask = ALL_LAYERS);
};

}  // namespace engine
