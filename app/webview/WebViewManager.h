// The app's one embedded web view, shared by every editor screen: it is created over a screen area,
// shown, hidden and destroyed here, runs script in the page and hands the page's messages to the
// screen that hosts it. Pages send messages by navigating to "kivo://path?key=value"; the manager
// handles "language" itself and passes every message on to the host's handler. The view's user agent
// ends with a marker word by which the hosted web apps know they run inside the app. A scene
// singleton; main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/framework/Singleton.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Ref.h"
#include "platform/web/WebView.h"

namespace KIVO {

class WebViewManager : public SingletonMono<WebViewManager> {
 public:
  static constexpr const char* kFullClassName = "KIVO.WebViewManager";
  static constexpr const char* DEFAULT_USER_AGENT_MARKER = "KivoApp";

  using MessageHandler = std::function<void(engine::web::WebView*, const engine::web::Message&)>;

  // Settings: the word appended to the user agent, and the bases of the app's own web apps whose
  // pages may send messages besides the page that OpenWebView loaded.
  std::string userAgentMarker = DEFAULT_USER_AGENT_MARKER;
  std::vector<std::string> webAppBases;
  // The hosting screen's handler; a host may assign it to claim the messages of the existing view.
  MessageHandler currentOnMessageReceived;

  WebViewManager();

  // Destroys any view, then creates a new one over rect and loads url.
  void OpenWebView(const std::string& url, engine::RectTransform* rect, MessageHandler onMessageReceived);
  void ShowWebView();
  void HideWebView();
  // Destroys the view and its object; currentUrl becomes empty.
  void DestroyWebView();
  // Evaluates script in the page; onComplete gets the result payload on a later frame.
  void SendRequest(const std::string& function, std::function<void(const std::string&)> onComplete);
  bool IsWebViewNull() const { return !webView_; }
  // url equals the URL given to the last OpenWebView, exactly; false for every URL while no view exists.
  bool IsSameUrl(const std::string& url) const { return !IsWebViewNull() && url == currentUrl_; }
  // Adds a should-close handler to the current view; it answers whether the view may close.
  void AddOnShouldClose(std::function<bool(engine::web::WebView*)> onShouldClose);
  // Replaces the host's handler without touching the page.
  void SetOnMessageReceived(MessageHandler onMessageReceived);

  // The view, for hosts that set cookies or read its state; none when there is none.
  engine::web::WebView* webView() const { return webView_.Get(); }
  const std::string& currentUrl() const { return currentUrl_; }

  // Whether a message from a page at pageUrl may reach the app: only from the origin (scheme, host,
  // port) of the URL that OpenWebView loaded or of one of webAppBases.
  bool IsTrustedPage(const std::string& pageUrl) const;

 private:
  void OnMessage(engine::web::WebView* view, const engine::web::Message& message);
  static void SwitchLanguage(const engine::web::Message& message);

  engine::Ref<engine::web::WebView> webView_;
  std::string currentUrl_;
};

}  // namespace KIVO
