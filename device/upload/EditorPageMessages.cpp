/*
 * Routes a page message by its path and reports whether the path was handled. Board paths are
 * passed to the uploader, whose own answer is returned. The serial path hands the loading popup a
 * hide-and-rotate task and two callbacks, one opening the monitor page and one showing a toast.
 */
#include "device/upload/EditorPageMessages.h"

#include "app/framework/UIManager.h"
#include "app/util/UtilMethod.h"
#include "app/webview/WebViewManager.h"
#include "device/upload/CodeUploader.h"
#include "platform/core/device/Screen.h"
#include "platform/core/log/Log.h"
#include "platform/core/tasks/Waits.h"

namespace KIVO {

EditorPageMessages::EditorPageMessages(engine::GameObject* host, CodeUploader* uploader)
    : host_(host), uploader_(uploader) {}

bool EditorPageMessages::Handle(const engine::web::Message& message) {
  const std::string& path = message.Path;
  if (path == "arduino" || path == "esp8266" || path == "esp32") {
    if (CodeUploader* uploader = uploader_.Get()) return uploader->OnWebMessage(message);
    // A missing uploader is logged but still counts as handled, so the caller does not take the
    // path for an unknown one.
    engine::Log::Error("The editor host " + (host_ ? host_->name : std::string("?")) + " has no uploader");
    return true;
  }
  if (path == "serial") {
    OpenSerialMonitor();
    return true;
  }
  // With no onLoad set, the message falls through to the error log and the false at the end.
  if (path == "onload" && onLoad) {
    onLoad();
    return true;
  }
  if (path == "close" && onClose) {
    onClose();
    return true;
  }
  engine::Log::Error("no message path" + (host_ ? host_->name : std::string()));
  return false;
}

engine::Task<> EditorPageMessages::HideWebViewAndTurnToPortrait() {
  WebViewManager::Instance()->HideWebView();
  engine::Screen::SetOrientation(engine::ScreenOrientation::PORTRAIT);
  // Keeps the task unfinished for 400 ms after the hide call, so what waits on it continues after
  // the fade.
  engine::Task<> fade = engine::Delay(WEB_VIEW_FADE_MS);
  co_await fade;
}

void EditorPageMessages::OpenSerialMonitor() { OpenSerialMonitor(nullptr); }

void EditorPageMessages::OpenSerialMonitor(std::function<void()> onFailed) {
  std::function<void()> onSuccess = [] {
    UIManager::Instance()->OpenPageAsync(FRAME_KEY::PAGE_SERIAL_MONITOR, {}).Forget();
  };
  std::function<void()> onFailure = [onFailed = std::move(onFailed)] {
    UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_load_failed"), TOAST_CODE::ERROR);
    if (onFailed) onFailed();
  };
  engine::Task<> task = HideWebViewAndTurnToPortrait();
  UIManager::Instance()->OpenPopupAsync(FRAME_KEY::POPUP_LOADING_NILO, {task, onSuccess, onFailure}).Forget();
}

}  // namespace KIVO
