/*
 * Drives a maker project's circuit and coding pages, plus a detail view with an entry animation.
 * Pages own the widgets and expose click callbacks; the controllers fill those callbacks in
 * Initialize and pass the opening arguments on in OnOpen. On the coding page the project key goes
 * through the model into the editor's URL, and messages from the editor are checked before
 * EditorPageMessages handles them. The web view belongs to WebViewManager and is shared, so the
 * coding controller has to destroy it when it goes. A controller's frame and model must be set
 * before Initialize and OnOpen, which read them.
 */
#include "makerspace/making/pages/MakingContentPages.h"

#include <map>
#include <vector>

#include "app/cloud/AnalyticsManager.h"
#include "app/framework/UIManager.h"
#include "app/network/NetworkManager.h"
#include "app/network/UrlList.h"
#include "app/resources/ResourceManager.h"
#include "app/user/UserManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "app/webview/WebViewManager.h"
#include "platform/core/device/Screen.h"
#include "platform/core/log/Log.h"
#include "platform/device/i18n/Localization.h"
#include "platform/net/UrlEncoding.h"
#include "platform/tween/TweenTargets.h"

namespace KIVO {

// ---- circuit page ----

void Page_MakingContentCircuit::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("image_circuit", image_circuit);
  v.Field("button_close", button_close);
  v.Field("title_circuit", title_circuit);
  v.Field("loading", loading);
}

// Passes a pointer to the callback member, not a finished callback, because the controller assigns
// OnClickClose in its own Initialize.
void Page_MakingContentCircuit::Initialize() { BindClick(button_close.Get(), this, &Page_MakingContentCircuit::OnClickClose); }

// Switches the image's whole object, children included. A missing reference is ignored.
void Page_MakingContentCircuit::ActiveCircuitImage(bool state) {
  if (image_circuit) image_circuit->gameObject()->SetActive(state);
}

void Page_MakingContentCircuit::ActiveLoading(bool state) {
  if (loading) loading->SetActive(state);
}

// The frame must already be set here; without a circuit page the close callback stays empty.
void Controller_MakingContentCircuit::Initialize() {
  auto* page = dynamic_cast<Page_MakingContentCircuit*>(GetFrame());
  if (page) page->OnClickClose = [] { UIManager::Instance()->CloseFrame(false); };
}

void Controller_MakingContentCircuit::OnOpen(const engine::Args& args) {
  auto* page = dynamic_cast<Page_MakingContentCircuit*>(GetFrame());
  if (!page) return;
  if (page->image_circuit) {
    // With no usable sprite the image is set to null, so a picture from an earlier opening cannot
    // remain.
    page->image_circuit->sprite = ArgOf<std::shared_ptr<engine::Sprite>>(args, 0).value_or(nullptr);
    // Has to follow the assignment, since the native size is taken from the sprite.
    page->image_circuit->SetNativeSize();
  }
  makingContentsLocalText = UtilMethod::GetLocalizedText(ArgOf<std::string>(args, 1).value_or(std::string()));
  circuitText = UtilMethod::GetLocalizedText("button_LearnProjcet_circuit");
  if (page->title_circuit) page->title_circuit->text = makingContentsLocalText + " " + circuitText;
  // The event goes out only if a third argument was given. If that argument holds no int, the
  // event still goes out with projectId 0.
  if (args.Size() >= 3)
    AnalyticsManager::Instance()->SendEventLog(VIEWED_EVENT,
                                               AnalyticsManager::Parameter("projectId", ArgOf<int>(args, 2).value_or(0)));
}

// ---- coding page ----

void Page_MakingContentCoding::Initialize() {
  // The references are looked up by path in the template, so renaming or moving these children
  // breaks the links.
  GameObjectExtension::LinkComponent(transform(), "Loader/Btn_ic_circle_large", button_back);
  GameObjectExtension::LinkComponent(transform(), "WebView", webViewContainer);
  GameObjectExtension::LinkGameObject(transform(), "Loader", loader);
  // Must come after the links above, because button_back is empty until its path has been
  // resolved.
  BindClick(button_back.Get(), this, &Page_MakingContentCoding::OnClickBack);
}

// The back button sits under Loader, so hiding the loader hides that button too.
void Page_MakingContentCoding::SetLoader(bool state) {
  if (loader) loader->SetActive(state);
}

// A frame of another type, or null, leaves page_ empty; the methods that use it check for that.
void Controller_MakingContentCoding::SetFrame(Frame* frame) {
  page_ = engine::Ref<Page_MakingContentCoding>(dynamic_cast<Page_MakingContentCoding*>(frame));
}

void Controller_MakingContentCoding::SetModel(Model* model) {
  model_ = engine::Ref<Model_MakingContentCoding>(dynamic_cast<Model_MakingContentCoding*>(model));
}

