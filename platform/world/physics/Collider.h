// Shapes of the 3D world that rays, overlap queries, triggers and bodies meet. A collider takes part
// while it is enabled and its object is active. Boxes follow their transform fully for rays (a turned
// box is hit where it is); overlaps and push-out use the axis-aligned box around each shape.
#pragma once

#include "platform/camera/Ray.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/world/physics/Bounds.h"

namespace engine {

class Rigidbody;

class Collider : public Behaviour {
 public:
  bool isTrigger = false;

  // The world box around the shape.
  virtual Bounds bounds() const = 0;
  // Where the ray enters the shape within maxDistance: the distance along the ray and the world
  // normal of the surface there. A ray that starts inside the shape does not hit it.
  virtual bool IntersectRay(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const = 0;
  // The body that moves this collider: one on its object or the nearest above it.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
};

class BoxCollider final : public Collider {
 public:
  Vector3 center;              // local
  Vector3 size = Vector3::one;  // local

  Bounds bounds() const override;
  bool IntersectRay(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const override;
};

class SphereCollider final : public Collider {
 public:
  Vector3 center;      // local
  float radius = 0.5f;  // local, scaled by the largest axis of the world scale

  Vector3 worldCenter() const;
  float worldRadius() const;
  Bounds bounds() const override;
  bool IntersectRay(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const override;
};

}  // namespace engine
