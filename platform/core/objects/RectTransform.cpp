#include "platform/core/objects/RectTransform.h"

namespace engine {

Rect RectTransform::ParentRect() const {
  const Transform* p = parent();
  return p && p->isRectTransform() ? static_cast<const RectTransform*>(p)->rect() : Rect();
}

Rect RectTransform::rect() const {
  // Anchors at one point take no share of the parent's size: the walk up the tree is needed only
  // for stretched anchors.
  return RectIn(anchorMin.x != anchorMax.x || anchorMin.y != anchorMax.y ? ParentRect() : Rect());
}

void RectTransform::SetOffsetMin(Vector2 value) {
  const Vector2 shift = value - offsetMin();
  sizeDelta -= shift;
  anchoredPosition += shift * (Vector2::one - pivot);
}

void RectTransform::SetOffsetMax(Vector2 value) {
  const Vector2 shift = value - offsetMax();
  sizeDelta += shift;
  anchoredPosition += shift * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Vector2 span = ParentRect().size() * (anchorMax - anchorMin);
  if (axis == Axis::HORIZONTAL) {
    sizeDelta.x = size - span.x;
  } else {
    sizeDelta.y = size - span.y;
  }
}

Vector3 RectTransform::localPosition() const { return LocalPositionIn(ParentRect()); }

void RectTransform::SetLocalPosition(Vector3 value) {
  anchoredPosition = Vector2(value.x, value.y) - AnchorPoint(ParentRect());
  localZ_ = value.z;
}

void RectTransform::CopyFrom(const Transform& other) {
  Transform::CopyFrom(other);
  if (const auto* r = dynamic_cast<const RectTransform*>(&other)) {
    anchorMin = r->anchorMin;
    anchorMax = r->anchorMax;
    pivot = r->pivot;
    anchoredPosition = r->anchoredPosition;
    sizeDelta = r->sizeDelta;
    localZ_ = r->localZ_;
  }
}

}  // namespace engine

// Each type under the name that templates, scenes and models give it.
namespace engine {
KIVO_COMPONENT(RectTransform);
}  // namespace engine
