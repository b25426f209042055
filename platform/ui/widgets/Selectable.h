// The base of every interactive widget: the interactable flag, the selection state the pointer
// and the selection drive, and the hook DoStateTransition that shows a state (by default it tints
// targetGraphic with the state's colour). A widget inside a non-interactable CanvasGroup counts as
// not interactable and ignores the pointer.
#pragma once

#include "platform/core/math/Color.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/ui/events/Handlers.h"

namespace engine {

class Graphic;

struct ColorBlock {
  Color normalColor = Color::white;
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
  void Fields(FieldVisitor& v);
};

enum class SelectionState { NORMAL = 0, HIGHLIGHTED = 1, PRESSED = 2, SELECTED = 3, DISABLED = 4 };

class Selectable : public Behaviour,
                   public IPointerDown,
                   public IPointerUp,
                   public IPointerEnter,
                   public IPointerExit,
                   public ISelect,
                   public IDeselect,
                   public Serializable {
 public:
  ColorBlock colors;
  Ref<Graphic> targetGraphic;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  // Interactable, and every CanvasGroup above allows interaction.
  bool IsInteractable() const;
  bool IsActive() const { return isActiveAndEnabled(); }
  SelectionState currentSelectionState() const;
  void Select();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;
  void OnEnable() override;
  void OnDisable() override;
  void Fields(FieldVisitor& v) override;

 protected:
  virtual void DoStateTransition(SelectionState state, bool instant);
  // Shows the current state when it changed since it was last shown.
  void EvaluateAndTransition(bool instant = false);
  bool isPointerDown() const { return pointerDown_; }

 private:
  bool interactable_ = true;
  bool pointerDown_ = false, pointerInside_ = false, hasSelection_ = false;
  int shownState_ = -1;
};

}  // namespace engine
