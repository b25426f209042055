// Shapes of the flat world (x, y; z is ignored): boxes, circles and edge chains. They take part while
// enabled on an active object. Point queries follow the transform fully; trigger overlaps use the
// true distance where a circle is involved and the boxes around the shapes otherwise. 2D shapes never
// meet 3D ones, and there are no 2D bodies.
#pragma once

#include <vector>

#include "platform/core/math/Rect.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace engine {

class Collider2D : public Behaviour {
 public:
  bool isTrigger = false;
  Vector2 offset;  // local

  // The world box around the shape.
  virtual Rect worldBounds() const = 0;
  // Distance from the world point to the shape: 0 inside, positive outside.
  virtual float DistanceToPoint(Vector2 point) const = 0;
  bool OverlapPoint(Vector2 point) const { return DistanceToPoint(point) <= 0; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Vector2 ToWorld(Vector2 local) const;
};

class BoxCollider2D final : public Collider2D {
 public:
  Vector2 size = Vector2::one;

  Rect worldBounds() const override;
  float DistanceToPoint(Vector2 point) const override;
};

class CircleCollider2D final : public Collider2D {
 public:
  float radius = 0.5f;  // scaled by the larger of the world x and y scales

  Vector2 worldCenter() const { return ToWorld(offset); }
  float worldRadius() const;
  Rect worldBounds() const override;
  float DistanceToPoint(Vector2 point) const override;
};

// A chain of segments through points (local), thickened by edgeRadius.
class EdgeCollider2D final : public Collider2D {
 public:
  std::vector<Vector2> points{{-0.5f, 0}, {0.5f, 0}};
  float edgeRadius = 0;

  Rect worldBounds() const override;
  float DistanceToPoint(Vector2 point) const override;
};

}  // namespace engine
