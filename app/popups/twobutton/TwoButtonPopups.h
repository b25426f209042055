// The design system's two-button dialogs: the default one (title, message, one or two buttons, a
// mascot picture), the finish one (a small mascot), the text input and the timer record. The default
// and finish popups extend a shorter array and close for a missing action; the text-input and
// timer-record buttons do nothing without one. A caller's action never closes the popup itself.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "app/common/Enum.h"
#include "app/common/VoltiadMatchData.h"
#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/widgets/InputField.h"

namespace KIVO {

// ---- default ----

class Popup_TwoBtnDefault : public Frame {
 public:
  engine::Ref<Typography> txt_title, txt_message, txt_firstBtnTxt, txt_firstIconBtnTxt, txt_secondBtnTxt, txt_oneBtnTxt;
  engine::Ref<DesignSystem::CustomButton> btn_firstBtn, btn_firstIconBtn, btn_secondBtn, btn_oneBtn;
  std::function<void()> onClickFirstBtn, onClickFirstIconBtn, onClickSecondBtn, onClickOneBtn;
  engine::Ref<engine::GameObject> gmo_surprisedTek, gmo_cryingNilo, gmo_questionTek, gmo_hypedNilo, gmo_toolsTek;
  engine::Ref<engine::GameObject> gmo_imageArea;

  void Initialize() override;
  void SetTitle(const std::string& text);
  void SetMessage(const std::string& text);
  void SetFirstBtnLabel(const std::string& text);
  void SetFirstIconBtnLabel(const std::string& text);
  void SetSecondBtnLabel(const std::string& text);
  void SetOneBtnLabe(const std::string& text);
  void SetImageAreaActive(bool active);
  // Every picture off, then the type's one (any unknown type: the surprised Tek; NONE: none).
  void SetImageNiloTek(Enum::POPUP_NILOTEK_IMAGE_TYPE type);
  void SetUiOneBtn();
  void SetUiIconTwoBtn();
  void SetUiTwoBtn();
};

class Controller_TwoBtnDefault : public Controller {
 public:
  static constexpr int ARGUMENT_COUNT = 7;
  Popup_TwoBtnDefault* popup() const { return dynamic_cast<Popup_TwoBtnDefault*>(GetFrame()); }
  void Initialize() override {}
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnClickClose();
};

// ---- finish ----

class Popup_TwoBtnFinish : public Frame {
 public:
  engine::Ref<Typography> text_message, text_firstBtnTxt, text_secondBtnTxt;
  engine::Ref<DesignSystem::CustomButton> button_firstBtn, button_secondBtn;
  std::function<void()> OnClickFirstBtn, OnClickSecondBtn;
  engine::Ref<engine::GameObject> gameObj_nilo, gameObj_tek;
  engine::Ref<engine::RectTransform> rectTransform_window;

  void Initialize() override;
  void SetMessage(const std::string& text);
  void SetFirstBtnLabel(const std::string& text);
  void SetSecondBtnLabel(const std::string& text);
  // The window's anchored y position to 90 over 0.5 s.
  std::optional<engine::Sequence> PlayOpenAnimation() override;
};

class Controller_TwoBtnFinish : public Controller {
 public:
  static constexpr int ARGUMENT_COUNT = 6;
  Popup_TwoBtnFinish* popup() const { return dynamic_cast<Popup_TwoBtnFinish*>(GetFrame()); }
  void Initialize() override {}
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnClickClose();
};

// ---- text input ----

class Popup_TwoBtnTextInput : public Frame {
 public:
  engine::Ref<Typography> txt_title, txt_explain, txt_placeHolder, txt_ok, txt_cancel, txt_wrongText;
  engine::Ref<DesignSystem::CustomButton> btn_ok, btn_cancel, btn_reset;
  engine::Ref<engine::InputField> inputField_main;
  engine::Ref<engine::RoundedImage> img_inputField;
  std::function<void(std::string)> OnClickOK;
  std::function<void()> OnClickCancel, OnClickReset;

  // OK is wired once here: a press calls the current OnClickOK once with the entered text, or the
  // placeholder's text when the field is empty.
  void Initialize() override;
  void SetTitle(const std::string& text);
  void SetExplain(const std::string& text);
  void SetPlaceHolder(const std::string& text);
  void SetOkText(const std::string& text);
  void SetCancelText(const std::string& text);
  // A border of 3 in danger_500 and the wrong-input text shown in that colour.
  void SetInputWrong(const std::string& text);
  void ResetText();
  // What an OK press hands on.
  std::string EnteredText() const;
};

class Model_TwoBtnTextInput : public Model {
 public:
  void Initialize() override {}
};

class Controller_TwoBtnTextInput : public Controller {
 public:
  Popup_TwoBtnTextInput* popup() const { return dynamic_cast<Popup_TwoBtnTextInput*>(GetFrame()); }
  void Initialize() override {}
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
};

// ---- timer record ----

class Popup_TwoBtnTimerRecord : public Frame {
 public:
  std::array<engine::Ref<Typography>, 3> txt_timer;  // hours, minutes, seconds
  engine::Ref<Typography> txt_secondBtn;
  engine::Ref<DesignSystem::CustomButton> btn_first, btn_second, btn_close;
  std::function<void()> OnClickFirst, OnClickSecond, OnClickClose;

  void Initialize() override;
  // Whole seconds as two-digit hours (not limited to 99), minutes and seconds; negative reads as 0.
  void SetTimerRecord(float seconds);
  void SetSecondBtnText(const std::string& text);
};

class Controller_TwoBtnTimerRecord : public Controller {
 public:
  Voltiad::VoltiadMatchData matchData;
  Popup_TwoBtnTimerRecord* popup() const { return dynamic_cast<Popup_TwoBtnTimerRecord*>(GetFrame()); }
  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnClickFirst();
  void OnClickSecond();
  // Closes every popup.
  void OnClickClose();

 private:
  std::function<void()> firstAction_, secondAction_;
};

}  // namespace KIVO
