// An infinite plane: the points p with Dot(normal, p) + distance = 0. Used to turn screen rays into
// points on a floor or a drawing surface.
#pragma once

#include "platform/camera/Ray.h"
#include "platform/core/math/Vector.h"

namespace engine {

struct Plane {
  Vector3 normal = Vector3::up;  // unit length
  float distance = 0;

  constexpr Plane() = default;
  // Through point, facing along inNormal (normalised).
  Plane(Vector3 inNormal, Vector3 point);
  Plane(Vector3 inNormal, float d);

  // Signed: positive on the side the normal points to.
  float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
  Vector3 ClosestPointOnPlane(Vector3 point) const { return point - normal * GetDistanceToPoint(point); }

  // Whether the ray meets the plane ahead of its origin. enter is the distance along the ray to the
  // meeting point; a ray parallel to the plane gives false with enter 0, and a plane behind the origin
  // gives false with the (negative) distance backwards.
  bool Raycast(const Ray& ray, float& enter) const;
};

}  // namespace engine
