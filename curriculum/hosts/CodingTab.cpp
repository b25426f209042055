/*
 * Shows an example project's block program in a tab backed by the shared web view. OnOpen stores
 * the example in the model, activates the tab and loads the editor only if no view exists yet. The
 * load message then clears the loader and reveals the view, while OnClose hides the tab and the
 * view but keeps the view loaded. The model has to receive the example before EditorUrl is called,
 * as the URL is built from it.
 */
#include "curriculum/hosts/CodingTab.h"

#include "app/common/Constants.h"
#include "app/user/UserManager.h"
#include "app/util/GameObjectExtension.h"
#include "app/webview/WebViewManager.h"
#include "curriculum/hosts/EditorUrls.h"
#include "platform/core/log/Log.h"

namespace Curriculum {

using KIVO::WebViewManager;

void SubPage_Coding::Initialize() {
  KIVO::GameObjectExtension::LinkComponent(transform(), "WebView", webViewContainer);
  KIVO::GameObjectExtension::LinkGameObject(transform(), "Background_Overlay", loaderObject);
}

void Controller_Coding::SetFrame(KIVO::Frame* frame) {
  subPage = engine::Ref<SubPage_Coding>(dynamic_cast<SubPage_Coding*>(frame));
}

void Controller_Coding::SetModel(KIVO::Model* m) { model = engine::Ref<Model_Coding>(dynamic_cast<Model_Coding*>(m)); }

void Controller_Coding::Initialize() {
  codeUploader = engine::Ref<KIVO::CodeUploader>(GetComponent<KIVO::CodeUploader>());
  messages_ = KIVO::EditorPageMessages(gameObject(), codeUploader.Get());
  engine::Ref<Controller_Coding> self(this);
  messages_.onLoad = [self] {
    if (!self) return;
    SubPage_Coding* page = self->subPage.Get();
    if (page && page->loaderObject) page->loaderObject->SetActive(false);
    // The tab may have been closed while the editor was loading. The loader is still cleared, but
    // the view is shown only if the tab is active in the hierarchy.
    if (page && page->gameObject()->activeInHierarchy()) WebViewManager::Instance()->ShowWebView();
  };
}

std::string Controller_Coding::EditorUrl() const {
  const ExampleProject* project =
      model && model->ExampleProjectContent ? &model->ExampleProjectContent->exampleProject : nullptr;
  // The owner is the example's author and the current user is the signed-in one, so the two ids
  // can differ. Without an example, the id and owner are empty.
  return EditorUrls::CodingTabUrl(KIVO::Path::BlockEditorUrl(), project ? project->id : "", project ? project->uid : "",
                                  KIVO::UserManager::Instance()->CurrentUser().uid);
}

void Controller_Coding::OnOpen(const engine::Args& objects) {
  if (model) model->ExampleProjectContent = ArgOf<struct ExampleProjectContent>(objects, 0);
  SubPage_Coding* page = subPage.Get();
  if (page) page->gameObject()->SetActive(true);
  WebViewManager* manager = WebViewManager::Instance();
  // An existing view is shown as it stands: its URL is not compared with this example's, and its
  // message handler is left alone.
  if (!manager->IsWebViewNull()) {
    manager->ShowWebView();
    return;
  }
  engine::Ref<Controller_Coding> self(this);
  manager->OpenWebView(EditorUrl(), page ? page->webViewContainer.Get() : nullptr,
                       [self](engine::web::WebView* view, const engine::web::Message& message) {
                         if (self) self->OnWebViewMessageReceived(view, message);
                       });
  // Only a new load turns the loader on, because the load message that turns it off would not come
  // again for a view that is merely shown.
  if (page && page->loaderObject) page->loaderObject->SetActive(true);
}

void Controller_Coding::OnRefresh() { WebViewManager::Instance()->ShowWebView(); }

void Controller_Coding::OnClose() {
  if (SubPage_Coding* page = subPage.Get()) page->gameObject()->SetActive(false);
  WebViewManager* manager = WebViewManager::Instance();
  // The view may already have been destroyed by the time the tab closes, so it is hidden only if
  // it exists.
  if (!manager->IsWebViewNull()) manager->HideWebView();
}

void Controller_Coding::OnWebViewMessageReceived(engine::web::WebView*, const engine::web::Message& message) {
  messages_.Handle(message);
}

}  // namespace Curriculum
