// The page messages that every web-editor host handles alike, in one place: the upload messages
// ("arduino", "esp8266", "esp32") go to the host's CodeUploader, not awaited; "serial" opens the serial
// monitor behind the Nilo loading overlay; "onload" and "close" run the host's own handler when it has
// one; every other path (and a host without that handler) is logged as "no message path" + the host
// object's name. A host keeps one of these and passes each message of the shared web view to Handle.
#pragma once

#include <functional>

#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/web/WebView.h"

namespace KIVO {

class CodeUploader;

class EditorPageMessages {
 public:
  // The web view's fade, which the serial monitor's loading task waits for.
  static constexpr int WEB_VIEW_FADE_MS = 400;

  EditorPageMessages() = default;
  // host names the screen in the log; uploader may be none (an upload is then logged).
  EditorPageMessages(engine::GameObject* host, CodeUploader* uploader);

  // The host's rows; an empty one leaves its path unhandled.
  std::function<void()> onLoad;   // "onload"
  std::function<void()> onClose;  // "close"

  // Acts on one page message; false when its path was logged as unhandled.
  bool Handle(const engine::web::Message& message);

  // "serial": POPUP_LOADING_NILO with the task that hides the view and turns the screen to portrait,
  // then PAGE_SERIAL_MONITOR with []; a failure shows "message_load_failed".
  static void OpenSerialMonitor();
  // The same; on a failure onFailed runs after the toast (a host's "serial" guard is reset there).
  static void OpenSerialMonitor(std::function<void()> onFailed);
  static engine::Task<> HideWebViewAndTurnToPortrait();

 private:
  engine::Ref<engine::GameObject> host_;
  engine::Ref<CodeUploader> uploader_;
};

}  // namespace KIVO
