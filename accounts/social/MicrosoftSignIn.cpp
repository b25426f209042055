/*
 * Runs a Microsoft sign-in inside a web view and turns the callback page's message into a
 * MicrosoftReply. Start puts one attempt component on the view's object, stores the caller's
 * handler and loads the authorisation URL. The view's raw message then goes through Receive,
 * ReadCallbackMessage and CallbackPairs before the handler gets the reply. pending_ is the shared
 * state: set means an attempt waits, empty means messages are ignored.
 */
#include "accounts/social/MicrosoftSignIn.h"

#include "app/network/AppConfig.h"
#include "app/webview/WebViewManager.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/net/UrlEncoding.h"

namespace KIVO::Accounts {

std::string MicrosoftAuthorizationUrl(const std::string& clientId) {
  std::shared_ptr<const AppConfig> config = AppConfig::Current();
  return config->microsoftAuthorityUrl + "/common/oauth2/v2.0/authorize" + "?client_id=" + clientId +
         "&scope=" + clientId + "/.default" + "&response_type=code&response_mode=" + "fragment" +
         "&redirect_uri=" + config->projectSiteUrl + "/callback/microsoft" + "&state=" + config->oauthState;
}

std::map<std::string, std::string> CallbackPairs(const std::string& text) {
  std::map<std::string, std::string> pairs;
  size_t question = text.find('?');
  std::string tail = question == std::string::npos ? text : text.substr(question + 1);
  size_t at = 0;
  // The bound includes tail.size() so that a trailing "&" or an empty tail yields one empty piece,
  // which is skipped, and then the loop breaks.
  while (at <= tail.size()) {
    size_t end = tail.find('&', at);
    std::string pair = tail.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // Splitting at the first "=" keeps later ones in the value: "token=ab==" gives "ab==".
    size_t eq = pair.find('=');
    if (eq != std::string::npos) pairs.emplace(pair.substr(0, eq), engine::net::UnEscapeURL(pair.substr(eq + 1)));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return pairs;
}

MicrosoftReply ReadCallbackMessage(const std::string& text) {
  std::map<std::string, std::string> pairs = CallbackPairs(text);
  MicrosoftReply reply;
  auto token = pairs.find("token");
  if (token == pairs.end() || token->second.empty()) return reply;
  auto email = pairs.find("email");
  reply.email = email == pairs.end() ? "" : email->second;
  if (token->second == "null") {
    reply.kind = MicrosoftReply::Kind::NEW_ACCOUNT;
    return reply;
  }
  // Registered before the reply carries the token to a handler.
  engine::Log::RegisterSecret(token->second);
  reply.kind = MicrosoftReply::Kind::TOKEN;
  reply.token = token->second;
  return reply;
}

void MicrosoftSignInAttempt::Start(engine::web::WebView* view, const std::string& clientId, OnReply onReply) {
  if (!view) return;
  engine::GameObject* object = view->gameObject();
  object->SetActive(true);
  MicrosoftSignInAttempt* attempt = object->GetComponent<MicrosoftSignInAttempt>();
  if (!attempt) attempt = object->AddComponent<MicrosoftSignInAttempt>();
  attempt->view_ = engine::Ref<engine::web::WebView>(view);
  // A second Start on the same view reuses the listener and close handler, so they do not pile up.
  if (!attempt->subscribed_) {
    engine::Ref<MicrosoftSignInAttempt> self(attempt);
    attempt->listener_ = view->onRawMessage.AddListener([self](engine::web::WebView*, std::string text) {
      if (self) self->Receive(text);
    });
    // Leaving the page (the back key inside it) ends the attempt without a message.
    view->AddOnShouldClose([self](engine::web::WebView* closing) {
      if (self) self->pending_ = nullptr;
      Dismiss(closing);
      return true;
    });
    attempt->subscribed_ = true;
  }
  // Set before the load, so that a message finds its handler; an older handler is dropped without
  // being called.
  attempt->pending_ = std::move(onReply);
  // The project site's pages know the in-app view by the marker, written without a space.
  const std::string marker = WebViewManager::Instance()->userAgentMarker;
  const std::string& agent = view->GetUserAgent();
  // The size test comes first because the unsigned subtraction would wrap for an agent shorter
  // than the marker.
  if (agent.size() < marker.size() || agent.compare(agent.size() - marker.size(), marker.size(), marker) != 0)
    view->SetUserAgent(agent + marker);
  view->LoadURL(MicrosoftAuthorizationUrl(clientId));
  view->Show();
}

bool MicrosoftSignInAttempt::IsPending(const engine::web::WebView* view) {
  if (!view) return false;
  const MicrosoftSignInAttempt* attempt = view->gameObject()->GetComponent<MicrosoftSignInAttempt>();
  return attempt && attempt->pending_ != nullptr;
}

void MicrosoftSignInAttempt::Dismiss(engine::web::WebView* view) {
  if (!view) return;
  view->Hide();
  view->gameObject()->SetActive(false);
}

void MicrosoftSignInAttempt::Receive(const std::string& text) {
  if (!pending_) return;  // no attempt waits: a stray or second message changes nothing
  // The handler is moved out and pending_ cleared before the call, so a handler that starts a new
  // attempt does not have it wiped afterwards.
  OnReply onReply = std::move(pending_);
  pending_ = nullptr;
  MicrosoftReply reply = ReadCallbackMessage(text);
  onReply(reply);
}

void MicrosoftSignInAttempt::OnDestroy() {
  if (engine::web::WebView* view = view_.Get()) view->onRawMessage.RemoveListener(listener_);
}

}  // namespace KIVO::Accounts