void Controller_MakingContentCoding::Initialize() {
  codeUploader = engine::Ref<CodeUploader>(GetComponent<CodeUploader>());
  messages_ = EditorPageMessages(gameObject(), codeUploader.Get());
  // Set after the assignment above, which replaces the whole messages_ object and would drop an
  // earlier callback.
  messages_.onClose = [] { UIManager::Instance()->CloseFrame(true); };
  if (Page_MakingContentCoding* page = page_.Get())
    page->OnClickBack = [] { UIManager::Instance()->CloseFrame(true); };
}

void Controller_MakingContentCoding::OnOpen(const engine::Args& args) {
  // The key must reach the model before GetRemoteURL reads it back. A missing key is stored as an
  // empty string, which also clears the key of an earlier opening.
  if (Model_MakingContentCoding* model = model_.Get()) model->SetProjectId(ArgOf<std::string>(args, 0).value_or(std::string()));
  // Sent on each opening, with projectId 0 when no number was given, unlike the circuit page's
  // event.
  AnalyticsManager::Instance()->SendEventLog(VIEWED_EVENT,
                                             AnalyticsManager::Parameter("projectId", ArgOf<int>(args, 1).value_or(0)));
  remoteURL = GetRemoteURL();
  OpenWebView();
}

// HasInstance is asked first, so teardown does not call on a manager that is not there.
void Controller_MakingContentCoding::OnDestroy() {
  // The shared view goes with the page; closing alone does not hide it.
  if (WebViewManager::HasInstance()) WebViewManager::Instance()->DestroyWebView();
}

// Without a URL list the base is empty, and without a model the key is empty; the address is still
// put together.
std::string Controller_MakingContentCoding::GetRemoteURL() const {
  const std::shared_ptr<UrlList>& urls = NetworkManager::Instance()->Urls;
  const std::string base = urls ? urls->productBlockEditorUrl : std::string();
  const std::string key = model_ ? model_->currentProjectId : std::string();
  // Encoding keeps a value inside its own parameter: a key "a&b" becomes "a%26b", where a bare &
  // would start a new parameter.
  auto q = [](const std::string& value) { return engine::net::EscapeQueryComponent(value); };
  return engine::net::JoinUrl(base, "?projectId=") + q(key) + "&userId=" + q(UserManager::Instance()->CurrentUser().uid) +
         "&lang=" + q(engine::Localization::currentLanguageCode());
}

// Runs on opening and again on each refresh, so it has to cope with a view that already exists.
void Controller_MakingContentCoding::OpenWebView() {
  WebViewManager* manager = WebViewManager::Instance();
  // The handlers outlive this call and may fire after the controller is gone, so they capture a
  // Ref and test it instead of using this directly.
  engine::Ref<Controller_MakingContentCoding> self(this);
  auto handler = [self](engine::web::WebView* view, const engine::web::Message& message) {
    if (self) self->OnWebViewMessageReceived(view, message);
  };
  // Only a new view is given the address and the close handler. An existing view just has its
  // message handler pointed at this controller, and remoteURL is not passed to it.
  if (manager->IsWebViewNull()) {
    manager->OpenWebView(remoteURL, page_ ? page_->GetWebViewRect() : nullptr, handler);
    // If the controller is gone, true lets the view close on its own.
    manager->AddOnShouldClose([self](engine::web::WebView* view) { return self ? self->OnShouldClose(view) : true; });
  } else {
    manager->currentOnMessageReceived = handler;
  }
  manager->ShowWebView();
}

// Answers false because the view has already been destroyed here, leaving nothing for the caller
// to close. The page itself stays open.
bool Controller_MakingContentCoding::OnShouldClose(engine::web::WebView*) {
  WebViewManager::Instance()->DestroyWebView();
  return false;
}

void Controller_MakingContentCoding::OnWebViewMessageReceived(engine::web::WebView*, const engine::web::Message& message) {
  // An upload without one of its arguments would send an empty name to the compile service.
  static const std::map<std::string, std::vector<std::string>> uploadArgs = {
      {"arduino", {"mainFile", "arduinoBoardType"}}, {"esp8266", {"mainFile"}}, {"esp32", {"mainFile", "partitionFile"}}};
  // Paths outside the table, such as those that are not uploads, go straight to the handler. An
  // "esp32" message with mainFile but no partitionFile is logged and dropped. Only the presence of
  // an argument is checked, not its text.
  if (auto row = uploadArgs.find(message.Path); row != uploadArgs.end())
    for (const std::string& name : row->second)
      if (!message.Args.count(name)) {
        engine::Log::Error("The \"" + message.Path + "\" message has no \"" + name + "\"; nothing is uploaded.");
        return;
      }
  messages_.Handle(message);
}

// ---- project detail view ----

