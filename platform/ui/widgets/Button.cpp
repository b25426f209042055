/*
 * Left clicks and submits meet in Press, so one check covers both; a press refused there is
 * dropped, not held until the button becomes interactable again.
 */
#include "platform/ui/widgets/Button.h"

#include "platform/ui/events/EventData.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button == PointerEventData::InputButton::LEFT) Press();
}

void Button::OnSubmit(BaseEventData& /*eventData*/) { Press(); }

void Button::Press() {
  if (!IsActive() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v.Field("onClick", onClick);
}

}  // namespace engine
