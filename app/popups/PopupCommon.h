// What the common popups share: their argument arrays are positional and some are extended with
// absent entries; the portrait layout's canvas match; the screen canvas blurred behind a popup;
// and button clicks that reach a view's action field only while it is set (`BindClick`).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/ui/kit/button/CustomButton.h"
#include "app/util/BindClick.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/values/Args.h"
#include "platform/ui/canvas/Canvas.h"

namespace KIVO::Popups {

using Action = std::function<void()>;
using TextAction = std::function<void(std::string)>;

// The array, extended with absent entries to at least length.
engine::Args Extended(const engine::Args& objects, int length);

// In portrait, the canvas scaler's width-or-height match becomes Const::PORTRAIT_MATCH_WIDTH_OR_HEIGHT;
// returns whether it did. Reset sets it back to 0.
bool SetPortraitMatch(engine::CanvasScaler* scaler);
void ResetPortraitMatch(engine::CanvasScaler* scaler);

using KIVO::BindClick;

}  // namespace KIVO::Popups

namespace KIVO::Popups {

// The screen canvas shown behind a popup through the popup's own camera: Set remembers its render
// mode and switches it to camera space with the first camera under the popup; Reset takes the camera
// away and gives the mode back. Without a canvas there is nothing to blur, and both do nothing.
struct BlurredCanvas {
  engine::Ref<engine::Canvas> canvas;
  engine::RenderMode originRenderMode = engine::RenderMode::SCREEN_SPACE_OVERLAY;

  void Set(engine::Canvas* target, engine::GameObject* popup);
  void Reset();
};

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
