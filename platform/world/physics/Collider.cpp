// Box and sphere shapes: world boxes and ray entry points.
#include "platform/world/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Transform.h"
#include "platform/world/physics/PhysicsWorld.h"
#include "platform/world/physics/Rigidbody.h"
#include "platform/world/pointer/MouseHooks.h"

namespace engine {

// Enrols colliders in the physics world while they are enabled, and turns each shape's local
// fields into a world box and a ray entry point. Both are worked out from the transform on each
// call and nothing is cached here, so moving the object needs no notice to the collider. The
// physics step and OverlapBox read bounds(), while raycasts go through IntersectRay, which writes
// distance and normal only when it returns true.
Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

void Collider::OnEnable() {
  MouseHooks::EnsureInstalled();
  PhysicsWorld::Add(this);
}
void Collider::OnDisable() { PhysicsWorld::Remove(this); }

Bounds BoxCollider::bounds() const {
  Matrix4x4 toWorld = transform()->localToWorldMatrix();
  Vector3 half = Vector3::Scale(size, {0.5f, 0.5f, 0.5f});
  Vector3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
  // The three low bits of corner pick the sign per axis: 5 is binary 101, so +x, -y, +z. All eight
  // are needed because a turn can make any corner the outermost one.
  for (int corner = 0; corner < 8; ++corner) {
    Vector3 local = center + Vector3{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                     corner & 4 ? half.z : -half.z};
    Vector3 p = toWorld.MultiplyPoint3x4(local);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  return Bounds::FromMinMax(lo, hi);
}

// Slab test in the box's own space, where it is axis-aligned. The local direction keeps the world
// ray's parameter, so the entry parameter is the world distance.
bool BoxCollider::IntersectRay(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const {
  Matrix4x4 toLocal = transform()->worldToLocalMatrix();
  Vector3 origin = toLocal.MultiplyPoint3x4(ray.origin) - center;
  // Must stay unnormalised. With a scale of 2 and size 1, a ray from x = -5 along +x becomes
  // origin -2.5 and direction 0.5, so the low face at -0.5 gives t = 4, the world distance.
  Vector3 dir = toLocal.MultiplyVector(ray.direction);
  const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {dir.x, dir.y, dir.z};
  const float h[3] = {std::fabs(size.x) / 2, std::fabs(size.y) / 2, std::fabs(size.z) / 2};
  float tNear = -INFINITY, tFar = INFINITY;
  int nearAxis = -1;
  float nearSign = 0;
  for (int axis = 0; axis < 3; ++axis) {
    // A ray parallel to this slab would divide by almost zero. Outside the slab it can never
    // enter; inside, the axis sets no limit.
    if (std::fabs(d[axis]) < 1e-12f) {
      if (o[axis] < -h[axis] || o[axis] > h[axis]) return false;
      continue;
    }
    float t0 = (-h[axis] - o[axis]) / d[axis], t1 = (h[axis] - o[axis]) / d[axis];
    float sign = -1;  // entering through the low face
    // The ray runs toward negative on this axis, so it enters through the high face and the normal
    // points to positive.
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1;
    }
    if (t0 > tNear) {
      tNear = t0;
      nearAxis = axis;
      nearSign = sign;
    }
    tFar = std::min(tFar, t1);
  }
  // In order: no usable direction, slab spans that do not overlap, an entry behind the origin
  // (which includes starting inside), and an entry out of reach.
  if (nearAxis < 0 || tNear > tFar || tNear < 0 || tNear > maxDistance) return false;
  distance = tNear;
  Vector3 localNormal{nearAxis == 0 ? nearSign : 0, nearAxis == 1 ? nearSign : 0, nearAxis == 2 ? nearSign : 0};
  // Normals go to world space through the inverse transpose.
  normal = toLocal.transpose().MultiplyVector(localNormal).normalized();
  return true;
}

Vector3 SphereCollider::worldCenter() const { return transform()->TransformPoint(center); }

// Keeps the sign of radius, which is why the callers here take fabs. Radius 0.5 under scale (1,
// -3, 2) gives 1.5.
float SphereCollider::worldRadius() const {
  Vector3 s = transform()->lossyScale();
  return radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

Bounds SphereCollider::bounds() const {
  float r = std::fabs(worldRadius());
  return {worldCenter(), {r, r, r}};
}

bool SphereCollider::IntersectRay(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const {
  Vector3 c = worldCenter();
  float r = std::fabs(worldRadius());
  Vector3 toOrigin = ray.origin - c;
  float b = Vector3::Dot(toOrigin, ray.direction);
  float cc = toOrigin.sqrMagnitude() - r * r;
  if (cc < 0 || ray.direction.sqrMagnitude() == 0) return false;  // starts inside, or no direction
  // Solves t² + 2bt + cc = 0, which holds for a direction of length 1. From 5 away, heading for
  // the centre of a sphere of radius 1: b = -5, cc = 24, disc = 1, so t = 4.
  float disc = b * b - cc;
  if (disc < 0) return false;
  float t = -b - std::sqrt(disc);
  if (t < 0 || t > maxDistance) return false;
  distance = t;
  normal = (ray.GetPoint(t) - c).normalized();
  return true;
}

}  // namespace engine
