// A one-line text entry. Selecting it (a press on it, or Select) focuses it; typed text arrives
// through InsertText while focused. onValueChanged fires on every change of text, code writes
// included; onEndEdit fires when a focused field is deselected or submitted (after onSubmit).
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/events/Event.h"
#include "platform/ui/widgets/Selectable.h"

namespace engine {

class Text;

class InputField : public Selectable, public IPointerClick, public ISubmit {
 public:
  enum class ContentType { STANDARD = 0, PASSWORD = 7 };

  Ref<Graphic> placeholder;  // shown while the text is empty
  Ref<Text> textComponent;   // shows the text (masked with "*" for PASSWORD)
  ContentType contentType = ContentType::STANDARD;

  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  Event<const std::string&> onSelect;
  Event<const std::string&> onSubmit;

  const std::string& text() const { return text_; }
  void SetText(std::string value);
  void SetTextWithoutNotify(std::string value);
  bool isFocused() const { return focused_; }

  void ActivateInputField();
  void DeactivateInputField();
  // Writes the text (or its mask) to textComponent and shows the placeholder when empty.
  void ForceLabelUpdate();
  // Typing: appends value at the end, one code point at a time (onValueChanged for each). Only
  // while focused and interactable.
  void InsertText(std::string_view value);
  // The Enter key: onSubmit, then the edit ends.
  void Submit();

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;
  void OnEnable() override;
  void Fields(FieldVisitor& v) override;

 private:
  std::string text_;
  bool focused_ = false;
};

}  // namespace engine
