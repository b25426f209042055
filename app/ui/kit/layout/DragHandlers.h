// Pointer-driven helpers that screens put on templates: panels dragged freely (ModalHandler) or along
// an axis within bounds (UiHandler), a card swiped away vertically (VerticalDraggable), and relays of
// drag and press events to code (SimpleDraggableButton, PointerDownHandler). Positions are world
// positions, which on the app's overlay canvas are screen pixels, like the pointer's.
#pragma once

#include "app/ui/kit/button/CustomButton.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/ui/events/Event.h"
#include "platform/ui/events/Handlers.h"

namespace KIVO {

// A modal panel dragged by the pointer without bounds; its close button hides it and its backdrop.
class ModalHandler : public engine::Behaviour, public engine::IPointerDown, public engine::IDrag, public engine::Serializable {
 public:
  engine::Ref<DesignSystem::CustomButton> btn_close;
  engine::Ref<engine::Transform> target;
  engine::Vector2 startingPoint, moveBegin;

  // Hides target and the first child of this object's grandparent (the modal's backdrop).
  void HideModal();
  void Awake() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;
};

// A panel dragged along X, Y or both; after each step rtr_target's anchored position is clamped to
// the bounds of the moving axes.
class UiHandler : public engine::Behaviour, public engine::IPointerDown, public engine::IDrag, public engine::Serializable {
 public:
  enum class MOVE_AXIS { X = 0, Y = 1, XY = 2 };

  MOVE_AXIS moveAxis = MOVE_AXIS::X;
  float limitedMinXValue = 0, limitedMaxXValue = 0, limitedMinYValue = 0, limitedMaxYValue = 0;
  engine::Ref<engine::Transform> tr_target;
  engine::Ref<engine::RectTransform> rtr_target;
  engine::Vector2 startingPoint, moveBegin, moveOffset;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;
};

// Follows the finger vertically; at the end of a drag that went further than thresholdDistance in its
// direction (down with isDownDirection, else up) it raises onSwipeOut and stays, otherwise it
// returns to where the drag began. A threshold of 0 swipes out on any movement that way.
class VerticalDraggable : public engine::Behaviour,
                          public engine::IPointerDown,
                          public engine::IBeginDrag,
                          public engine::IDrag,
                          public engine::IEndDrag,
                          public engine::Serializable {
 public:
  engine::Event<> onSwipeOut;
  bool isDownDirection = false;
  engine::Vector2 TooltipOriginPosition;
  float TooltipDragOffset = 0;

  float thresholdDistance() const { return thresholdDistance_; }
  void SetThresholdDistance(float value) { thresholdDistance_ = value; }

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  float thresholdDistance_ = 0;
};

class SimpleDraggableButton : public engine::Behaviour,
                              public engine::IBeginDrag,
                              public engine::IDrag,
                              public engine::IEndDrag,
                              public engine::Serializable {
 public:
  engine::Event<engine::PointerEventData*> onBeginDrag, onDrag, onEndDrag;

  void OnBeginDrag(engine::PointerEventData& eventData) override { onBeginDrag.Invoke(&eventData); }
  void OnDrag(engine::PointerEventData& eventData) override { onDrag.Invoke(&eventData); }
  void OnEndDrag(engine::PointerEventData& eventData) override { onEndDrag.Invoke(&eventData); }
  void Fields(engine::FieldVisitor& v) override;
};

class PointerDownHandler : public engine::Behaviour, public engine::IPointerDown, public engine::Serializable {
 public:
  engine::Event<> onPointerDown;

  void OnPointerDown(engine::PointerEventData& /*eventData*/) override { onPointerDown.Invoke(); }
  void Fields(engine::FieldVisitor& v) override { v.Field("onPointerDown", onPointerDown); }
};

}  // namespace KIVO
