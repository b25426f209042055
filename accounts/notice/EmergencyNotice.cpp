/*
 * Runs a popup that shows one time text from the realtime database and offers ways on: quitting, a
 * web page, or a block editor in a web view. The model starts its read at initialization and
 * raises IsDataLoaded once its map is filled; the controller's opening task polls that flag and
 * then hands the "time" entry to the popup. Clicks reach the controller through the popup's
 * std::function members. Its Initialize has to run before a page message arrives, since it builds
 * messages_.
 */
#include "accounts/notice/EmergencyNotice.h"

#include "accounts/notice/Notice.h"
#include "app/cloud/FirebaseManager.h"
#include "app/network/AppConfig.h"
#include "app/network/NetworkManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "app/webview/WebViewManager.h"
#include "device/upload/CodeUploader.h"
#include "platform/core/device/Application.h"
#include "platform/core/log/Log.h"
#include "platform/core/tasks/Waits.h"
#include "platform/device/i18n/Localization.h"
#include "platform/net/UrlEncoding.h"

namespace KIVO {

void Popup_EmergencyNotice::Initialize() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "Content/Buttons/Button_Exit", button_exit);
  GameObjectExtension::LinkComponent(root, "Content/Buttons/Button_BlockCodingEditor", button_blockCodingEditor);
  GameObjectExtension::LinkComponent(root, "Content/Button_Cafe", button_cafe);
  GameObjectExtension::LinkComponent(root, "TemporaryBlockCodingEditor/TopNavBar/Button_Exit", button_editorExit);
  GameObjectExtension::LinkComponent(root, "Content/Time/Text_Time", text_time);
  GameObjectExtension::LinkComponent(root, "Content/Text_Title", text_title);
  GameObjectExtension::LinkComponent(root, "Content/Text_SubTitle", text_subTitle);
  GameObjectExtension::LinkComponent(root, "Content/Text_Explain", text_explain);
  GameObjectExtension::LinkComponent(root, "TemporaryBlockCodingEditor/WebViewContainer", webViewContainer);
  GameObjectExtension::LinkGameObject(root, "TemporaryBlockCodingEditor", temporaryBlockCodingEditor);
  BindClick(button_exit.Get(), this, &Popup_EmergencyNotice::OnClickExit);
  // Both exit buttons share one handler, so leaving the editor area quits the app too instead of
  // going back to the notice.
  BindClick(button_editorExit.Get(), this, &Popup_EmergencyNotice::OnClickExit);
  BindClick(button_cafe.Get(), this, &Popup_EmergencyNotice::OnClickCafe);
  BindClick(button_blockCodingEditor.Get(), this, &Popup_EmergencyNotice::OnClickBlockCodingEditor);
}

void Popup_EmergencyNotice::SetTime(const std::string& time) {
  if (text_time) text_time->text = time;
}

void Popup_EmergencyNotice::ShowEditorArea() {
  if (temporaryBlockCodingEditor) temporaryBlockCodingEditor->SetActive(true);
}

void Model_EmergencyNotice::Initialize() { LoadAppState().Forget(); }

engine::Task<> Model_EmergencyNotice::LoadAppState() {
  engine::Ref<Model_EmergencyNotice> self(this);
  // No time limit is passed: until the database root exists the task stays here and IsDataLoaded
  // stays false.
  engine::Task<> waiting = engine::WaitUntil([] {
    return FirebaseManager::Instance().RootReference.has_value();
  });
  co_await waiting;
  // The model may have gone during the wait, so self is tested after each co_await before a member
  // is touched.
  if (!self) co_return;
  engine::cloud::DataSnapshot snapshot;
  try {
    engine::Task<engine::cloud::DataSnapshot> reading =
        FirebaseManager::Instance().RootReference->Child("app-state").Child("notice-" + Model_Notice::Suffix()).GetValueAsync();
    snapshot = co_await reading;
  } catch (const std::exception& error) {
    // A failed read leaves IsDataLoaded false, so SetNoticeContents does not touch the time text.
    engine::Log::Error(std::string("Model_EmergencyNotice: the app state read failed: ") + error.what());
    co_return;
  }
  if (!self) co_return;
  for (const engine::cloud::DataSnapshot& child : snapshot.Children) self->EmergencyNoticeData[child.Key] = child.Value;
  // Set last, because SetNoticeContents reads the map once this is true. A node without children
  // also gets here, with an empty map.
  self->IsDataLoaded = true;
}

