/*
 * Turns the anchored position of a dragged target into a sensor reading. The IR and ultrasonic
 * sources first ask IsTargetInside, which compares areas built from the four vertices and allows
 * for error. The water level needs no field of view and maps height alone.
 */
#include "board/inputs/sources/DragTargetSources.h"

#include <algorithm>
#include <cmath>

#include "platform/templates/Methods.h"

namespace Simulation {

KIVO_METHOD(IrSource, SendEventLog);

float FieldOfViewSource::CalculateTriangleArea(engine::Vector2 p1, engine::Vector2 p2, engine::Vector2 p3) {
  return std::fabs(p3.x * (p1.y - p2.y) + p1.x * (p2.y - p3.y) + p2.x * (p3.y - p1.y)) * 0.5f;
}

float FieldOfViewSource::CalculateTrapezoidArea() const {
  const float ab = (vertexB - vertexA).magnitude();
  const float cd = (vertexD - vertexC).magnitude();
  return std::fabs(vertexA.y - vertexD.y) * 0.5f * (ab + cd);
}

bool FieldOfViewSource::IsTargetInside() const {
  if (!rtr_target) return false;
  const engine::Vector2 p = rtr_target->anchoredPosition;
  // The triangles must take the vertices in order round the outline, since each one stands on a
  // side of the trapezoid.
  const float sum = CalculateTriangleArea(p, vertexA, vertexB) + CalculateTriangleArea(p, vertexB, vertexC) +
                    CalculateTriangleArea(p, vertexC, vertexD) + CalculateTriangleArea(p, vertexD, vertexA);
  return std::fabs(CalculateTrapezoidArea() - sum) <= error;
}

void FieldOfViewSource::Fields(engine::FieldVisitor& v) {
  InputSource::Fields(v);
  v.Field("rtr_target", rtr_target);
  v.Field("error", error);
  v.Field("vertexA", vertexA);
  v.Field("vertexB", vertexB);
  v.Field("vertexC", vertexC);
  v.Field("vertexD", vertexD);
}

void IrSource::SendEventLog() { LogInputDevice("irSensor"); }

}  // namespace Simulation

KIVO_METHOD(UltrasonicSource, SendEventLog);
KIVO_METHOD(WaterLevelSource, SendEventLog);

float UltrasonicSource::GetValue() {
  if (!IsCircleInsideTrapezoid()) return 100;
  // For example, y = -9 gives 204 / 408 * 100 = 50.
  return (rtr_target->anchoredPosition.y + 213) / 408 * 100;
}

void UltrasonicSource::SendEventLog() { LogInputDevice("ultrasonicSensor"); }

float WaterLevelSource::GetValue() {
  if (!rtr_target) return 0;
  const float y = rtr_target->anchoredPosition.y;
  // This band is tested before the slope, which would still give about 247 at y = 224. Below it
  // the reading is linear: y = 148 gives t = 0.5 and 511.5.
  if (224 <= y && y <= 293) return 0;
  const float t = (y - 3) / 290;
  if (t < 0) return 1023;
  return 1023 - std::min(t, 1.0f) * 1023;
}

void WaterLevelSource::SendEventLog() { LogInputDevice("waterLevel"); }

void WaterLevelSource::Fields(engine::FieldVisitor& v) {
  InputSource::Fields(v);
  v.Field("rtr_target", rtr_target);
}
