// Ray and plane intersection.
#include "platform/camera/Plane.h"

#include <cmath>

namespace engine {

// distance uses the member normal, not inNormal: normal is declared first, so it is already unit
// length here.
Plane::Plane(Vector3 inNormal, Vector3 point)
    : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, point)) {}

Plane::Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}

bool Plane::Raycast(const Ray& ray, float& enter) const {
  float along = Vector3::Dot(ray.direction, normal);
  if (std::fabs(along) < 1e-7f) {
    enter = 0;
    return false;
  }
  // Origin 1 above the floor, direction up: along is 1, enter is -1, the result false.
  enter = -GetDistanceToPoint(ray.origin) / along;
  return enter > 0;
}

}  // namespace engine