void Controller_EmergencyNotice::Initialize() {
  Popup_EmergencyNotice* popup = popup_EmergencyNotice.Get();
  codeUploader = engine::Ref<CodeUploader>(GetComponent<CodeUploader>());
  messages_ = EditorPageMessages(gameObject(), codeUploader.Get());
  // Set after messages_ is replaced, as the assignment above would drop a callback set earlier.
  messages_.onLoad = [] { WebViewManager::Instance()->ShowWebView(); };
  if (!popup) return;
  engine::Ref<Controller_EmergencyNotice> self(this);
  popup->OnClickExit = [] { engine::Application::Quit(); };
  popup->OnClickCafe = [self] {
    if (self) engine::Application::OpenURL(self->cafeLink);
  };
  popup->OnClickBlockCodingEditor = [self] {
    if (self) self->OnClickBlockCodingEditor();
  };
}

void Controller_EmergencyNotice::OnOpen(const engine::Args&) { SetNoticeContents().Forget(); }

engine::Task<> Controller_EmergencyNotice::SetNoticeContents() {
  engine::Ref<Controller_EmergencyNotice> self(this);
  engine::Task<> waiting = engine::WaitUntil([self] {
    // Also true when the controller or the model is gone, so the wait can end without data; the
    // check after it tells the cases apart.
    return !self || !self->model_EmergencyNotice || self->model_EmergencyNotice->IsDataLoaded;
  });
  co_await waiting;
  if (!self || !self->model_EmergencyNotice || !self->popup_EmergencyNotice) co_return;
  const std::map<std::string, std::string>& data = self->model_EmergencyNotice->EmergencyNoticeData;
  auto time = data.find("time");
  if (time != data.end()) self->popup_EmergencyNotice->SetTime(time->second);
}

void Controller_EmergencyNotice::OnRefresh() { WebViewManager::Instance()->ShowWebView(); }

std::string Controller_EmergencyNotice::GetRemoteURL() {
  const NetworkManager* network = NetworkManager::Instance();
  const std::string base = network->Urls ? network->Urls->blockEditorUrl() : "";
  std::shared_ptr<const AppConfig> config = AppConfig::Current();
  const std::string lang = engine::Localization::currentLanguage() == "Korean" ? "ko" : "en";
  // Escaping keeps an id inside its own parameter: "a&b" goes in as "a%26b", where a bare "&"
  // would start a new parameter.
  return engine::net::JoinUrl(base, "?lang=") + lang + "&id=" + engine::net::EscapeQueryComponent(config->emergencyEditorProjectId) +
         "&ownerId=" + engine::net::EscapeQueryComponent(config->emergencyEditorOwnerId) + "&isShared=False";
}

void Controller_EmergencyNotice::OnClickBlockCodingEditor() {
  Popup_EmergencyNotice* popup = popup_EmergencyNotice.Get();
  if (!popup) return;
  // Comes before OpenWebView because webViewContainer lies inside this area, which has to be
  // active when the container is handed over.
  popup->ShowEditorArea();
  WebViewManager* manager = WebViewManager::Instance();
  // An existing view is shown as it is, without loading the URL or passing the callback again.
  if (!manager->IsWebViewNull()) {
    manager->ShowWebView();
    return;
  }
  engine::Ref<Controller_EmergencyNotice> self(this);
  // A new view is not shown here; that happens when the page's "onload" message reaches messages_
  // and runs onLoad.
  manager->OpenWebView(GetRemoteURL(), popup->webViewContainer.Get(),
                       [self](engine::web::WebView*, const engine::web::Message& message) {
                         if (self) self->OnMessageReceived(message);
                       });
}

void Controller_EmergencyNotice::OnMessageReceived(const engine::web::Message& message) {
  if (message.Path == "language") return;  // the manager switched the language already
  messages_.Handle(message);
}

}  // namespace KIVO
