// The view of a screen (page, popup, toast or sub-page): a component on the root of the screen's
// template. The screen manager drives a screen only through the four actions below, which the
// controller fills when the screen is bound; the three flags come from the template.
#pragma once

#include <functional>
#include <optional>

#include "platform/core/objects/Behaviour.h"
#include "platform/core/values/Args.h"
#include "platform/templates/Fields.h"
#include "platform/tween/Tween.h"
#include "platform/ui/canvas/Canvas.h"

namespace KIVO {

class Frame : public engine::Behaviour, public engine::Serializable {
 public:
  std::function<void(const engine::Args&)> OnOpen;
  std::function<void()> OnClose;
  // What the hardware back key does while this page is current; empty means the key is ignored.
  std::function<void()> OnClickAndroidBackButton;
  std::function<void()> OnRefresh;

  bool isReuse = false;      // keep the instance hidden for the next open instead of destroying it
  bool isAnimation = false;  // play the open and close animations
  bool isRefresh = false;    // always refresh this page when it becomes current again

  bool IsReuse() const { return isReuse; }
  bool IsAnimation() const { return isAnimation; }
  bool IsRefresh() const { return isRefresh; }

  // The root object's canvas, looked up on first use and kept; null when the root has none.
  engine::Canvas* Canvas();
  // Switches the canvas on or off; a frame without a canvas is left as it is.
  void SetCanvasEnabled(bool enabled);

  // The template sets the three flags; a view with fields of its own lists these first.
  void Fields(engine::FieldVisitor& v) override {
    v.Field("isReuse", isReuse);
    v.Field("isAnimation", isAnimation);
    v.Field("isRefresh", isRefresh);
  }

  // Binds the view's widgets by child path and wires their events to the view's own action fields.
  virtual void Initialize() = 0;
  // The open and close animations; a view that sets isAnimation overrides both. None by default.
  virtual std::optional<engine::Sequence> PlayOpenAnimation() { return std::nullopt; }
  virtual std::optional<engine::Sequence> PlayCloseAnimation() { return std::nullopt; }

 private:
  engine::Ref<engine::Canvas> canvas_;
};

}  // namespace KIVO
