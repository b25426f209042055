/*
 * Converts between screen points and a box's world or local space. A screen point is projected
 * onto the plane of the box, then brought into local space, and the containment test compares it
 * with the box's rect there, so rotated and scaled boxes need no special handling. Each step
 * passes a miss on to the next as an empty or false result.
 */
#include "platform/ui/canvas/RectTransformUtility.h"

#include "platform/core/objects/RectTransform.h"
#include "platform/ui/canvas/CameraView.h"

namespace engine {

std::optional<Vector3> RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect,
                                                                               Vector2 screenPoint, const Camera* cam) {
  if (!rect) return std::nullopt;
  // The box's position and its rotated forward axis, as the normal, define the plane.
  return ScreenPointOnPlane(cam, screenPoint, rect->position(), rect->rotation() * Vector3::forward);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* cam, Vector2& localPoint) {
  const std::optional<Vector3> world = ScreenPointToWorldPointInRectangle(rect, screenPoint, cam);
  // On a miss localPoint keeps its old value, so callers must check the result first.
  if (!world) return false;
  localPoint = Vector2(rect->InverseTransformPoint(*world));
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                                        const Camera* cam) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local)) return false;
  const Rect r = rect->rect();
  // Local units; it absorbs rounding from the conversions for points on an edge.
  constexpr float EPS = 1e-3f;
  return local.x >= r.xMin() - EPS && local.x <= r.xMax() + EPS && local.y >= r.yMin() - EPS &&
         local.y <= r.yMax() + EPS;
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vector3 worldPoint) {
  return WorldToScreen(cam, worldPoint);
}

std::array<Vector3, 4> RectTransformUtility::GetWorldCorners(const RectTransform* rect) {
  if (!rect) return {};
  const Rect r = rect->rect();
  // One walk up the tree for the four corners.
  const Matrix4x4 world = rect->localToWorldMatrix();
  return {world.MultiplyPoint3x4(Vector3(r.xMin(), r.yMin(), 0)), world.MultiplyPoint3x4(Vector3(r.xMin(), r.yMax(), 0)),
          world.MultiplyPoint3x4(Vector3(r.xMax(), r.yMax(), 0)), world.MultiplyPoint3x4(Vector3(r.xMax(), r.yMin(), 0))};
}

}  // namespace engine
