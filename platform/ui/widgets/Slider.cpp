/*
 * Keeps a number inside a range and mirrors it in the anchors of two optional boxes. A pointer
 * position becomes a fraction of the slider's own rect, then a value, and writes from code and
 * pointer alike end in Set, which clamps, moves the boxes and then notifies. Reads clamp again, so
 * a limit written straight to its public field shows in the next read, but the boxes follow only
 * at the next Set.
 */
#include "platform/ui/widgets/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/objects/RectTransform.h"
#include "platform/ui/canvas/RectTransformUtility.h"
#include "platform/ui/events/EventData.h"

namespace engine {

// The limits are ordered first because std::clamp needs lo <= hi, and a slider may run from 5 down
// to 1. NaN would pass through the clamp, so it becomes the lower limit.
float Slider::Clamp(float v) const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const { return Clamp(value_); }

void Slider::Set(float v, bool notify) {
  const float old = value();
  value_ = Clamp(v);
  UpdateVisuals();
  if (notify && value_ != old) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero. A falling range works: from 5 to 1, value 4 gives (4 - 5) /
  // (1 - 5) = 0.25.
  return maxValue == minValue ? 0 : (value() - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float v) { SetValue(minValue + (maxValue - minValue) * std::clamp(v, 0.0f, 1.0f)); }

void Slider::UpdateVisuals() {
  const bool horizontal = direction == Direction::LEFT_TO_RIGHT || direction == Direction::RIGHT_TO_LEFT;
  const bool reversed = direction == Direction::RIGHT_TO_LEFT || direction == Direction::TOP_TO_BOTTOM;
  const float n = normalizedValue();
  auto setAxis = [&](Vector2& v, float x) { (horizontal ? v.x : v.y) = x; };
  if (RectTransform* fill = fillRect.Get()) {
    // At n = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
    setAxis(fill->anchorMin, reversed ? 1 - n : 0);
    setAxis(fill->anchorMax, reversed ? 1 : n);
  }
  if (RectTransform* handle = handleRect.Get()) {
    setAxis(handle->anchorMin, reversed ? 1 - n : n);
    setAxis(handle->anchorMax, reversed ? 1 - n : n);
  }
}

void Slider::UpdateFromPointer(const PointerEventData& eventData) {
  const auto* rt = dynamic_cast<const RectTransform*>(transform());
  Vector2 local;
  if (!rt || !RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, eventData.position, eventData.pressEventCamera.Get(), local))
    return;
  const Rect r = rt->rect();
  const bool horizontal = direction == Direction::LEFT_TO_RIGHT || direction == Direction::RIGHT_TO_LEFT;
  const float span = horizontal ? r.width : r.height;
  if (span <= 0) return;
  // In a rect 400 wide with xMin -200, local x 100 gives 300 / 400 = 0.75, or 0.25 once reversed.
  float n = horizontal ? (local.x - r.xMin()) / span : (local.y - r.yMin()) / span;
  if (direction == Direction::RIGHT_TO_LEFT || direction == Direction::TOP_TO_BOTTOM) n = 1 - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::LEFT || !IsActive() || !IsInteractable()) return;
  Selectable::OnPointerDown(eventData);
  UpdateFromPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::LEFT || !IsActive() || !IsInteractable()) return;
  UpdateFromPointer(eventData);
}

void Slider::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v.Field("minValue", minValue);
  v.Field("maxValue", maxValue);
  v.Field("wholeNumbers", wholeNumbers);
  v.Field("direction", direction);
  v.Field("fillRect", fillRect);
  v.Field("handleRect", handleRect);
  v.Field("value", value_);
  v.Field("onValueChanged", onValueChanged);
}

// The value was read raw, so it is brought into the loaded limits here, raising no event.
void Slider::OnAfterDeserialize() { SetValueWithoutNotify(value_); }

}  // namespace engine
