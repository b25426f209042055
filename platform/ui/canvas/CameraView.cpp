#include "platform/ui/canvas/CameraView.h"

#include <cmath>

#include "platform/core/objects/RectTransform.h"

namespace engine {

void PlaceInFrontOf(const Camera& /*cam*/, RectTransform& /*canvas*/, float /*planeDistance*/, float /*scale*/,
                    float /*screenHeight*/) {}

std::optional<Vector3> ScreenPointOnPlane(const Camera* /*cam*/, Vector2 screenPoint, Vector3 planePoint,
                                          Vector3 planeNormal) {
  // Straight along z onto the plane.
  if (std::fabs(planeNormal.z) < 1e-6f) return std::nullopt;
  const float z = planePoint.z - (planeNormal.x * (screenPoint.x - planePoint.x) +
                                  planeNormal.y * (screenPoint.y - planePoint.y)) / planeNormal.z;
  return Vector3(screenPoint.x, screenPoint.y, z);
}

Vector2 WorldToScreen(const Camera* /*cam*/, Vector3 world) { return {world.x, world.y}; }

}  // namespace engine
