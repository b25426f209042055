/*
 * Shows a compiler error in a popup and lets the user copy it. The popup class links the child
 * objects and sends clicks to its two handlers, which the controller fills in Initialize; OnOpen
 * then decodes the text, keeps it in errorMessage and appends it to the label. Copying reads
 * errorMessage rather than the label, so the heading and the copied notes stay out of the
 * clipboard.
 */
#include "device/upload/popups/CompileMonitor.h"

#include "app/framework/UIManager.h"
#include "app/popups/PopupCommon.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "platform/core/device/Clipboard.h"
#include "platform/core/device/Screen.h"
#include "platform/net/UrlEncoding.h"

namespace KIVO {

void Popup_CompileMonitor::Initialize() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "Image_Background", btn_background);
  GameObjectExtension::LinkComponent(root, "Window/Button_Close", btn_close);
  GameObjectExtension::LinkComponent(root, "Window/Button_Copy", btn_copy);
  GameObjectExtension::LinkComponent(root, "Window/Scroll View/Viewport/Content", txt_content);
  BindClick(btn_background.Get(), this, &Popup_CompileMonitor::OnClickClose);
  BindClick(btn_close.Get(), this, &Popup_CompileMonitor::OnClickClose);
  BindClick(btn_copy.Get(), this, &Popup_CompileMonitor::OnClickCopy);
}

void Popup_CompileMonitor::AppendText(const std::string& text) {
  if (txt_content) txt_content->text += text;
}
std::string Popup_CompileMonitor::ContentText() const { return txt_content ? txt_content->text : ""; }
void Popup_CompileMonitor::SetMatchWidthOrHeightToPortrait() { Popups::SetPortraitMatch(GetComponent<engine::CanvasScaler>()); }
void Popup_CompileMonitor::ResetMatchWidthOrHeightToPortrait() {
  Popups::ResetPortraitMatch(GetComponent<engine::CanvasScaler>());
}

// Unescaping comes first, since the backslash itself may arrive escaped: "a%5Cnb" becomes a,
// backslash, n, b, and the loop then turns the middle pair into one line feed.
std::string Controller_CompileMonitor::DecodeErrorText(std::string_view text) {
  const std::string decoded = engine::net::UnEscapeURL(text);
  std::string lines;
  for (size_t i = 0; i < decoded.size(); ++i) {
    // The bounds test lets a backslash at the very end through as an ordinary character.
    if (decoded[i] == '\\' && i + 1 < decoded.size() && decoded[i + 1] == 'n') {
      lines += '\n';
      ++i;
    } else {
      lines += decoded[i];
    }
  }
  return lines;
}

void Controller_CompileMonitor::Initialize() {
  SetCommonActions();
  Popup_CompileMonitor* popup = popup_CompileMonitor.Get();
  if (!popup) return;
  // The handlers hold a Ref and test it, so a click after the controller is gone does nothing.
  engine::Ref<Controller_CompileMonitor> self(this);
  popup->OnClickClose = [self] {
    if (self) self->OnClickClose();
  };
  popup->OnClickCopy = [self] {
    if (self) self->OnClickCopy();
  };
}

void Controller_CompileMonitor::OnOpen(const engine::Args& objects) {
  errorMessage = DecodeErrorText(ArgOf<std::string>(objects, 0).value_or(""));
  callback = ArgOf<std::function<void()>>(objects, 1).value_or(nullptr);
  Popup_CompileMonitor* popup = popup_CompileMonitor.Get();
  if (!popup) return;
  if (engine::Screen::orientation() == engine::ScreenOrientation::PORTRAIT) popup->SetMatchWidthOrHeightToPortrait();
  popup->AppendText(UtilMethod::GetLocalizedText("message_compile_error") + "\n\n\n" + errorMessage);
}

void Controller_CompileMonitor::OnClickCopy() {
  engine::Clipboard::SetText(errorMessage);
  if (Popup_CompileMonitor* popup = popup_CompileMonitor.Get()) popup->AppendText(Popup_CompileMonitor::COPIED_LINE);
}

void Controller_CompileMonitor::OnClickClose() {
  // The host's action runs before the popup is asked to close.
  if (callback) callback();
  UIManager::Instance()->CloseFrame(false);
}

void Controller_CompileMonitor::OnClose() {
  // Undone whatever the orientation is now, because the screen may have turned since OnOpen.
  if (Popup_CompileMonitor* popup = popup_CompileMonitor.Get()) popup->ResetMatchWidthOrHeightToPortrait();
}

}  // namespace KIVO
