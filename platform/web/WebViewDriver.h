// Plays the page side of the web views for tests and the kivo shell: what was loaded (with the
// cookies it carried), which scripts ran, and page-to-app messages. Calls address the newest live
// view unless one is given.
#pragma once

#include <string>
#include <vector>

#include "platform/web/WebView.h"

namespace engine::web {

struct WebLoad {
  Ref<WebView> view;
  std::string url;
  std::string cookies;  // the Cookie header the load carried
};

struct WebScript {
  Ref<WebView> view;
  std::string script;
};

class WebViewDriver {
 public:
  static std::vector<WebLoad> loads();
  static std::vector<WebScript> scripts();
  // The newest live view, or none.
  static WebView* current();
  static bool visible();
  // The cookies the newest load of url carried.
  static std::string cookiesFor(const std::string& url);

  // The page navigates to url: a message-scheme URL becomes a message, any other is a load.
  static void SendMessageUrl(const std::string& url, WebView* view = nullptr);
  static void SendMessage(const std::string& path, const std::map<std::string, std::string>& args,
                          WebView* view = nullptr);
  static void SendRawMessage(const std::string& text, WebView* view = nullptr);
  // The page sets a cookie by script: later loads of that view carry it, no other view does.
  static bool SetPageCookie(const std::string& url, const std::string& headerText, WebView* view = nullptr);
  // Scripts containing fragment answer payload (the last matching rule wins); others answer "".
  static void SetScriptResult(const std::string& fragment, const std::string& payload);
  // Asks the view's should-close handlers; returns whether it may close.
  static bool RequestClose(WebView* view = nullptr);

  // Used by WebView.
  static void RecordLoad(WebView* view, const std::string& url, const std::string& cookies);
  static std::string RecordScript(WebView* view, const std::string& script);
  static void Register(WebView* view);
  static void Unregister(WebView* view);
};

}  // namespace engine::web
