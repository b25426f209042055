/*
 * Turns pointer and submit events into the button's own events and fits its width to label and
 * icon. Clicks and submits meet in Press, which does the checks, plays the sound and raises
 * onClick. Start and OnEnable do not measure at once but schedule FitSize, and state changes are
 * passed on to the transition targets.
 */
#include "app/ui/kit/button/CustomButton.h"

#include "app/audio/AudioManager.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/ui/canvas/Layout.h"
#include "platform/ui/events/EventData.h"

namespace DesignSystem {
namespace {

using Axis = engine::RectTransform::Axis;

bool IsPrimary(const engine::PointerEventData& e) { return e.button == engine::PointerEventData::InputButton::LEFT; }

// The label shrinks to fit its box and never grows past its current size.
void ShrinkToFit(engine::Text* label) {
  label->fontSizeMax = label->fontSize;
  label->enableAutoSizing = true;
}

}  // namespace

void CustomButton::Start() { ScheduleFitSize(); }

void CustomButton::OnEnable() {
  Selectable::OnEnable();
  ScheduleFitSize();
}

// After the label's layout of the next frame.
void CustomButton::ScheduleFitSize() { Invoke([this] { FitSize(); }, 0.001f, "FitSize"); }

// Measures the content, places label and icon around the middle, then writes the width. Without
// label and icon, or with isAutoWidth off, nothing changes.
void CustomButton::FitSize() {
  KIVO::Typography* label = txt_main.Get();
  engine::Image* icon = img_icon.Get();
  if ((!label && !icon) || !isAutoWidth) return;
  auto* box = dynamic_cast<engine::RectTransform*>(transform());
  if (!box) return;
  const float height = box->rect().height;
  float contentWidth = 0;
  bool overflowed = false;
  if (label && !icon) {
    float labelWidth = label->preferredWidth();
    if (isFixedWidth && labelWidth > fixedWidth) {
      labelWidth = fixedWidth;
      overflowed = true;
    }
    engine::RectTransform* labelBox = label->rectTransform();
    labelBox->anchoredPosition = {0, 0};
    labelBox->SetSizeWithCurrentAnchors(Axis::HORIZONTAL, labelWidth);
    labelBox->SetSizeWithCurrentAnchors(Axis::VERTICAL, height);
    contentWidth = labelWidth + space + 2 * sidePadding;
  } else if (label && icon) {
    float labelWidth = label->preferredWidth();
    const float iconWidth = icon->rectTransform()->rect().width;
    contentWidth = labelWidth + iconWidth + space + 2 * sidePadding;
    // Only the label gives way. Label 150, icon 24, space 8 and paddings of 16 make 214; with
    // fixedWidth 200 the label loses 14 and becomes 136.
    if (isFixedWidth && contentWidth > fixedWidth) {
      labelWidth -= contentWidth - fixedWidth;
      contentWidth = fixedWidth;
      overflowed = true;
    }
    // Shifts each part by half of what the other takes up, so the pair stays centred. With label
    // 136, icon 24 and space 8, the label moves 16 to the right and the icon 72 to the left; an
    // icon on the right swaps the signs.
    const float side = isIconLeft ? 1.0f : -1.0f;
    engine::RectTransform* labelBox = label->rectTransform();
    labelBox->anchoredPosition = {side * (space + iconWidth) / 2, 0};
    icon->rectTransform()->anchoredPosition = {-side * (labelWidth + space) / 2, 0};
    labelBox->SetSizeWithCurrentAnchors(Axis::HORIZONTAL, labelWidth);
    labelBox->SetSizeWithCurrentAnchors(Axis::VERTICAL, height);
  } else {
    // An icon alone is as wide as the icon and its paddings, not 0.
    icon->rectTransform()->anchoredPosition = {0, 0};
    contentWidth = icon->rectTransform()->rect().width + 2 * sidePadding;
  }
  // overflowed is set only in the branches that have a label, so label is not null here.
  if (overflowed) ShrinkToFit(label);

  // A fixed width also holds for shorter content: content of 140 with fixedWidth 200 still gives
  // 200.
  const float width = isFixedWidth ? fixedWidth : contentWidth;
  // With a LayoutElement the size is left to the layout, which gets only a preferred width;
  // writing the box directly is for buttons without one.
  if (auto* element = GetComponent<engine::LayoutElement>()) {
    element->preferredWidth = width;
  } else {
    box->SetSizeWithCurrentAnchors(Axis::HORIZONTAL, width);
    box->SetSizeWithCurrentAnchors(Axis::VERTICAL, height);
  }
}

void CustomButton::Press() {
  if (!IsActive() || !IsInteractable() || isBlockClick_) return;
  KIVO::AudioManager::Instance()->PlaySfx(clickSoundType);
  onClick.Invoke();
}

void CustomButton::PointerDown() {
  if (IsActive() && IsInteractable()) onPointerDown.Invoke();
}

void CustomButton::PointerUp() {
  if (IsActive() && IsInteractable()) onPointerUp.Invoke();
}

void CustomButton::OnPointerDown(engine::PointerEventData& eventData) {
  // The base class sees presses of other pointer buttons too; only the event below is limited to
  // the primary one.
  Selectable::OnPointerDown(eventData);
  if (IsPrimary(eventData)) PointerDown();
}

void CustomButton::OnPointerUp(engine::PointerEventData& eventData) {
  Selectable::OnPointerUp(eventData);
  if (IsPrimary(eventData)) PointerUp();
}

void CustomButton::OnPointerClick(engine::PointerEventData& eventData) {
  if (IsPrimary(eventData)) Press();
}

void CustomButton::OnSubmit(engine::BaseEventData& /*eventData*/) {
  Press();
  // Checked again because an onClick listener may just have disabled or hidden the button. A
  // blocked click does not stop here, so it still shows Pressed.
  if (!IsActive() || !IsInteractable()) return;
  DoStateTransition(engine::SelectionState::PRESSED, false);
  StartCoroutine(OnFinishSubmit());
}

// Unscaled time lets the pressed look end even while the game time is paused. A fade duration of 0
// skips the loop and restores the state at once.
engine::Routine CustomButton::OnFinishSubmit() {
  const float fadeTime = colors.fadeDuration;
  float elapsed = 0;
  while (elapsed < fadeTime) {
    elapsed += engine::Time::unscaledDeltaTime();
    co_yield engine::Routine::NextFrame{};
  }
  // Reads the state now, not the one before the submit, so a button disabled in the meantime ends
  // up as Disabled.
  DoStateTransition(currentSelectionState(), false);
}

// The base version is not called, so without targets a state change shows nothing. Empty
// references are skipped.
void CustomButton::DoStateTransition(engine::SelectionState state, bool instant) {
  for (const auto& target : transitionTargets)
    if (KIVO::CustomTransition* t = target.Get()) t->DoStateTransition(ParseState(state), instant);
}

void CustomButton::Fields(engine::FieldVisitor& v) {
  Selectable::Fields(v);
  v.Field("txt_main", txt_main);
  v.Field("isAutoWidth", isAutoWidth);
  v.Field("isFixedWidth", isFixedWidth);
  v.Field("sidePadding", sidePadding);
  v.Field("space", space);
  v.Field("fixedWidth", fixedWidth);
  v.Field("img_icon", img_icon);
  v.Field("isIconLeft", isIconLeft);
  v.Field("transitionTargets", transitionTargets);
  v.Field("clickSoundType", clickSoundType);
  v.Field("onClick", onClick);
  v.Field("onPointerDown", onPointerDown);
  v.Field("onPointerUp", onPointerUp);
}

}  // namespace DesignSystem
