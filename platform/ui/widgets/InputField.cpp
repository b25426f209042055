/*
 * Holds the entered text and a focus flag, and mirrors the text to a label and a placeholder.
 * SetText and typing both pass through SetTextWithoutNotify, which refreshes the display before
 * listeners hear of the change. Focus gates typing and submitting.
 */
#include "platform/ui/widgets/InputField.h"

#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/text/TextMetrics.h"

namespace engine {

void InputField::SetText(std::string value) {
  if (value == text_) return;
  SetTextWithoutNotify(std::move(value));
  onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string value) {
  text_ = std::move(value);
  ForceLabelUpdate();
}

void InputField::ForceLabelUpdate() {
  if (Text* label = textComponent.Get()) {
    // One star per code point, not per byte: a two-byte "é" gives a single star.
    label->text = contentType == ContentType::PASSWORD ? std::string(text::FromUtf8(text_).size(), '*') : text_;
  }
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (!IsActive() || !IsInteractable()) return;
  focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that deactivates the field again does not raise
  // onEndEdit twice.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::InsertText(std::string_view value) {
  if (!focused_ || !IsInteractable()) return;
  // text_ is read afresh for each code point, so a listener's rewrite is built on, not lost.
  // Typing "ab" into an empty field reports "a", then "ab".
  for (char32_t c : text::FromUtf8(value)) SetText(text_ + text::ToUtf8(std::u32string(1, c)));
}

void InputField::Submit() {
  if (!focused_) return;
  onSubmit.Invoke(text_);
  DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData& /*eventData*/) { ActivateInputField(); }

void InputField::OnSubmit(BaseEventData& /*eventData*/) { Submit(); }

void InputField::OnSelect(BaseEventData& eventData) {
  Selectable::OnSelect(eventData);
  ActivateInputField();
  onSelect.Invoke(text_);
}

void InputField::OnDeselect(BaseEventData& eventData) {
  DeactivateInputField();
  Selectable::OnDeselect(eventData);
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  // Fields exposes text_ directly, with no label update, so the display is brought in line here.
  ForceLabelUpdate();
}

void InputField::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v.Field("text", text_);
  v.Field("placeholder", placeholder);
  v.Field("textComponent", textComponent);
  v.Field("contentType", contentType);
  v.Field("onValueChanged", onValueChanged);
  v.Field("onEndEdit", onEndEdit);
  v.Field("onSelect", onSelect);
  v.Field("onSubmit", onSubmit);
}

}  // namespace engine
