/*
 * Runs the serial monitor screen: the page owns the widgets and the buffered output, the
 * controller decides what a tap means. A tap goes from a widget listener to one of the page's
 * callbacks, then to a controller method and on to the plugin. Answers travel the other way,
 * through three plugin callbacks that update isConnection and repaint the page. The page has to
 * link its widgets before anything is painted or bound. Leaving the screen closes the port first,
 * then the page, and OnClose finishes the work behind a loading popup.
 */
#include "device/serial/SerialMonitor.h"

#include <charconv>
#include <utility>

#include "app/cloud/AnalyticsManager.h"
#include "app/framework/UIManager.h"
#include "app/popups/PopupCommon.h"
#include "app/ui/palette/KIVOColor.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "app/webview/WebViewManager.h"
#include "device/serial/SerialMonitorPlugin.h"
#include "platform/core/device/Screen.h"
#include "platform/core/log/Log.h"
#include "platform/core/tasks/Waits.h"
#include "platform/core/text/Unicode.h"

namespace KIVO {
namespace {

constexpr double WEB_VIEW_FADE_MS = 400;

// A toggle's label: the text on the toggle's object or below it.
std::string LabelOf(const engine::Toggle* toggle) {
  // A missing toggle and a toggle without a text both give an empty label, which ParseBaudRate
  // rejects, so no rate is sent for them.
  if (!toggle) return "";
  const Typography* label = toggle->gameObject()->GetComponentInChildren<Typography>(true);
  return label ? label->text : "";
}

}  // namespace

// ---- view ----

void Page_SerialMonitor::Initialize() {
  // The links come first because the bindings below, and SetButtonConnection at the end, reach the
  // widgets through them.
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "btn_back", btn_back);
  GameObjectExtension::LinkComponent(root, "btn_connection", btn_connection);
  // The same object is linked twice, once as the button to press and once as the image to tint.
  GameObjectExtension::LinkComponent(root, "btn_connection", img_connectionBackground);
  GameObjectExtension::LinkGameObject(root, "btn_connection/gmo_on", gmo_on);
  GameObjectExtension::LinkGameObject(root, "btn_connection/gmo_off", gmo_off);
  GameObjectExtension::LinkComponent(root, "btn_clear", btn_clear);
  GameObjectExtension::LinkComponent(root, "btn_send", btn_send);
  GameObjectExtension::LinkComponent(root, "toggle_dropDown", toggle_dropDown);
  GameObjectExtension::LinkComponent(root, "toggle_dropDown/txt_baudRate", txt_baudRate);
  GameObjectExtension::LinkGameObject(root, "gmo_dropDownList", gmo_dropDownList);
  GameObjectExtension::LinkComponent(root, "gmo_dropDownList", toggleGroup_baudRate);
  GameObjectExtension::LinkComponent(root, "txt_output", txt_output);
  GameObjectExtension::LinkComponent(root, "inputField_send", inputField_send);
  // Emptied first so that the list holds only the toggles found in this run.
  toggles_baudRate.clear();
  if (engine::GameObject* list = gmo_dropDownList.Get())
    for (engine::Toggle* toggle : list->GetComponentsInChildren<engine::Toggle>(true))
      toggles_baudRate.emplace_back(toggle);

