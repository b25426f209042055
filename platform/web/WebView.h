// The embedded web view, headless: it keeps what a page would see (the URL, cookies carried by each
// load, the user agent, evaluated scripts) and delivers page-to-app messages. A navigation to the
// message scheme ("kivo://path?k=v") is not loaded: its path and percent-decoded query pairs arrive
// as a Message, or the whole text in raw mode. Events and script results arrive on a later frame and
// never reach a destroyed view; Show and Hide act at once. Pages are driven by WebViewDriver.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/events/Event.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Ref.h"
#include "platform/web/WebCookies.h"

namespace engine::web {

struct Message {
  std::string Path;
  std::map<std::string, std::string> Args;
};

class WebView : public Behaviour {
 public:
  static constexpr const char* DEFAULT_USER_AGENT = "Mozilla/5.0 (Linux; Android 13; Headless) KivoWebView/1.0";

  void LoadURL(const std::string& url);
  const std::string& url() const { return url_; }
  void Show() { visible_ = true; }
  void Hide() { visible_ = false; }
  bool visible() const { return visible_; }

  // The view covers this rectangle's screen area and follows it.
  void SetReferenceRect(RectTransform* rect) { referenceRect_ = rect; }
  RectTransform* referenceRect() const { return referenceRect_.Get(); }
  void SetContentInsetNever() { contentInsetNever = true; }
  void SetCalloutEnabled(bool enabled) { calloutEnabled = enabled; }
  void SetBackButtonEnabled(bool enabled) { backButtonEnabled = enabled; }

  const std::string& GetUserAgent() const { return userAgent_; }
  // Stores exactly what the host composes.
  void SetUserAgent(std::string agent) { userAgent_ = std::move(agent); }

  // Runs script in the page; onComplete gets the payload on a later frame.
  void EvaluateJavaScript(const std::string& script, std::function<void(const std::string&)> onComplete);

  // Handlers run in add order; the view may close only if every one allows it (true with none).
  void AddOnShouldClose(std::function<bool(WebView*)> handler) { shouldClose_.push_back(std::move(handler)); }
  bool AskShouldClose();

  // The page-to-app channel.
  Event<WebView*, Message> onMessageReceived;
  Event<WebView*, std::string> onRawMessage;
  bool rawMessageMode = false;
  std::string messageScheme = "kivo";

  // Cookies the page set by script: they go with this view (the process store outlives it).
  CookieJar pageCookies;

  bool contentInsetNever = false;
  bool calloutEnabled = true;
  bool backButtonEnabled = true;

  // Turns a message-scheme URL into a Message; false for any other URL.
  static bool ParseMessageUrl(const std::string& scheme, const std::string& url, Message& out);
  // From the driver: what the page navigates to or sends.
  void ReceiveNavigation(const std::string& url);
  void ReceiveRawMessage(const std::string& text);

  void Awake() override;
  void OnDestroy() override;

 private:
  void Deliver(std::function<void(WebView&)> fn);

  std::string url_;
  bool visible_ = false;
  Ref<RectTransform> referenceRect_;
  std::string userAgent_ = DEFAULT_USER_AGENT;
  std::vector<std::function<bool(WebView*)>> shouldClose_;
};

// Templates may hold a view of their own (a screen's sign-in page); it registers when it awakes.

}  // namespace engine::web
