// The serial monitor page PAGE_SERIAL_MONITOR (49), laid out for portrait: what a board on the USB
// port prints, a line to send, the baud rate from a drop-down of five toggles, and the connection
// indicator. The controller talks to the port through the page's `SerialMonitorPlugin`; the port's
// state changes only when the plugin answers. Closing the page hides the web view and turns the
// screen back to landscape behind the Nilo loading popup.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/widgets/InputField.h"
#include "platform/ui/widgets/Toggle.h"

namespace KIVO {

class SerialMonitorPlugin;

class Page_SerialMonitor : public Frame {
 public:
  // The output keeps this many of the newest characters (code points).
  static constexpr size_t TEXT_OUTPUT_MAX_CAPACITY = 16000;
  static constexpr const char* CONNECT_USB_KEY = "text_connect_usb";

  std::function<void()> OnClickBack;
  std::function<void()> OnClickConnection;
  std::function<void()> OnClickClear;
  std::function<void()> OnClickSend;
  std::function<void(bool)> OnClickDropDown;
  std::function<void(bool)> OnValueChangedBaudRate;

  engine::Ref<DesignSystem::CustomButton> btn_back, btn_connection, btn_clear, btn_send;
  engine::Ref<engine::Toggle> toggle_dropDown;
  engine::Ref<engine::ToggleGroup> toggleGroup_baudRate;
  std::vector<engine::Ref<engine::Toggle>> toggles_baudRate;
  engine::Ref<engine::GameObject> gmo_dropDownList, gmo_on, gmo_off;
  engine::Ref<engine::Image> img_connectionBackground;
  engine::Ref<Typography> txt_baudRate, txt_output;
  engine::Ref<engine::InputField> inputField_send;

  void Initialize() override;
  void SetButtonConnection(bool connected);
  void SetInputField(bool interactable);
  void PrintTextOutput(std::string_view text);
  void ClearTextOutput();
  void ClearTextInputField();
  std::string GetTextInputField() const;
  std::string GetFirstActiveToggleLabel() const;
  void SetTextBaudRate(const std::string& text);
  void SetActiveDropDownList(bool shown);
  void SetToggleDropDown(bool on);
  // The whole output as shown.
  std::string OutputText() const;

 private:
  // Code points, so the cap never splits a UTF-8 sequence.
  std::u32string stringBuilder;
};

class Controller_SerialMonitor : public Controller {
 public:
  engine::Ref<Page_SerialMonitor> page_SerialMonitor;
  engine::Ref<SerialMonitorPlugin> plugin;
  bool isConnection = false;
  // What the closing loading popup runs: hide the web view and turn the screen to landscape. A seam
  // that tests replace to see the failure road.
  std::function<engine::Task<>()> closingTask;

  Frame* GetFrame() const override { return page_SerialMonitor.Get(); }
  void SetFrame(Frame* frame) override { page_SerialMonitor = dynamic_cast<Page_SerialMonitor*>(frame); }
  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;

  void OnClickBack();
  void OnClickConnection();
  void OnClickClear();
  void OnClickSend();
  void OnClickDropDown(bool shown);
  void OnClickBaudRate(bool on);

  // The closing task of the page: hides the web view (its 0.4 s fade) and turns to landscape.
  static engine::Task<> HideWebViewAndTurnToLandscape();
  // A baud label read as a decimal integer; none for any other text.
  static std::optional<int32_t> ParseBaudRate(std::string_view label);
};

}  // namespace KIVO