  BindClick(btn_back.Get(), this, &Page_SerialMonitor::OnClickBack);
  BindClick(btn_connection.Get(), this, &Page_SerialMonitor::OnClickConnection);
  BindClick(btn_clear.Get(), this, &Page_SerialMonitor::OnClickClear);
  BindClick(btn_send.Get(), this, &Page_SerialMonitor::OnClickSend);
  // The toggle listeners test their Ref and look up the page's callback only when a toggle
  // changes. The controller can therefore assign its callbacks after this method has run, and
  // until then a change does nothing.
  engine::Ref<Page_SerialMonitor> self(this);
  if (engine::Toggle* dropDown = toggle_dropDown.Get())
    dropDown->onValueChanged.AddListener([self](bool shown) {
      if (self && self->OnClickDropDown) self->OnClickDropDown(shown);
    });
  // The baud toggles share one callback that carries only on or off, so the controller has to ask
  // the toggle group which one is on.
  for (const engine::Ref<engine::Toggle>& toggle : toggles_baudRate)
    toggle->onValueChanged.AddListener([self](bool on) {
      if (self && self->OnValueChangedBaudRate) self->OnValueChangedBaudRate(on);
    });
  stringBuilder.clear();
  // A new page shows the port closed until the plugin answers: indicator off, "text_connect_usb".
  SetButtonConnection(false);
}

void Page_SerialMonitor::SetButtonConnection(bool connected) {
  if (engine::GameObject* on = gmo_on.Get()) on->SetActive(connected);
  if (engine::GameObject* off = gmo_off.Get()) off->SetActive(!connected);
  if (engine::Image* background = img_connectionBackground.Get())
    background->color = connected ? KIVOColor::success_500() : KIVOColor::gray_100();
  SetInputField(connected);
}

// The field doubles as a notice. While the port is closed, the localized "text_connect_usb" text
// is the field's own value, so GetTextInputField returns it; disabling the send button keeps a tap
// from sending it. Each call overwrites what was typed, also when the port opens.
void Page_SerialMonitor::SetInputField(bool interactable) {
  if (btn_send) btn_send->SetInteractable(interactable);
  engine::InputField* input = inputField_send.Get();
  if (!input) return;
  input->SetInteractable(interactable);
  input->SetTextWithoutNotify(interactable ? std::string() : UtilMethod::GetLocalizedText(CONNECT_USB_KEY));
  if (engine::Text* shown = input->textComponent.Get())
    shown->color = interactable ? KIVOColor::gray_700() : KIVOColor::gray_200();
}

// However large a piece is, only its newest characters can stay.
void Page_SerialMonitor::PrintTextOutput(std::string_view text) {
  std::u32string piece = engine::text::FromUtf8(text);
  // From a piece of 17,000 characters the first 1,000 are skipped and the rest replaces the
  // buffer. Without this branch the whole piece would be appended and the buffer would pass the
  // cap.
  if (piece.size() >= TEXT_OUTPUT_MAX_CAPACITY) {
    stringBuilder.assign(piece, piece.size() - TEXT_OUTPUT_MAX_CAPACITY, TEXT_OUTPUT_MAX_CAPACITY);
  } else {
    // This is the length after the append, counted in code points. With 15,990 held and a piece of
    // 20 it is 16,010, so the oldest 10 go before the piece is added. The piece is shorter than
    // the cap here, so the count to erase stays below what the buffer holds.
    const size_t overflow = stringBuilder.size() + piece.size();
    if (overflow > TEXT_OUTPUT_MAX_CAPACITY) stringBuilder.erase(0, overflow - TEXT_OUTPUT_MAX_CAPACITY);
    stringBuilder += piece;
  }
  Popups::SetText(txt_output, engine::text::ToUtf8(stringBuilder));
}

void Page_SerialMonitor::ClearTextOutput() {
  // Swapping with an empty string gives up the buffer's storage, which clear() would normally
  // keep.
  std::u32string().swap(stringBuilder);
  Popups::SetText(txt_output, "");
}

void Page_SerialMonitor::ClearTextInputField() {
  if (engine::InputField* input = inputField_send.Get()) input->SetTextWithoutNotify("");
}

std::string Page_SerialMonitor::GetTextInputField() const {
  const engine::InputField* input = inputField_send.Get();
  return input ? input->text() : "";
}

// Gives an empty text when there is no group or no toggle in it is on.
std::string Page_SerialMonitor::GetFirstActiveToggleLabel() const {
  if (const engine::ToggleGroup* group = toggleGroup_baudRate.Get()) {
    std::vector<engine::Toggle*> on = group->ActiveToggles();
    if (!on.empty()) return LabelOf(on.front());
  }
  return "";
}

