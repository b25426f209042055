// A pressable widget: a primary-button click, or a submit, raises onClick while the button is active
// and interactable. Other buttons' clicks reach their own handlers but never onClick.
#pragma once

#include "platform/ui/events/Event.h"
#include "platform/ui/widgets/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClick, public ISubmit {
 public:
  Event<> onClick;

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;
  void Fields(FieldVisitor& v) override;

 protected:
  void Press();
};

}  // namespace engine
