/*
 * Settles what a press or drag that begins on a button does to the scrolling list around it. One
 * component passes drag events up to its ancestors and blocks the click meanwhile, one only notes
 * quick pointer movement, and one switches the scroll view off between press and release.
 */
#include "app/ui/kit/button/ButtonCompanions.h"

#include <cmath>

#include "platform/ui/events/EventData.h"
#include "platform/ui/events/ExecuteEvents.h"

namespace KIVO {
namespace {

// Null for an object at the root. Starting at the parent keeps a forwarded drag from coming back
// to the component that forwards it.
engine::GameObject* ParentOf(const engine::Component* c) {
  engine::Transform* parent = c->transform()->parent();
  return parent ? parent->gameObject() : nullptr;
}

}  // namespace

void ButtonScrollExtension::OnBeginDrag(engine::PointerEventData& eventData) {
  if (DesignSystem::CustomButton* button = btn.Get()) button->SetIsBlockClick(true);
  engine::ExecuteEvents::ExecuteHierarchy(ParentOf(this), eventData, engine::ExecuteEvents::beginDragHandler);
}

void ButtonScrollExtension::OnDrag(engine::PointerEventData& eventData) {
  engine::ExecuteEvents::ExecuteHierarchy(ParentOf(this), eventData, engine::ExecuteEvents::dragHandler);
}

void ButtonScrollExtension::OnEndDrag(engine::PointerEventData& eventData) {
  engine::ExecuteEvents::ExecuteHierarchy(ParentOf(this), eventData, engine::ExecuteEvents::endDragHandler);
}

// The block set in OnBeginDrag ends with the pointer's release; OnEndDrag only forwards.
void ButtonScrollExtension::OnPointerUp(engine::PointerEventData& /*eventData*/) {
  if (DesignSystem::CustomButton* button = btn.Get()) button->SetIsBlockClick(false);
}

void DragUponButton::OnPointerDown(engine::PointerEventData& eventData) {
  // Set before the base call, which raises onPointerDown, so listeners already see it true.
  isPointerDown = true;
  CustomButton::OnPointerDown(eventData);
}

void DragUponButton::OnDrag(engine::PointerEventData& eventData) {
  // Judged per event, not over the whole drag: steps of 3 px never clear the flag, however far
  // they add up.
  if (std::fabs(eventData.delta.x) > 4 || std::fabs(eventData.delta.y) > 4) isPointerDown = false;
}

// Looked up once, so moving the button to another list later does not change the scroll view it
// holds.
void ButtonInsideScroll::Start() {
  if (engine::GameObject* parent = ParentOf(this))
    scrollRect = engine::Ref<engine::ScrollRect>(parent->GetComponentInParent<engine::ScrollRect>());
}

void ButtonInsideScroll::OnPointerDown(engine::PointerEventData& /*eventData*/) {
  engine::ScrollRect* scroll = scrollRect.Get();
  if (!scroll) return;
  scroll->StopMovement();
  scroll->SetEnabled(false);
}

void ButtonInsideScroll::OnPointerUp(engine::PointerEventData& /*eventData*/) {
  engine::ScrollRect* scroll = scrollRect.Get();
  if (scroll && !scroll->enabled()) scroll->SetEnabled(true);
}

}  // namespace KIVO