void Page_SerialMonitor::SetTextBaudRate(const std::string& text) { Popups::SetText(txt_baudRate, text); }
void Page_SerialMonitor::SetActiveDropDownList(bool shown) {
  if (engine::GameObject* list = gmo_dropDownList.Get()) list->SetActive(shown);
}
void Page_SerialMonitor::SetToggleDropDown(bool on) {
  if (engine::Toggle* dropDown = toggle_dropDown.Get()) dropDown->SetIsOnWithoutNotify(on);
}
std::string Page_SerialMonitor::OutputText() const { return engine::text::ToUtf8(stringBuilder); }

// ---- controller ----

void Controller_SerialMonitor::Initialize() {
  SetCommonActions();
  Page_SerialMonitor* page = page_SerialMonitor.Get();
  if (!page) return;
  // The page keeps these closures, so each holds a Ref and tests it before calling into the
  // controller.
  engine::Ref<Controller_SerialMonitor> self(this);
  auto call = [self](void (Controller_SerialMonitor::*method)()) {
    return [self, method] {
      if (self) (self.Get()->*method)();
    };
  };
  auto callWith = [self](void (Controller_SerialMonitor::*method)(bool)) {
    return [self, method](bool value) {
      if (self) (self.Get()->*method)(value);
    };
  };
  page->OnClickBack = call(&Controller_SerialMonitor::OnClickBack);
  page->OnClickConnection = call(&Controller_SerialMonitor::OnClickConnection);
  page->OnClickClear = call(&Controller_SerialMonitor::OnClickClear);
  page->OnClickSend = call(&Controller_SerialMonitor::OnClickSend);
  page->OnClickDropDown = callWith(&Controller_SerialMonitor::OnClickDropDown);
  page->OnValueChangedBaudRate = callWith(&Controller_SerialMonitor::OnClickBaudRate);
  // Has to follow the assignment of OnClickBack, because it takes the value held at this moment.
  page->OnClickAndroidBackButton = page->OnClickBack;

  plugin = engine::Ref<SerialMonitorPlugin>(gameObject()->GetComponentInChildren<SerialMonitorPlugin>(true));
  // The page's buttons stay bound without a plugin, and the methods behind them test for it before
  // each call. closingTask is then still unset, which OnClose covers with its fallback.
  if (!plugin) return engine::Log::Error("Controller_SerialMonitor: the page has no SerialMonitorPlugin");
  // The open and close callbacks set the flag and repaint in one step, so what OnClickConnection
  // reads agrees with the indicator.
  plugin->SerialPortOpen = [self] {
    if (!self) return;
    self->isConnection = true;
    if (Page_SerialMonitor* view = self->page_SerialMonitor.Get()) view->SetButtonConnection(true);
  };
  plugin->SerialPortClose = [self] {
    if (!self) return;
    self->isConnection = false;
    if (Page_SerialMonitor* view = self->page_SerialMonitor.Get()) view->SetButtonConnection(false);
  };
  plugin->PrintSerial = [self](const std::string& text) {
    if (!self) return;
    if (Page_SerialMonitor* view = self->page_SerialMonitor.Get()) view->PrintTextOutput(text);
  };
  // A task assigned before initialization is kept.
  if (!closingTask) closingTask = &Controller_SerialMonitor::HideWebViewAndTurnToLandscape;
}

void Controller_SerialMonitor::OnOpen(const engine::Args& /*objects*/) {
  AnalyticsManager::Instance()->SendEventLog("viewed_serialMonitor");
  if (plugin) plugin->OpenSerialPort();
  if (Page_SerialMonitor* page = page_SerialMonitor.Get()) page->ClearTextOutput();
}

