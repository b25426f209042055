/*
 * Runs one embedded web view for a host screen and filters what its pages send back. OpenWebView
 * replaces an earlier view, connects the new view's message event to OnMessage and loads the page
 * last. A message passes OnMessage only if it comes from the current view and IsTrustedPage
 * accepts the origin of the page that view is on; it may then switch the language, and goes on to
 * the host's handler. webView_ and currentUrl_ are set in OpenWebView and cleared together in
 * DestroyWebView.
 */
#include "app/webview/WebViewManager.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "app/common/Constants.h"
#include "platform/core/log/Log.h"
#include "platform/device/i18n/Localization.h"

namespace KIVO {
namespace {

// The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// "scheme://host:port" with the scheme's default port filled in; none for a URL without a host.
std::optional<std::string> OriginOf(std::string_view url) {
  size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos || schemeEnd == 0) return std::nullopt;
  std::string scheme = Lower(std::string(url.substr(0, schemeEnd)));
  std::string_view rest = url.substr(schemeEnd + 3);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string host = Lower(std::string(authority));
  std::string port;
  size_t colon = host.rfind(':');
  // A colon with a "]" after it is part of an IPv6 address: "[::1]" has no port, while
  // "[::1]:8080" splits at its last colon.
  if (colon != std::string::npos && host.find(']', colon) == std::string::npos) {
    port = host.substr(colon + 1);
    host.resize(colon);
  }
  if (host.empty()) return std::nullopt;
  if (port.empty()) port = scheme == "https" ? "443" : scheme == "http" ? "80" : "";
  return scheme + "://" + host + ":" + port;
}

}  // namespace

WebViewManager::WebViewManager() : webAppBases{std::string(Path::BLOCK_EDITOR_URL)} {}

void WebViewManager::OpenWebView(const std::string& url, engine::RectTransform* rect, MessageHandler onMessageReceived) {
  DestroyWebView();
  currentUrl_ = url;
  engine::GameObject* object = engine::GameObject::Create("WebView", gameObject());
  auto* view = object->AddComponent<engine::web::WebView>();
  webView_ = view;
  view->SetContentInsetNever();
  view->SetReferenceRect(rect);
  view->SetCalloutEnabled(false);
  currentOnMessageReceived = std::move(onMessageReceived);
  engine::Ref<WebViewManager> self(this);
  view->onMessageReceived.AddListener([self](engine::web::WebView* from, engine::web::Message message) {
    if (self) self->OnMessage(from, message);
  });
  // Set before LoadURL, so that the first page is already requested with the marker.
  view->SetUserAgent(view->GetUserAgent() + " " + userAgentMarker);
  view->SetBackButtonEnabled(false);
  view->LoadURL(url);
}

void WebViewManager::ShowWebView() {
  if (webView_) webView_->Show();
}

void WebViewManager::HideWebView() {
  if (webView_) webView_->Hide();
}

void WebViewManager::DestroyWebView() {
  if (engine::web::WebView* view = webView_.Get()) {
    engine::Object::Destroy(view->gameObject());
    webView_.Reset();
    currentUrl_.clear();
  }
}

// Without a view onComplete is dropped uncalled, so a caller must not wait for it.
void WebViewManager::SendRequest(const std::string& function, std::function<void(const std::string&)> onComplete) {
  if (webView_) webView_->EvaluateJavaScript(function, std::move(onComplete));
}

void WebViewManager::AddOnShouldClose(std::function<bool(engine::web::WebView*)> onShouldClose) {
  if (webView_) webView_->AddOnShouldClose(std::move(onShouldClose));
}

void WebViewManager::SetOnMessageReceived(MessageHandler onMessageReceived) {
  currentOnMessageReceived = std::move(onMessageReceived);
}

bool WebViewManager::IsTrustedPage(const std::string& pageUrl) const {
  std::optional<std::string> page = OriginOf(pageUrl);
  if (!page) return false;
  // page holds a value here, so an empty currentUrl_, which has no origin, cannot match it.
  if (OriginOf(currentUrl_) == page) return true;
  return std::any_of(webAppBases.begin(), webAppBases.end(),
                     [&page](const std::string& base) { return OriginOf(base) == page; });
}

// The view checks no sender: a link can take it to any site, so only pages of the app's own web apps
// may start uploads, runs, sign-in or a language switch.
void WebViewManager::OnMessage(engine::web::WebView* view, const engine::web::Message& message) {
  // Stops a message from a view that has since been replaced or destroyed.
  if (!view || view != webView_.Get()) return;
  if (!IsTrustedPage(view->url())) {
    // Only the origin: a page's query may carry what the log should not.
    engine::Log::Warning("Web view message \"" + message.Path + "\" from " + OriginOf(view->url()).value_or("an unknown page") +
                         " dropped: the page is not one of the app's");
    return;
  }
  // Comes before the host's handler, so the host already finds the new language set.
  if (message.Path == "language") SwitchLanguage(message);
  if (currentOnMessageReceived) currentOnMessageReceived(view, message);
}

void WebViewManager::SwitchLanguage(const engine::web::Message& message) {
  auto key = message.Args.find("key");
  if (key == message.Args.end()) return;  // nothing to switch to; the host still hears the message
  if (engine::Localization::currentLanguageCode().find(key->second) != std::string::npos) return;
  // The first code whose first two characters equal the whole key wins: "en" picks "en-US".
  // Without a match the language stays as it is.
  for (const std::string& code : engine::Localization::GetAllLanguageCodes(true))
    if (code.size() >= 2 && code.compare(0, 2, key->second) == 0) {
      engine::Localization::SetCurrentLanguageCode(code);
      return;
    }
}

}  // namespace KIVO
