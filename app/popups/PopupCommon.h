// What the common popups share: their argument arrays are positional and some are extended with
// absent entries; a missing dialogue action closes the popup; the portrait layout's canvas match;
// and button clicks that reach a view's action field only while it is set.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/ui/kit/button/CustomButton.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/values/Args.h"
#include "platform/ui/canvas/Canvas.h"

namespace KIVO::Popups {

using Action = std::function<void()>;
using TextAction = std::function<void(std::string)>;

// The array, extended with absent entries to at least length.
engine::Args Extended(const engine::Args& objects, int length);

// The action of a missing dialogue action: UIManager.CloseFrame without a refresh beneath.
Action CloseAction();
// The action, or the closing one when it is missing.
inline Action OrClose(std::optional<Action> action) { return action && *action ? *action : CloseAction(); }

// In portrait, the canvas scaler's width-or-height match becomes Const::PORTRAIT_MATCH_WIDTH_OR_HEIGHT;
// returns whether it did. Reset sets it back to 0.
bool SetPortraitMatch(engine::CanvasScaler* scaler);
void ResetPortraitMatch(engine::CanvasScaler* scaler);

// A click of button calls (owner->*field)() when owner lives and the field is set.
template <class V, class F>
void BindClick(DesignSystem::CustomButton* button, V* owner, F V::*field) {
  if (!button) return;
  engine::Ref<V> self(owner);
  button->onClick.AddListener([self, field] {
    if (self && (self.Get()->*field)) (self.Get()->*field)();
  });
}

}  // namespace KIVO::Popups

namespace KIVO::Popups {

// Sets a bound text; a text the template lacks was logged when binding and is skipped here.
template <class T>
void SetText(const engine::Ref<T>& label, const std::string& text) {
  if (label) label->text = text;
}

// Shows or hides a bound object's own object.
template <class T>
void SetActive(const engine::Ref<T>& component, bool active) {
  if (component) component->gameObject()->SetActive(active);
}

}  // namespace KIVO::Popups