void Controller_SerialMonitor::OnClickBack() {
  // The port is closed while the page still exists, because the plugin component that passes the
  // call on lives inside the page.
  if (plugin) plugin->CloseSerialPort();
  UIManager::Instance()->CloseFrame(false);
}

// Chooses by the last answer and leaves the flag alone, so a tap made before the answer comes
// sends the same request again.
void Controller_SerialMonitor::OnClickConnection() {
  if (!plugin) return;
  if (isConnection) plugin->CloseSerialPort();
  else plugin->OpenSerialPort();
}

void Controller_SerialMonitor::OnClickClear() {
  if (Page_SerialMonitor* page = page_SerialMonitor.Get()) page->ClearTextOutput();
}

// An empty field is sent too, and the field is emptied even when there is no plugin to write to.
void Controller_SerialMonitor::OnClickSend() {
  Page_SerialMonitor* page = page_SerialMonitor.Get();
  if (!page) return;
  if (plugin) plugin->WriteBytes(page->GetTextInputField());
  page->ClearTextInputField();
}

void Controller_SerialMonitor::OnClickDropDown(bool shown) {
  if (Page_SerialMonitor* page = page_SerialMonitor.Get()) page->SetActiveDropDownList(shown);
}

// Switching rates makes two toggles report, the old one off and the new one on. Only the on report
// passes the check, so one tap sends one rate.
void Controller_SerialMonitor::OnClickBaudRate(bool on) {
  Page_SerialMonitor* page = page_SerialMonitor.Get();
  if (!on || !page) return;
  const std::string label = page->GetFirstActiveToggleLabel();
  // The label is shown before it is parsed, so a text that is no number still appears on the page.
  page->SetTextBaudRate(label);
  if (std::optional<int32_t> rate = ParseBaudRate(label)) {
    if (plugin) plugin->SetBaudRate(*rate);
  } else {
    engine::Log::Warning("Serial monitor: the baud label \"" + label + "\" is not a whole number; no rate is sent");
  }
  // The drop-down toggle is reset without notifying, so the list needs its own call to be hidden.
  page->SetActiveDropDownList(false);
  page->SetToggleDropDown(false);
}

// The whole label must be consumed. "9600baud" parses as 9600 but stops at the "b", so ptr is not
// the end and there is no result; "99999999999" does not fit in 32 bits and sets the error.
std::optional<int32_t> Controller_SerialMonitor::ParseBaudRate(std::string_view label) {
  int32_t rate = 0;
  const char* end = label.data() + label.size();
  auto [ptr, error] = std::from_chars(label.data(), end, rate);
  if (label.empty() || error != std::errc() || ptr != end) return std::nullopt;
  return rate;
}

// The wait comes last, so the task is not complete until the 400 ms are over, and the popup's
// success step does not bring the web view back during the fade.
engine::Task<> Controller_SerialMonitor::HideWebViewAndTurnToLandscape() {
  WebViewManager::Instance()->HideWebView();
  engine::Screen::SetOrientation(engine::ScreenOrientation::LANDSCAPE_LEFT);
  co_await engine::Delay(WEB_VIEW_FADE_MS);
}

void Controller_SerialMonitor::OnClose() {
  // Both callbacks capture nothing, so they do not depend on the closed page or its controller.
  std::function<void()> onSuccess = [] {
    UIManager::Instance()->CloseFrame(false);
    WebViewManager::Instance()->ShowWebView();
  };
  std::function<void()> onFailure = [] {
    UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_load_failed"), TOAST_CODE::ERROR);
    // The task may have failed before it turned the screen, so landscape is set here as well.
    engine::Screen::SetOrientation(engine::ScreenOrientation::LANDSCAPE_LEFT);
  };
  engine::Task<> task = closingTask ? closingTask() : HideWebViewAndTurnToLandscape();
  UIManager::Instance()->OpenPopupAsync(FRAME_KEY::POPUP_LOADING_NILO, {task, onSuccess, onFailure}).Forget();
}

}  // namespace KIVO
