// The one-button and two-button alerts: a title, a message and OK (and Cancel). Opened with
// [title, message, ok action?, ok label?] and [title, message, ok action?, cancel action?, ok label?,
// cancel label?]; shorter arrays are extended, a missing action closes the popup, a missing label is
// the localised "button_ok" / "button_cancel". A caller's action does not close the popup. In
// portrait the canvas scaler's match is 0.585 until the alert closes.
#pragma once

#include <functional>
#include <string>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace KIVO {

class Popup_AlertOneButton : public Frame {
 public:
  engine::Ref<Typography> text_title;
  engine::Ref<Typography> text_message;
  engine::Ref<Typography> text_okButtonLabel;
  engine::Ref<DesignSystem::CustomButton> button_OK;
  std::function<void()> OnClickOk;

  void Initialize() override;
  void SetTitle(const std::string& text);
  void SetMessage(const std::string& text);
  void SetOkButtonLabel(const std::string& text);
  void SetMatchWidthOrHeightToPortrait();
  void ResetMatchWidthOrHeightToPortrait();
};

class Controller_AlertOneButton : public Controller {
 public:
  static constexpr int ARGUMENT_COUNT = 4;
  Popup_AlertOneButton* popup() const { return dynamic_cast<Popup_AlertOneButton*>(GetFrame()); }

  void Initialize() override {}
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;
  void OnClickOK();
};

class Popup_AlertTwoButton : public Frame {
 public:
  engine::Ref<Typography> txt_title;
  engine::Ref<Typography> txt_message;
  engine::Ref<Typography> txt_okButtonLabel;
  engine::Ref<Typography> txt_cancelBtnLabel;
  engine::Ref<DesignSystem::CustomButton> btn_OK;
  engine::Ref<DesignSystem::CustomButton> btn_cancel;
  std::function<void()> OnClickOk;
  std::function<void()> OnClickCancel;

  void Initialize() override;
  void SetTitle(const std::string& text);
  void SetMessage(const std::string& text);
  void SetOkButtonLabel(const std::string& text);
  void SetCancelButtonLabel(const std::string& text);
  void SetCancelButtonTextColor(engine::Color color);
  void SetMatchWidthOrHeightToPortrait();
  void ResetMatchWidthOrHeightToPortrait();
};

class Controller_AlertTwoButton : public Controller {
 public:
  static constexpr int ARGUMENT_COUNT = 6;
  Popup_AlertTwoButton* popup() const { return dynamic_cast<Popup_AlertTwoButton*>(GetFrame()); }

  void Initialize() override {}
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;
  void OnClickClose();
};

}  // namespace KIVO
