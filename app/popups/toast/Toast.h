// The toast: a short message that slides in at the top with its kind's icon and goes by itself after
// 4 s (unless its kind is NONE), or when tapped or swiped away. Opened on the toast stack with
// [message, TOAST_CODE]. At most one is on screen: a new toast destroys the one still there. Each
// toast is a new instance, destroyed when it closes itself; its scheduled close dies with it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/layout/DragHandlers.h"
#include "app/ui/kit/text/Typography.h"
#include "app/util/UtilMethod.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

class Popup_Toast : public Frame {
 public:
  static constexpr float ANIMATION_SECONDS = 0.15f;

  engine::Ref<Typography> txt_message;
  engine::Ref<engine::Image> img_window;
  engine::Ref<DesignSystem::CustomButton> btn_window;
  engine::Ref<VerticalDraggable> draggable;
  engine::Ref<engine::GameObject> gmo_icon;
  engine::Ref<engine::GameObject> gmo_successIcon;
  engine::Ref<engine::GameObject> gmo_warningIcon;
  engine::Ref<engine::GameObject> gmo_errorIcon;
  engine::Ref<engine::GameObject> gmo_infoIcon;
  engine::Ref<engine::GameObject> gmo_networkIcon;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::RectTransform> rectTransform;
  std::function<void()> OnClickWindow;

  void Initialize() override;
  void SetMessage(const std::string& message);
  // Switches the kind's icon on (NONE: the icon area off, the success colour, a dark window); it
  // never switches an icon off, and an unknown code changes nothing.
  void SetIconState(TOAST_CODE code);
  // Alpha 0 at (0, 130) at once, then alpha 1 at (0, -70) over 0.15 s.
  std::optional<engine::Sequence> PlayOpenAnimation() override;
  // Alpha 1 at once, then alpha 0 at (0, 130) over 0.15 s.
  std::optional<engine::Sequence> PlayCloseAnimation() override;
};

class Model_Toast : public Model {
 public:
  // The toast on screen, shared by every toast instance.
  static inline engine::Ref<engine::GameObject> currentToastPopup;

  // Destroys the previous toast if it is still there, then records this one.
  void Initialize() override;
  static void SetCurrentToastPopupNull() { currentToastPopup.Reset(); }
};

class Controller_Toast : public Controller {
 public:
  static constexpr float CLOSE_SECONDS = 4;

  Popup_Toast* popup_Toast() const { return dynamic_cast<Popup_Toast*>(GetFrame()); }
  Model_Toast* model_Toast() const { return dynamic_cast<Model_Toast*>(GetModel()); }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;
  // Plays the close animation, then destroys the toast; a second call while it closes does nothing.
  void ClosePopup();

 private:
  bool isClosing_ = false;
};

}  // namespace KIVO
