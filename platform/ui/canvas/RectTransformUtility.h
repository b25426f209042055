// Conversions between screen points and UI boxes. The camera is the box's canvas camera: null for
// an overlay canvas, whose world space is the screen's pixel space.
#pragma once

#include <array>
#include <optional>

#include "platform/core/math/Vector.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
 public:
  // The point in rect's local space (relative to its pivot) under screenPoint; false when the
  // screen point's ray misses the box's plane.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                                 Vector2& localPoint);
  static std::optional<Vector3> ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                                   const Camera* cam);
  // Edges count as inside.
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* cam = nullptr);
  static Vector2 WorldToScreenPoint(const Camera* cam, Vector3 worldPoint);
  // Bottom left, top left, top right, bottom right, in world space.
  static std::array<Vector3, 4> GetWorldCorners(const RectTransform* rect);
};

}  // namespace engine
