// The Microsoft road both the title page and the social-account alert take in a web view of their
// own: the authorisation page of the configured authority, with the project site's callback, loaded
// in the screen's view; the callback page answers with one raw message whose query-like tail holds
// "email" and "token". One attempt is pending per view: a new one replaces the old one's handler,
// the first message ends it, and a message while none is pending changes nothing. Neither the
// message nor a token is ever logged.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/core/events/Event.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/web/WebView.h"

namespace KIVO::Accounts {

struct MicrosoftReply {
  enum class Kind { TOKEN, NEW_ACCOUNT, FAILED };
  Kind kind = Kind::FAILED;
  std::string email;
  std::string token;
};

// "<authority>/common/oauth2/v2.0/authorize?client_id=…&scope=…/.default&response_type=code&
// response_mode=fragment&redirect_uri=<site>/callback/microsoft&state=<state>", values as configured.
std::string MicrosoftAuthorizationUrl(const std::string& clientId);
// The "&"-separated key=value pairs after the first "?" (the whole text without one), values
// percent-decoded; a key seen twice keeps its first value.
std::map<std::string, std::string> CallbackPairs(const std::string& text);
// "token" missing or empty: FAILED; "null": NEW_ACCOUNT with "email"; else TOKEN.
MicrosoftReply ReadCallbackMessage(const std::string& text);

// The pending attempt of one view, kept on the view's object.
class MicrosoftSignInAttempt : public engine::Behaviour {
 public:
  using OnReply = std::function<void(const MicrosoftReply&)>;

  // Activates the view, appends the marker word to its user agent (once, no space), makes onReply
  // the one pending handler, loads the authorisation page of clientId and shows the view.
  static void Start(engine::web::WebView* view, const std::string& clientId, OnReply onReply);
  // Whether an attempt waits for its message on view.
  static bool IsPending(const engine::web::WebView* view);
  // Hides the view and deactivates its object.
  static void Dismiss(engine::web::WebView* view);

  void OnDestroy() override;

 private:
  void Receive(const std::string& text);

  OnReply pending_;
  engine::Ref<engine::web::WebView> view_;
  engine::ListenerId listener_ = 0;
  bool subscribed_ = false;
};

}  // namespace KIVO::Accounts
