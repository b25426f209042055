/*
 * Runs the editor page for one project inside the shared web view. OnOpen stores the project in
 * the model and opens the view; OnRefresh takes the same opening path, so a view destroyed in the
 * meantime is loaded again. Messages from the web page return through the handler to messages_,
 * whose close callback ends in OnClickBack, as the page's back button does. The page has to be set
 * before Initialize runs, because the back callback is stored on it there.
 */
#include "curriculum/hosts/ArduinoEditor.h"

#include "app/framework/UIManager.h"
#include "app/network/NetworkManager.h"
#include "app/user/UserManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "app/webview/WebViewManager.h"
#include "curriculum/hosts/EditorUrls.h"

namespace Curriculum {

using KIVO::WebViewManager;

void Page_ArduinoEditor::Initialize() {
  KIVO::GameObjectExtension::LinkComponent(transform(), "Loader/Btn_ic_circle_large", button_back);
  KIVO::GameObjectExtension::LinkComponent(transform(), "WebView", webViewContainer);
  KIVO::GameObjectExtension::LinkGameObject(transform(), "Loader", loader);
  KIVO::BindClick(button_back.Get(), this, &Page_ArduinoEditor::OnClickBack);
}

void Controller_ArduinoEditor::SetFrame(KIVO::Frame* frame) {
  page = engine::Ref<Page_ArduinoEditor>(dynamic_cast<Page_ArduinoEditor*>(frame));
}

void Controller_ArduinoEditor::SetModel(KIVO::Model* m) {
  model = engine::Ref<Model_ArduinoEditor>(dynamic_cast<Model_ArduinoEditor*>(m));
}

void Controller_ArduinoEditor::Initialize() {
  codeUploader = engine::Ref<KIVO::CodeUploader>(GetComponent<KIVO::CodeUploader>());
  messages_ = KIVO::EditorPageMessages(gameObject(), codeUploader.Get());
  // The callbacks outlive this call, so they hold a Ref and test it first: one that runs after the
  // controller is gone does nothing.
  engine::Ref<Controller_ArduinoEditor> self(this);
  messages_.onClose = [self] {
    if (self) self->OnClickBack();
  };
  if (Page_ArduinoEditor* view = page.Get()) view->OnClickBack = [self] {
    if (self) self->OnClickBack();
  };
}

void Controller_ArduinoEditor::OnOpen(const engine::Args& objects) {
  if (model) model->currentProject = ArgOf<CustomProject>(objects, 0);
  OpenWebView();
}

void Controller_ArduinoEditor::OnDestroy() {
  // Nothing to destroy once the manager itself is gone (the scene is ending).
  if (WebViewManager::HasInstance()) WebViewManager::Instance()->DestroyWebView();
}

void Controller_ArduinoEditor::OnClickBack() { KIVO::UIManager::Instance()->CloseFrame(true); }

bool Controller_ArduinoEditor::IsMyProject() const {
  // With no model or no project the answer is false, so a missing project does not count as the
  // user's own.
  return model && model->currentProject && model->currentProject->uid == KIVO::UserManager::Instance()->CurrentUser().uid;
}

void Controller_ArduinoEditor::SetProject(CustomProject project) {
  if (model) model->currentProject = std::move(project);
}

std::optional<CustomProject> Controller_ArduinoEditor::GetProject() const {
  return model ? model->currentProject : std::nullopt;
}

std::string Controller_ArduinoEditor::EditorUrl() const {
  KIVO::NetworkManager* network = KIVO::NetworkManager::Instance();
  // Missing settings give an empty base and a missing project an empty id; the URL is built all
  // the same. Project "proj 7" of user "learner1" gives a query starting
  // projectId=proj%207&userId=learner1.
  const std::string base = network->Urls ? network->Urls->blockEditorUrl() : "";
  const std::string id = model && model->currentProject ? model->currentProject->id : "";
  return EditorUrls::ArduinoEditorUrl(base, id, KIVO::UserManager::Instance()->CurrentUser().uid);
}

void Controller_ArduinoEditor::OpenWebView() {
  WebViewManager* manager = WebViewManager::Instance();
  engine::Ref<Controller_ArduinoEditor> self(this);
  auto handler = [self](engine::web::WebView* view, const engine::web::Message& message) {
    if (self) self->OnWebViewMessageReceived(view, message);
  };
  // The URL is built only when there is no view. An existing view keeps the page it has loaded and
  // merely gets this controller's message handler in place of the former one.
  if (manager->IsWebViewNull()) {
    Page_ArduinoEditor* view = page.Get();
    manager->OpenWebView(EditorUrl(), view ? view->webViewContainer.Get() : nullptr, handler);
    // The view's own close (the system back inside it) would leave the page without its editor.
    manager->AddOnShouldClose([](engine::web::WebView*) {
      // Destroying the view makes IsWebViewNull true again, so the next OnRefresh loads a fresh
      // editor. Returning false refuses the view's own close, as its removal has been dealt with
      // here.
      WebViewManager::Instance()->DestroyWebView();
      return false;
    });
  } else {
    manager->currentOnMessageReceived = handler;
  }
  manager->ShowWebView();
}

void Controller_ArduinoEditor::OnWebViewMessageReceived(engine::web::WebView*, const engine::web::Message& message) {
  messages_.Handle(message);
}

}  // namespace Curriculum
