/*
 * Holds one log of loads and scripts, one list of script answers and one list of views, shared by
 * the static methods here. A WebView registers in Awake, unregisters in OnDestroy, and writes to
 * the log when it loads or evaluates. Page input goes the other way: Target picks the view, and
 * with no live view the call does nothing or returns false.
 */
#include "platform/web/WebViewDriver.h"

#include <algorithm>

#include "platform/core/loop/ResetOnLoop.h"
#include "platform/net/UrlEncoding.h"

namespace engine::web {
namespace {

struct DriverState {
  std::vector<WebLoad> loads;
  std::vector<WebScript> scripts;
  std::vector<std::pair<std::string, std::string>> scriptResults;
  std::vector<Ref<WebView>> views;  // live views, oldest first
};

DriverState& State() {
  static ResetOnLoop<DriverState> state;
  return *state;
}

WebView* Target(WebView* view) { return view ? view : WebViewDriver::current(); }

}  // namespace

// Returned by value, so a list a caller holds does not grow with later loads.
std::vector<WebLoad> WebViewDriver::loads() { return State().loads; }
std::vector<WebScript> WebViewDriver::scripts() { return State().scripts; }

WebView* WebViewDriver::current() {
  auto& views = State().views;
  // Dead entries go before back() is read, so when the newest view is destroyed the next older one
  // becomes current.
  std::erase_if(views, [](const Ref<WebView>& v) { return !v; });
  return views.empty() ? nullptr : views.back().Get();
}

bool WebViewDriver::visible() {
  WebView* view = current();
  return view && view->visible();
}

std::string WebViewDriver::cookiesFor(const std::string& url) {
  const auto& loads = State().loads;
  // The URL must match as exact text. An unknown URL and a load without cookies both give "".
  for (auto it = loads.rbegin(); it != loads.rend(); ++it)
    if (it->url == url) return it->cookies;
  return {};
}

void WebViewDriver::SendMessageUrl(const std::string& url, WebView* view) {
  if (WebView* target = Target(view)) target->ReceiveNavigation(url);
}

void WebViewDriver::SendMessage(const std::string& path, const std::map<std::string, std::string>& args, WebView* view) {
  WebView* target = Target(view);
  if (!target) return;
  // The path is not escaped, so it must already be in URL form. Keys and values are, which keeps
  // an '&' or '=' inside them from being read as a separator.
  std::string url = target->messageScheme + "://" + path;
  char separator = '?';
  for (const auto& [key, value] : args) {
    url += separator + net::EscapeQueryComponent(key) + "=" + net::EscapeQueryComponent(value);
    separator = '&';
  }
  target->ReceiveNavigation(url);
}

void WebViewDriver::SendRawMessage(const std::string& text, WebView* view) {
  if (WebView* target = Target(view)) target->ReceiveRawMessage(text);
}

bool WebViewDriver::SetPageCookie(const std::string& url, const std::string& headerText, WebView* view) {
  WebView* target = Target(view);
  return target && target->pageCookies.SetCookie(url, headerText);
}

void WebViewDriver::SetScriptResult(const std::string& fragment, const std::string& payload) {
  State().scriptResults.emplace_back(fragment, payload);
}

bool WebViewDriver::RequestClose(WebView* view) {
  WebView* target = Target(view);
  return target && target->AskShouldClose();
}

void WebViewDriver::RecordLoad(WebView* view, const std::string& url, const std::string& cookies) {
  State().loads.push_back({view, url, cookies});
}

std::string WebViewDriver::RecordScript(WebView* view, const std::string& script) {
  State().scripts.push_back({view, script});
  const auto& rules = State().scriptResults;
  // An empty fragment is found in every script, so such a rule answers whatever no newer rule
  // matches.
  for (auto it = rules.rbegin(); it != rules.rend(); ++it)
    if (script.find(it->first) != std::string::npos) return it->second;
  return {};
}

void WebViewDriver::Register(WebView* view) { State().views.emplace_back(view); }

void WebViewDriver::Unregister(WebView* view) {
  std::erase_if(State().views, [view](const Ref<WebView>& v) { return !v || v.Get() == view; });
}

}  // namespace engine::web
