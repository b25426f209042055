/*
 * Moves objects after the pointer by noting positions when the pointer goes down and adding the
 * pointer's travel to them on each drag. The start is always the noted one and not the last
 * frame's, so no error builds up, but a drag depends on the pointer-down before it.
 */
#include "app/ui/kit/layout/DragHandlers.h"

#include "platform/ui/events/EventData.h"

namespace KIVO {
namespace {

engine::Vector2 XY(engine::Vector3 v) { return {v.x, v.y}; }

}  // namespace

void ModalHandler::Awake() {
  if (DesignSystem::CustomButton* close = btn_close.Get()) close->onClick.AddListener([this] { HideModal(); });
}

void ModalHandler::HideModal() {
  if (engine::Transform* panel = target.Get()) panel->gameObject()->SetActive(false);
  const engine::Transform* parent = transform()->parent();
  const engine::Transform* grandparent = parent ? parent->parent() : nullptr;
  // Does nothing when the object sits less than two levels deep.
  if (engine::Transform* backdrop = grandparent ? grandparent->GetChild(0) : nullptr)
    backdrop->gameObject()->SetActive(false);
}

void ModalHandler::OnPointerDown(engine::PointerEventData& eventData) {
  if (const engine::Transform* panel = target.Get()) startingPoint = XY(panel->position());
  moveBegin = eventData.position;
}

void ModalHandler::OnDrag(engine::PointerEventData& eventData) {
  engine::Transform* panel = target.Get();
  if (!panel) return;
  // With the panel at 100 and the press at 130, a pointer at 150 puts the panel at 120, so it does
  // not jump to the pointer.
  const engine::Vector2 p = startingPoint + eventData.position - moveBegin;
  panel->SetPosition({p.x, p.y, 0});
}

void ModalHandler::Fields(engine::FieldVisitor& v) {
  v.Field("btn_close", btn_close);
  v.Field("target", target);
}

void UiHandler::OnPointerDown(engine::PointerEventData& eventData) {
  const engine::Transform* moved = tr_target.Get();
  if (!moved) return;
  startingPoint = XY(moved->position());
  const engine::Vector2 pointer = eventData.position;
  // The axis that must not move takes the object's own coordinate, here and in OnDrag, so its
  // offset comes out as 0.
  switch (moveAxis) {
    case MOVE_AXIS::X: moveBegin = {pointer.x, startingPoint.y}; break;
    case MOVE_AXIS::Y: moveBegin = {startingPoint.x, pointer.y}; break;
    case MOVE_AXIS::XY: moveBegin = pointer; break;
  }
}

void UiHandler::OnDrag(engine::PointerEventData& eventData) {
  engine::Transform* moved = tr_target.Get();
  if (!moved) return;
  const engine::Vector2 pointer = eventData.position;
  engine::Vector2 point = pointer;
  if (moveAxis == MOVE_AXIS::X) point = {pointer.x, startingPoint.y};
  if (moveAxis == MOVE_AXIS::Y) point = {startingPoint.x, pointer.y};
  moveOffset = point - moveBegin;
  const engine::Vector2 p = startingPoint + moveOffset;
  moved->SetPosition({p.x, p.y, 0});

  // The bounds apply to the anchored position, so the world position has to be written first.
  // Without rtr_target there are no bounds.
  engine::RectTransform* box = rtr_target.Get();
  if (!box) return;
  engine::Vector2 anchored = box->anchoredPosition;
  if (moveAxis != MOVE_AXIS::X) {
    if (anchored.y <= limitedMinYValue) anchored.y = limitedMinYValue;
    if (anchored.y >= limitedMaxYValue) anchored.y = limitedMaxYValue;
  }
  if (moveAxis != MOVE_AXIS::Y) {
    // With both limits left at 0 the value is held at 0.
    if (anchored.x <= limitedMinXValue) anchored.x = limitedMinXValue;
    if (anchored.x >= limitedMaxXValue) anchored.x = limitedMaxXValue;
  }
  box->anchoredPosition = anchored;
}

void UiHandler::Fields(engine::FieldVisitor& v) {
  v.Field("moveAxis", moveAxis);
  v.Field("limitedMinXValue", limitedMinXValue);
  v.Field("limitedMaxXValue", limitedMaxXValue);
  v.Field("limitedMinYValue", limitedMinYValue);
  v.Field("limitedMaxYValue", limitedMaxYValue);
  v.Field("tr_target", tr_target);
  v.Field("rtr_target", rtr_target);
}

void VerticalDraggable::OnPointerDown(engine::PointerEventData& eventData) {
  // Keeps the gap between the object and the finger, so the object does not jump when the drag
  // starts.
  TooltipDragOffset = transform()->position().y - eventData.position.y;
}

void VerticalDraggable::OnBeginDrag(engine::PointerEventData& /*eventData*/) {
  // Taken before the first OnDrag moves the object, as this is the place it returns to.
  TooltipOriginPosition = XY(transform()->position());
}

void VerticalDraggable::OnDrag(engine::PointerEventData& eventData) {
  transform()->SetPosition({TooltipOriginPosition.x, eventData.position.y + TooltipDragOffset, 0});
}

void VerticalDraggable::OnEndDrag(engine::PointerEventData& /*eventData*/) {
  float distance = transform()->position().y - TooltipOriginPosition.y;
  // Moving down lowers y, so 500 to 380 gives -120, turned into 120. That passes a threshold of
  // 100, while exactly 100 would go back.
  if (isDownDirection) distance = -distance;
  if (distance > thresholdDistance_)
    onSwipeOut.Invoke();
  else
    transform()->SetPosition({TooltipOriginPosition.x, TooltipOriginPosition.y, 0});
}

void VerticalDraggable::Fields(engine::FieldVisitor& v) {
  v.Field("onSwipeOut", onSwipeOut);
  // The template key has no trailing underscore, unlike the member.
  v.Field("thresholdDistance", thresholdDistance_);
  v.Field("isDownDirection", isDownDirection);
}

void SimpleDraggableButton::Fields(engine::FieldVisitor& v) {
  v.Field("onBeginDrag", onBeginDrag);
  v.Field("onDrag", onDrag);
  v.Field("onEndDrag", onEndDrag);
}

}  // namespace KIVO
