// The transform of a UI object: a rectangle placed relative to its parent's rectangle by anchors
// (fractions of the parent rect), a pivot (fraction of its own rect), an anchored position (the
// pivot's offset from the anchor point) and a size delta (size beyond the anchors' span). Its local
// position is derived from these on every read, so a parent's resize moves its children at once;
// the layout pass that drives them is the UI's.
#pragma once

#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Rect.h"
#include "platform/core/objects/Transform.h"

namespace engine {

class RectTransform : public Transform {
 public:
  enum class Axis { HORIZONTAL = 0, VERTICAL = 1 };

  RectTransform() { isRect_ = true; }

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};

  // The rectangle in local space, relative to the pivot.
  Rect rect() const;
  // Lower-left and upper-right corners relative to the anchors.
  Vector2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  Vector2 offsetMax() const { return anchoredPosition + sizeDelta * (Vector2::one - pivot); }
  void SetOffsetMin(Vector2 value);
  void SetOffsetMax(Vector2 value);
  // Sets the size along an axis, keeping the anchors (and the pivot's place).
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  Vector3 localPosition() const override;
  void SetLocalPosition(Vector3 value) override;
  void CopyFrom(const Transform& other) override;

 private:
  friend class Transform;
  friend class BranchKey;
  Rect ParentRect() const;  // the parent's rect, or an empty rect at the origin
  // Where the pivot sits in the parent's space when anchoredPosition is zero.
  Vector2 AnchorPoint(const Rect& parentRect) const {
    const Vector2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    return parentRect.min() + parentRect.size() * anchor;
  }
  // The rect and the local position within the parent's rect.
  Rect RectIn(const Rect& parentRect) const {
    Vector2 size = sizeDelta;
    if (anchorMin.x != anchorMax.x || anchorMin.y != anchorMax.y)
      size = parentRect.size() * (anchorMax - anchorMin) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  }
  Vector3 LocalPositionIn(const Rect& parentRect) const {
    const Vector2 p = AnchorPoint(parentRect) + anchoredPosition;
    return {p.x, p.y, localZ_};
  }
  float localZ_ = 0;
};

}  // namespace engine
