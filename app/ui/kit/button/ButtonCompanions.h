// Companions of buttons inside scrolling lists. ButtonScrollExtension blocks its button's click
// while a drag that began on it runs (the drag still scrolls the list above it); DragUponButton is a
// CustomButton that keeps drags for itself, so a drag on it never scrolls a list; ButtonInsideScroll
// holds the nearest scroll view above it still while the pointer is down on it.
#pragma once

#include "app/ui/kit/button/CustomButton.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/ui/events/Handlers.h"
#include "platform/ui/widgets/ScrollRect.h"

namespace KIVO {

class ButtonScrollExtension : public engine::Behaviour,
                              public engine::IBeginDrag,
                              public engine::IDrag,
                              public engine::IEndDrag,
                              public engine::IPointerUp,
                              public engine::Serializable {
 public:
  engine::Ref<DesignSystem::CustomButton> btn;

  // Blocks the click, and hands the drag on to the scroll view above.
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override { v.Field("btn", btn); }
};

class DragUponButton : public DesignSystem::CustomButton,
                       public engine::IBeginDrag,
                       public engine::IDrag,
                       public engine::IEndDrag {
 public:
  // Cleared by a pointer movement of more than 4 px within one frame on either axis; no step of
  // the click reads it.
  bool isPointerDown = false;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& /*eventData*/) override {}
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& /*eventData*/) override {}
};

class ButtonInsideScroll : public engine::Behaviour,
                           public engine::IPointerDown,
                           public engine::IPointerUp,
                           public engine::IBeginDrag,
                           public engine::IDrag,
                           public engine::IEndDrag,
                           public engine::Serializable {
 public:
  engine::Ref<engine::ScrollRect> scrollRect;  // the nearest among the parents, found at start

  void Start() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  // Taken and ignored, so the scroll view does not scroll while the pointer is held here.
  void OnBeginDrag(engine::PointerEventData& /*eventData*/) override {}
  void OnDrag(engine::PointerEventData& /*eventData*/) override {}
  void OnEndDrag(engine::PointerEventData& /*eventData*/) override {}
  void Fields(engine::FieldVisitor& /*v*/) override {}
};

}  // namespace KIVO
