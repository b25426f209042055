/*
 * Turns what a page does into recorded loads or posted messages. A navigation enters through
 * ReceiveNavigation: raw mode passes message-scheme text on whole, otherwise ParseMessageUrl is
 * tried and LoadURL takes what it rejects. Messages and script results leave through Deliver, so
 * listeners do not run inside the call that sent them. WebViewDriver logs the loads and scripts
 * and supplies the script payloads.
 */
#include "platform/web/WebView.h"

#include "platform/core/loop/Loop.h"
#include "platform/net/UrlEncoding.h"
#include "platform/web/WebCookies.h"
#include "platform/web/WebViewDriver.h"

namespace engine::web {

void WebView::Awake() { WebViewDriver::Register(this); }
void WebView::OnDestroy() { WebViewDriver::Unregister(this); }

void WebView::LoadURL(const std::string& url) {
  Message ignored;
  if (ParseMessageUrl(messageScheme, url, ignored)) return;  // the message scheme is never loaded
  url_ = url;
  // The store's cookies come first and the view's own follow, with no merging by name: "a=1" in
  // the store and "a=2" from the page give "a=1; a=2".
  std::string cookies = WebCookies::GetCookies(url), own = pageCookies.GetCookies(url);
  if (!own.empty()) cookies += (cookies.empty() ? "" : "; ") + own;
  WebViewDriver::RecordLoad(this, url, cookies);
}

void WebView::EvaluateJavaScript(const std::string& script, std::function<void(const std::string&)> onComplete) {
  // The payload is chosen now, so a rule set after this call does not change the answer. The
  // script is recorded even without a callback.
  std::string payload = WebViewDriver::RecordScript(this, script);
  if (!onComplete) return;
  Deliver([payload, onComplete = std::move(onComplete)](WebView&) { onComplete(payload); });
}

bool WebView::AskShouldClose() {
  // A copy, so a handler may add another during the loop; the new one is first asked next time.
  auto handlers = shouldClose_;
  bool mayClose = true;
  for (const auto& handler : handlers) {
    bool allowed = true;
    Guard([&] { allowed = handler(this); }, "web view should-close handler");
    mayClose = mayClose && allowed;
  }
  return mayClose;
}

bool WebView::ParseMessageUrl(const std::string& scheme, const std::string& url, Message& out) {
  std::string prefix = scheme + "://";
  if (url.size() < prefix.size() || url.compare(0, prefix.size(), prefix) != 0) return false;
  std::string rest = url.substr(prefix.size());
  size_t q = rest.find('?');
  // Slashes are trimmed before decoding, so an encoded one stays: "/a%2F/" becomes "a/".
  std::string path = rest.substr(0, q);
  while (!path.empty() && path.back() == '/') path.pop_back();
  while (!path.empty() && path.front() == '/') path.erase(0, 1);
  out = Message{net::UnEscapeURL(path), {}};
  if (q == std::string::npos) return true;
  std::string query = rest.substr(q + 1);
  size_t start = 0;
  while (start <= query.size()) {
    size_t amp = query.find('&', start);
    std::string pair = query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    if (!pair.empty()) {
      size_t eq = pair.find('=');
      std::string key = net::UnEscapeURL(pair.substr(0, eq));
      // A repeated key keeps its last value: "a=1&a=2&b" gives a=2 and an empty b.
      out.Args[key] = eq == std::string::npos ? "" : net::UnEscapeURL(pair.substr(eq + 1));
    }
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  return true;
}

void WebView::ReceiveNavigation(const std::string& url) {
  if (rawMessageMode && url.starts_with(messageScheme + "://")) {
    ReceiveRawMessage(url);
    return;
  }
  Message message;
  if (!ParseMessageUrl(messageScheme, url, message)) {
    LoadURL(url);
    return;
  }
  Deliver([message](WebView& view) { view.onMessageReceived.Invoke(&view, message); });
}

void WebView::ReceiveRawMessage(const std::string& text) {
  Deliver([text](WebView& view) { view.onRawMessage.Invoke(&view, text); });
}

// Everything the page sends arrives on a later frame, and only while the view lives.
void WebView::Deliver(std::function<void(WebView&)> fn) {
  Ref<WebView> self(this);
  MainThread::Post([self, fn = std::move(fn)] {
    if (WebView* view = self.Get()) fn(*view);
  });
}

}  // namespace engine::web
