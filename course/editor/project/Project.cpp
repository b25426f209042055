/*
 * Shows the project site in the app's shared web view and answers the messages the site sends.
 * Opening and refreshing both run OpenWebView, which sets the cookie and then opens or attaches
 * the view. Links, sign-in and the serial monitor are handled here, and other messages go to
 * messages_, whose close callback Initialize has bound. callCount ties the serial branch to its
 * failure callback and to OnClose, which both set it back to 0.
 */
#include "course/editor/project/Project.h"

#include "app/framework/UIManager.h"
#include "app/network/NetworkManager.h"
#include "app/util/GameObjectExtension.h"
#include "app/webview/WebViewManager.h"
#include "course/editor/EditorMessages.h"
#include "course/editor/SignInCookie.h"
#include "platform/device/i18n/Localization.h"
#include "platform/net/UrlEncoding.h"

namespace LearningCourse {
namespace {

using KIVO::WebViewManager;

}  // namespace

void Page_Project::Initialize() { KIVO::GameObjectExtension::LinkComponent(transform(), "WebView", webViewContainer); }

std::string Model_Project::GetRemoteURL() const {
  KIVO::NetworkManager* network = KIVO::NetworkManager::Instance();
  // Empty while no URL list has been set, so callers must cope with a blank site.
  return network->Urls ? network->Urls->projectUrl() : std::string();
}

void Controller_Project::SetFrame(KIVO::Frame* frame) {
  page_ = engine::Ref<Page_Project>(dynamic_cast<Page_Project*>(frame));
}

void Controller_Project::SetModel(KIVO::Model* model) {
  model_ = engine::Ref<Model_Project>(dynamic_cast<Model_Project*>(model));
}

void Controller_Project::Initialize() {
  codeUploader = engine::Ref<KIVO::CodeUploader>(GetComponent<KIVO::CodeUploader>());
  messages_ = KIVO::EditorPageMessages(gameObject(), codeUploader.Get());
  // The callback tests self before acting, because it may run after the controller has gone.
  engine::Ref<Controller_Project> self(this);
  messages_.onClose = [self] {
    if (self) KIVO::UIManager::Instance()->CloseFrame(false);
  };
}

void Controller_Project::OnOpen(const engine::Args&) { OpenWebView(); }

std::string Controller_Project::SiteUrl() const {
  Model_Project fallback;
  // A local model stands in when none is attached, which works because GetRemoteURL uses no state
  // of its own.
  return (model_ ? model_.Get() : &fallback)->GetRemoteURL();
}

std::string Controller_Project::PageUrl() const {
  return engine::net::JoinUrl(SiteUrl(), engine::Localization::currentLanguage() == "Korean" ? "ko" : "en");
}

void Controller_Project::OpenWebView() {
  // Comes before the view is opened, so that the first request already carries the cookie.
  SignInCookie::Apply(SiteUrl());
  Page_Project* page = page_.Get();
  EditorMessages::OpenOrAttachWebView(engine::Ref<Controller_Project>(this), PageUrl(), page ? page->GetWebViewRect() : nullptr);
}

void Controller_Project::OnWebViewMessageReceived(engine::web::WebView*, const engine::web::Message& message) {
  const std::string& path = message.Path;
  if (path == "go") {
    EditorMessages::OpenLink(message);
  } else if (path == "signin") {
    EditorMessages::SignIn(message);
  } else if (path == "serial") {
    if (callCount > 0) return;
    // Raised before the monitor is requested, so a repeated message is dropped at once.
    ++callCount;
    engine::Ref<Controller_Project> self(this);
    // A failed load opens the way again; the overlay's refresh then shows the site again.
    KIVO::EditorPageMessages::OpenSerialMonitor([self] {
      if (self) self->callCount = 0;
    });
  } else {
    messages_.Handle(message);
  }
}

void Controller_Project::OnDestroy() {
  // Nothing to destroy once the manager itself is gone (the scene is ending).
  if (WebViewManager::HasInstance()) WebViewManager::Instance()->DestroyWebView();
}

bool Controller_Project::OnShouldClose(engine::web::WebView*) {
  // The manager destroys the view here, so false keeps the view from closing itself as well.
  WebViewManager::Instance()->DestroyWebView();
  return false;
}

}  // namespace LearningCourse
