// A scroll view: content moved inside viewport by drags, with inertia that decays on the frame
// clock (unscaled) and elastic or clamped ends. Drag handlers are public so that a child can forward
// its drags here (ExecuteEvents::ExecuteHierarchy). normalizedPosition is (0, 0) at the bottom left
// of the content and is clamped to [0, 1] when written.
#pragma once

#include "platform/core/math/Vector.h"
#include "platform/ui/events/Event.h"
#include "platform/ui/events/Handlers.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Transform.h"
#include "platform/templates/Fields.h"

namespace engine {

class RectTransform;
class Scrollbar;

class ScrollRect : public Behaviour, public IBeginDrag, public IDrag, public IEndDrag, public Serializable {
 public:
  enum class MovementType { UNRESTRICTED = 0, ELASTIC = 1, CLAMPED = 2 };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // this object's box when none
  bool horizontal = true, vertical = true;
  MovementType movementType = MovementType::ELASTIC;
  bool inertia = true;
  float decelerationRate = 0.135f;  // the share of velocity left after one second
  float elasticity = 0.1f;
  Vector2 velocity;
  Ref<Scrollbar> horizontalScrollbar, verticalScrollbar;  // none detaches
  Event<Vector2> onValueChanged;

  void StopMovement() { velocity = Vector2::zero; }
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 value);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(0, value); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(1, value); }

  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void LateUpdate() override;
  void Fields(FieldVisitor& v) override;

 private:
  struct Bounds {
    Vector2 min, max;
  };
  struct BoundsRead {
    Bounds view, content;
  };
  RectTransform* ViewRect() const;
  // The view's bounds and the content's (both present), kept with the key of the content's branch
  // they were read from: a read with nothing changed along it walks the branch but derives nothing.
  BoundsRead ReadBounds() const;
  Bounds ViewBounds() const;
  // In the view's space, padded to the view's size (v, the view's bounds) when smaller.
  Bounds ContentBounds(const Bounds& v) const;
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetNormalizedAxis(int axis, float value);
  void SetContentPosition(Vector2 position);
  void Notify();

  bool dragging_ = false;
  Vector2 pointerStart_, contentStart_, previous_;
  bool hasPrevious_ = false;
  mutable BranchKey boundsKey_;
  mutable BoundsRead bounds_;
};

}  // namespace engine