void Page_MakingContentDetail::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("button_back", button_back);
  v.Field("button_option", button_option);
  v.Field("button_appearance", button_appearance);
  v.Field("button_purchase", button_purchase);
  v.Field("button_videos", button_videos);
  v.Field("button_circuit", button_circuit);
  v.Field("button_blockCoding", button_blockCoding);
  v.Field("contentTitle", contentTitle);
  v.Field("contentButtons", contentButtons);
  v.Field("appearanceButtonEnabled", appearanceButtonEnabled);
  v.Field("appearanceButtonDisabled", appearanceButtonDisabled);
  v.Field("purchaseButtonEnabled", purchaseButtonEnabled);
  v.Field("purchaseButtonDisabled", purchaseButtonDisabled);
  v.Field("videosButtonEnabled", videosButtonEnabled);
  v.Field("videosButtonDisabled", videosButtonDisabled);
  v.Field("circuitButtonEnabled", circuitButtonEnabled);
  v.Field("circuitButtonDisabled", circuitButtonDisabled);
  v.Field("blockCodingButtonEnabled", blockCodingButtonEnabled);
  v.Field("blockCodingButtonDisabled", blockCodingButtonDisabled);
  v.Field("text_title", text_title);
}

void Page_MakingContentDetail::Initialize() {
  BindClick(button_back.Get(), this, &Page_MakingContentDetail::OnClickBack);
  BindClick(button_option.Get(), this, &Page_MakingContentDetail::OnClickOption);
  BindClick(button_appearance.Get(), this, &Page_MakingContentDetail::OnClickAppearance);
  BindClick(button_purchase.Get(), this, &Page_MakingContentDetail::OnClickPurchase);
  BindClick(button_videos.Get(), this, &Page_MakingContentDetail::OnClickVideos);
  BindClick(button_circuit.Get(), this, &Page_MakingContentDetail::OnClickCircuit);
  BindClick(button_blockCoding.Get(), this, &Page_MakingContentDetail::OnClickBlockCoding);
  engine::Sequence entry = engine::Sequence::Create();
  if (contentTitle) entry.Append(engine::tween::MoveX(contentTitle.Get(), 0, ANIMATION_DURATION));
  // Inserted at 0.2 seconds and not appended, so it overlaps the title's 0.5 second move and the
  // whole entry ends at 0.7. The target is the screen width less 108: on a 1920 wide screen, 1812.
  if (contentButtons)
    entry.Insert(BUTTONS_DELAY, engine::tween::MoveX(contentButtons.Get(),
                                                     static_cast<float>(engine::Screen::width() + CONTENT_BUTTONS_X_POSITION),
                                                     ANIMATION_DURATION));
  // These three start disabled until a caller enables them; the appearance and purchase buttons
  // keep the state their template gives them.
  ActivateVideosButton(false);
  ActivateCircuitButton(false);
  ActivateBlockCodingButton(false);
}

void Page_MakingContentDetail::SetTitleText(const std::string& text) {
  if (text_title) text_title->text = text;
}

namespace {

// Keeps a button's three parts in step: whether it can be pressed, its enabled look and its
// disabled look, the last always the opposite of the other two. Each part may be missing.
void Activate(DesignSystem::CustomButton* button, engine::GameObject* enabled, engine::GameObject* disabled, bool state) {
  if (button) button->SetInteractable(state);
  if (enabled) enabled->SetActive(state);
  if (disabled) disabled->SetActive(!state);
}

}  // namespace

void Page_MakingContentDetail::ActivateAppearanceButton(bool state) {
  Activate(button_appearance.Get(), appearanceButtonEnabled.Get(), appearanceButtonDisabled.Get(), state);
}
void Page_MakingContentDetail::ActivatePurchaseButton(bool state) {
  Activate(button_purchase.Get(), purchaseButtonEnabled.Get(), purchaseButtonDisabled.Get(), state);
}
void Page_MakingContentDetail::ActivateVideosButton(bool state) {
  Activate(button_videos.Get(), videosButtonEnabled.Get(), videosButtonDisabled.Get(), state);
}
void Page_MakingContentDetail::ActivateCircuitButton(bool state) {
  Activate(button_circuit.Get(), circuitButtonEnabled.Get(), circuitButtonDisabled.Get(), state);
}
void Page_MakingContentDetail::ActivateBlockCodingButton(bool state) {
  Activate(button_blockCoding.Get(), blockCodingButtonEnabled.Get(), blockCodingButtonDisabled.Get(), state);
}

// Decides which of the two buttons is visible and leaves alone whether either can be pressed,
// which the Activate methods set.
void Page_MakingContentDetail::ChangePurchaseButton(bool state) {
  if (button_purchase) button_purchase->gameObject()->SetActive(state);
  if (button_appearance) button_appearance->gameObject()->SetActive(!state);
}

// The path is taken by value and moved on, so the caller's string need not outlive the call.
engine::Task<std::shared_ptr<engine::Sprite>> Model_MakingContentsStart::GetSprite(std::string path) {
  return ResourceManager::Instance()->LoadAssetAsync<engine::Sprite>(std::move(path), true);
}

}  // namespace KIVO
