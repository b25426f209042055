// The sources that read where the learner has dragged a target on the panel (its anchored position, x
// right, y up, in layout units): the obstacle of the IR and ultrasonic sensors, judged against the
// sensor's field of view ABCD by an area test, and the water level.
#pragma once

#include "board/inputs/sources/InputSource.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/RectTransform.h"

namespace Simulation {

// What the IR and ultrasonic sources share: the target and the field of view, a trapezoid whose sides
// AB and CD are parallel and horizontal. A point inside splits it into four triangles whose areas add
// up to its own; a point outside gives more. error is the tolerance in squared layout units.
class FieldOfViewSource : public InputSource {
 public:
  engine::Ref<engine::RectTransform> rtr_target;
  float error = 0;
  engine::Vector2 vertexA, vertexB, vertexC, vertexD;

  static float CalculateTriangleArea(engine::Vector2 p1, engine::Vector2 p2, engine::Vector2 p3);
  float CalculateTrapezoidArea() const;

  // Drag targets keep their place over a reset.
  void Reset() override {}

  void Fields(engine::FieldVisitor& v) override;

 protected:
  // Whether the target's anchored position passes the area test; false without a target.
  bool IsTargetInside() const;
};

// 0 while the target is in view, else 1: the IR sensor reads LOW with an obstacle in front of it.
class IrSource : public FieldOfViewSource {
 public:
  IrSource() { error = 131965.0f; }
  bool IsRectangleInsideTrapezoid() const { return IsTargetInside(); }
  float GetValue() override { return IsRectangleInsideTrapezoid() ? 0 : 1; }
  void SendEventLog();
};

}  // namespace Simulation

// A distance in centimetres: (y + 213) ÷ 408 × 100 while the target is in view, else 100.
class UltrasonicSource : public Simulation::FieldOfViewSource {
 public:
  UltrasonicSource() { error = 4071.0f; }
  bool IsCircleInsideTrapezoid() const { return IsTargetInside(); }
  float GetValue() override;
  void SendEventLog();
};

// A reading 0 to 1023 from the level's height: 1023 at y = 3 and below, falling to 0 at y = 224.
class WaterLevelSource : public Simulation::InputSource {
 public:
  engine::Ref<engine::RectTransform> rtr_target;

  // 0 without a target.
  float GetValue() override;
  void Reset() override {}
  void SendEventLog();

  void Fields(engine::FieldVisitor& v) override;
};
