/*
 * Turns pointer, selection and interactability changes into one visual state and tints
 * targetGraphic to match. Handlers only update their flag and call EvaluateAndTransition, which
 * derives the state afresh and acts when it differs from shownState_. Selection itself belongs to
 * the EventSystem: Select asks for it, and hasSelection_ follows through OnSelect and OnDeselect.
 */
#include "platform/ui/widgets/Selectable.h"

#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/graphics/Graphic.h"

namespace engine {
namespace {

bool IsLeft(const PointerEventData& e) { return e.button == PointerEventData::InputButton::LEFT; }

}  // namespace

void Selectable::SetInteractable(bool value) {
  if (interactable_ == value) return;
  // Written before the deselection below, so a state evaluated during it is already DISABLED. The
  // press is dropped so that it does not reappear when the widget is enabled again.
  interactable_ = value;
  if (!value) {
    pointerDown_ = false;
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
      es->SetSelectedGameObject(nullptr);
  }
  EvaluateAndTransition();
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(gameObject()); }

SelectionState Selectable::currentSelectionState() const {
  // The order of the checks is the priority: a widget that is held, selected and hovered shows
  // PRESSED, then SELECTED once released.
  if (!IsInteractable()) return SelectionState::DISABLED;
  if (pointerDown_) return SelectionState::PRESSED;
  if (hasSelection_) return SelectionState::SELECTED;
  if (pointerInside_) return SelectionState::HIGHLIGHTED;
  return SelectionState::NORMAL;
}

void Selectable::Select() {
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (!IsLeft(eventData) || !IsInteractable()) return;
  Select();
  pointerDown_ = true;
  EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  // Acts only on a press this widget accepted, so a release after a refused press changes nothing.
  if (!IsLeft(eventData) || !pointerDown_) return;
  pointerDown_ = false;
  EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerEventData& /*eventData*/) {
  // Tracked even while not interactable, so the highlight is right as soon as interaction returns.
  pointerInside_ = true;
  EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData& /*eventData*/) {
  pointerInside_ = false;
  EvaluateAndTransition();
}

void Selectable::OnSelect(BaseEventData& /*eventData*/) {
  hasSelection_ = true;
  EvaluateAndTransition();
}

void Selectable::OnDeselect(BaseEventData& /*eventData*/) {
  hasSelection_ = false;
  EvaluateAndTransition();
}

void Selectable::OnEnable() {
  // -1 matches no state, so the tint is applied even if the state is the same as before.
  shownState_ = -1;
  EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
  // Cleared so that no press, hover or selection from before is shown when the widget is enabled
  // again.
  pointerDown_ = pointerInside_ = hasSelection_ = false;
  shownState_ = -1;
}

void Selectable::EvaluateAndTransition(bool instant) {
  const SelectionState state = currentSelectionState();
  if (static_cast<int>(state) == shownState_) return;
  shownState_ = static_cast<int>(state);
  DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool /*instant*/) {
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  // Indexed by the state's number, so this order has to match the values of SelectionState.
  const Color tints[] = {colors.normalColor, colors.highlightedColor, colors.pressedColor, colors.selectedColor,
                         colors.disabledColor};
  const Color c = tints[static_cast<int>(state)];
  // The multiplier scales the colour channels only; alpha passes through unchanged.
  g->tint = Color(c.r * colors.colorMultiplier, c.g * colors.colorMultiplier, c.b * colors.colorMultiplier, c.a);
}

void ColorBlock::Fields(FieldVisitor& v) {
  v.Field("normalColor", normalColor);
  v.Field("highlightedColor", highlightedColor);
  v.Field("pressedColor", pressedColor);
  v.Field("selectedColor", selectedColor);
  v.Field("disabledColor", disabledColor);
  v.Field("colorMultiplier", colorMultiplier);
  v.Field("fadeDuration", fadeDuration);
}

void Selectable::Fields(FieldVisitor& v) {
  v.Field("interactable", interactable_);
  v.Field("colors", colors);
  v.Field("targetGraphic", targetGraphic);
}

}  // namespace engine
