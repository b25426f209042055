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
  Rect ParentRect() const;  // the parent's rect, or an empty rect at the origin
  Vector2 AnchorPoint() const;
  float localZ_ = 0;
};

}  // namespace engine
