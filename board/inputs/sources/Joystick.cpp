/*
 * Follows a finger with the knob and turns the knob's place into two axis readings. Pointer events
 * only move the knob and set isTouch; Update then derives normalizedDirection from the knob and
 * raises onControled, so a reading follows a move at the next Update. JoystickSource reads
 * normalizedDirection for the sketch and uses the event for its label.
 */
#include "board/inputs/sources/Joystick.h"

#include <fmt/format.h>

#include "platform/ui/canvas/RectTransformUtility.h"
#include "platform/templates/Methods.h"
#include "platform/camera/Camera.h"

KIVO_METHOD(JoystickSource, SendEventLog);

namespace {
// Maps -1 to 0, 0 to 511.5 and 1 to 1023.
float XReading(engine::Vector2 direction) { return (direction.x + 1) * JoystickSource::SCALE * 0.5f; }
// The axis is reversed: a knob fully up (y = 1) reads 0 and fully down reads 1023.
float YReading(engine::Vector2 direction) { return (1 - direction.y) * JoystickSource::SCALE * 0.5f; }
}  // namespace

void Joystick::Awake() {
  if (img_back) radius = img_back->rect().width * 0.5f;
}

void Joystick::Update() {
  if (!isTouch || !img_knob) return;
  // A stick without size cannot be moved: it stays at rest.
  normalizedDirection = radius > 0 ? engine::Vector2(img_knob->anchoredPosition) * (1 / radius) : engine::Vector2::zero;
  onControled.Invoke(normalizedDirection);
}

void Joystick::OnPointerDown(engine::PointerEventData& eventData) { MoveKnob(eventData); }

void Joystick::OnDrag(engine::PointerEventData& eventData) { MoveKnob(eventData); }

void Joystick::MoveKnob(const engine::PointerEventData& eventData) {
  if (!img_back || !img_knob) return;
  const engine::Vector2 centre =
      engine::RectTransformUtility::WorldToScreenPoint(eventData.pressEventCamera.Get(), img_back->position());
  engine::Vector2 offset = eventData.position - centre;
  // Shortening the offset keeps its direction, so a finger beyond the rim still steers and
  // normalizedDirection stays within length 1.
  if (offset.magnitude() > radius) offset = radius > 0 ? offset.normalized() * radius : engine::Vector2::zero;
  img_knob->anchoredPosition = offset;
  isTouch = true;
}

void Joystick::OnPointerUp(engine::PointerEventData&) {
  if (img_knob) img_knob->anchoredPosition = engine::Vector2::zero;
  isTouch = false;
  // Cleared here because Update no longer runs its calculation once isTouch is false, and GetValue
  // would keep the last direction.
  normalizedDirection = engine::Vector2::zero;
}

void Joystick::Fields(engine::FieldVisitor& v) {
  v.Field("img_back", img_back);
  v.Field("img_knob", img_knob);
  v.Field("onControled", onControled);
}

float JoystickSource::GetValue() {
  const engine::Vector2 direction = joystick ? joystick->normalizedDirection : engine::Vector2::zero;
  return isAxisY ? YReading(direction) : XReading(direction);
}

void JoystickSource::StartWithDefaultValue() {
  // A non-zero labelListener_ means the label is already subscribed, so a repeated call adds no
  // second listener.
  if (!joystick || !txt_value || labelListener_) return;
  engine::Ref<JoystickSource> self(this);
  labelListener_ = joystick->onControled.AddListener([self](engine::Vector2 value) {
    if (self) self->SetText(value);
  });
}

void JoystickSource::SetText(engine::Vector2 value) {
  if (!txt_value) return;
  txt_value->text = fmt::format("X({}) Y({})", static_cast<int>(XReading(value)), static_cast<int>(YReading(value)));
}

void JoystickSource::SendEventLog() { LogInputDevice("joystick"); }

void JoystickSource::Fields(engine::FieldVisitor& v) {
  InputSource::Fields(v);
  v.Field("joystick", joystick);
  v.Field("isAxisY", isAxisY);
  v.Field("txt_value", txt_value);
}
