// The maker-space alert: opened with [title, message, Action onOk?, Action onCancel?, okLabel?,
// cancelLabel?]. With fewer than three entries, or with neither action, only OK shows; an absent
// action closes the popup, an absent label is the localised "button_ok" / "button_cancel". In
// portrait the canvas scaler's match is 0.585 until the alert closes. It has no key of its own: a host
// registers it under one of its choice.
#pragma once

#include <functional>
#include <string>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"

namespace KIVO {

class Popup_AlertMakerSpace : public Frame {
 public:
  std::function<void()> OnClickOk, OnClickCancel;
  engine::Ref<DesignSystem::CustomButton> button_OK, button_cancel;
  engine::Ref<Typography> text_title, text_message, text_okButtonLabel, text_cancelButtonLabel;

  // Binds the widgets by child path ("Window/Text_Title", "Window/Buttons/Button_OK", …).
  void Initialize() override;
  void SetTitle(const std::string& text);
  void SetMessage(const std::string& text);
  void SetOkButtonLabel(const std::string& text);
  void SetCancelButtonLabel(const std::string& text);
  void ShowAllButtons();
  void ShowOnlyOkButton();
  void SetMatchWidthOrHeightToPortrait();
  void ResetMatchWidthOrHeightToPortrait();
};

class Controller_AlertMakerSpace : public Controller {
 public:
  static constexpr int ARGUMENT_COUNT = 6;
  Popup_AlertMakerSpace* popup() const { return dynamic_cast<Popup_AlertMakerSpace*>(GetFrame()); }

  void Initialize() override {}
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;
};

}  // namespace KIVO
