// What the learning course's web-editor pages handle alike: the page message rows "go" (the link in
// the device's browser) and "signin" (a guest is sent to the title page), the "close" that also drops
// a loaded serial monitor, and the editor query values, percent-encoded so that an id, a uid or a
// language code cannot add or change parameters.
#pragma once

#include <string>
#include <string_view>

#include "app/webview/WebViewManager.h"
#include "platform/core/objects/Ref.h"
#include "platform/web/WebView.h"

namespace LearningCourse::EditorMessages {

// The message's argument, or "" when it has none of that name.
std::string ArgOf(const engine::web::Message& message, const char* name);

// "go": opens "link" in the device's browser.
void OpenLink(const engine::web::Message& message);

// "signin": only when "isAnonymous" is "true" and the current user is a guest, hides the web view and
// opens PAGE_APP_TITLE with [REFRESH]; true then.
bool SignIn(const engine::web::Message& message);

// "close": destroys PAGE_SERIAL_MONITOR when it is loaded, then closes the top screen with refresh.
void CloseWithRefresh();

// A query value as the editor URLs and the completion path carry it.
std::string Query(std::string_view value);

// Opens the shared web view at url in rect with the host's OnWebViewMessageReceived and OnShouldClose,
// or, when one is open, only makes the host its message handler (the page is not reloaded); then
// shows it. The handlers reach the host only while it lives; a gone host's view may still close.
template <class Host>
void OpenOrAttachWebView(const engine::Ref<Host>& host, const std::string& url, engine::RectTransform* rect) {
  KIVO::WebViewManager* manager = KIVO::WebViewManager::Instance();
  auto handler = [host](engine::web::WebView* view, const engine::web::Message& message) {
    if (host) host->OnWebViewMessageReceived(view, message);
  };
  if (manager->IsWebViewNull()) {
    manager->OpenWebView(url, rect, handler);
    manager->AddOnShouldClose([host](engine::web::WebView* view) {
      if (host) return host->OnShouldClose(view);
      KIVO::WebViewManager::Instance()->DestroyWebView();
      return false;
    });
  } else {
    manager->SetOnMessageReceived(handler);
  }
  manager->ShowWebView();
}

}  // namespace LearningCourse::EditorMessages
