// Flat shapes: world boxes and distances. Boxes are tested in their own space, so a turned or
// scaled box is hit where it shows; distances outside a box are measured in that space too.
#include "platform/world/physics2d/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/objects/Transform.h"
#include "platform/world/physics2d/Physics2DWorld.h"
#include "platform/world/pointer/MouseHooks.h"

namespace engine {
namespace {

// Gives each flat shape a world box, which the trigger step uses to reject far pairs cheaply, and
// a distance from a world point, which decides point queries and circle overlaps. Local points
// pass through the offset first and the transform second, so an offset turns and scales with its
// object. Lengths without a direction, such as radii, take the larger of the x and y scales. A
// collider enters the 2D world when enabled and leaves it when disabled.
Rect RectAround(const std::vector<Vector2>& points, float pad) {
  // An edge chain may have no points, and the first one is read below.
  if (points.empty()) return {};
  float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
  for (Vector2 p : points) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad};
}

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
  Vector2 ab = b - a;
  float len2 = ab.sqrMagnitude();
  // t is where p projects onto the segment, held to 0..1 so that points past an end measure to
  // that end. A segment of zero length takes t = 0, which avoids dividing by zero and measures to
  // a.
  float t = len2 > 0 ? std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return Vector2::Distance(p, a + ab * t);
}

float LargestScale(const Transform* t) {
  Vector3 s = t->lossyScale();
  // Mirroring makes a scale negative, so only its size counts.
  return std::max(std::fabs(s.x), std::fabs(s.y));
}

}  // namespace

void Collider2D::OnEnable() {
  MouseHooks::EnsureInstalled();
  Physics2DWorld::Add(this);
}
void Collider2D::OnDisable() { Physics2DWorld::Remove(this); }

Vector2 Collider2D::ToWorld(Vector2 local) const { return Vector2(transform()->TransformPoint(local)); }

Rect BoxCollider2D::worldBounds() const {
  Vector2 h = size * 0.5f;
  // All four corners are needed, since after a turn any of them can be the outermost: a 4 by 1 box
  // turned by 90 degrees gets bounds 1 wide and 4 high.
  return RectAround({ToWorld(offset + Vector2{-h.x, -h.y}), ToWorld(offset + Vector2{h.x, -h.y}),
                     ToWorld(offset + Vector2{-h.x, h.y}), ToWorld(offset + Vector2{h.x, h.y})},
                    0);
}

float BoxCollider2D::DistanceToPoint(Vector2 point) const {
  // The point is given the object's own z, so that depth doesn't leak into local x and y when the
  // object is tilted.
  Vector3 local = transform()->InverseTransformPoint({point.x, point.y, transform()->position().z});
  // How far the point lies beyond the sides on each axis; negative between them.
  Vector2 d{std::fabs(local.x - offset.x) - std::fabs(size.x) / 2, std::fabs(local.y - offset.y) - std::fabs(size.y) / 2};
  if (d.x <= 0 && d.y <= 0) return 0;
  // An axis on which the point lies between the sides adds nothing, so beside a face the distance
  // is straight and beyond a corner it is diagonal.
  Vector2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
  return outside.magnitude() * LargestScale(transform());
}

float CircleCollider2D::worldRadius() const { return std::fabs(radius) * LargestScale(transform()); }

Rect CircleCollider2D::worldBounds() const {
  Vector2 c = worldCenter();
  float r = worldRadius();
  return {c.x - r, c.y - r, 2 * r, 2 * r};
}

float CircleCollider2D::DistanceToPoint(Vector2 point) const {
  return std::max(0.0f, Vector2::Distance(point, worldCenter()) - worldRadius());
}

Rect EdgeCollider2D::worldBounds() const {
  std::vector<Vector2> world;
  for (Vector2 p : points) world.push_back(ToWorld(p + offset));
  return RectAround(world, std::fabs(edgeRadius) * LargestScale(transform()));
}

float EdgeCollider2D::DistanceToPoint(Vector2 point) const {
  // A chain without points is infinitely far away, so no point or circle touches it.
  if (points.empty()) return INFINITY;
  // Starting from the first point lets a chain of one point act as a disc of edgeRadius.
  float best = Vector2::Distance(point, ToWorld(points[0] + offset));
  for (size_t i = 1; i < points.size(); ++i)
    best = std::min(best, DistanceToSegment(point, ToWorld(points[i - 1] + offset), ToWorld(points[i] + offset)));
  return std::max(0.0f, best - std::fabs(edgeRadius) * LargestScale(transform()));
}

}  // namespace engine
