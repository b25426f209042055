// A maker project's circuit page PAGE_MAKING_CONTENT_CIRCUIT (29), [sprite, name key, project number?],
// and coding page PAGE_MAKING_CONTENT_CODING (30), [block project key, project number], which hosts the
// block editor in the app's shared web view (upload, serial monitor, close); and three project views no
// screen opens: the project detail view and two models.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "device/upload/CodeUploader.h"
#include "device/upload/EditorPageMessages.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Text.h"
#include "platform/web/WebView.h"

namespace KIVO {

// ---- circuit page ----

class Page_MakingContentCircuit : public Frame {
 public:
  std::function<void()> OnClickClose;
  engine::Ref<engine::Image> image_circuit;
  engine::Ref<DesignSystem::CustomButton> button_close;
  engine::Ref<Typography> title_circuit;
  engine::Ref<engine::GameObject> loading;

  void Fields(engine::FieldVisitor& v) override;
  void Initialize() override;
  void ActiveCircuitImage(bool state);
  void ActiveLoading(bool state);
};

class Controller_MakingContentCircuit : public Controller {
 public:
  static constexpr const char* VIEWED_EVENT = "viewed_exploringCircuit";
  std::string makingContentsLocalText;
  std::string circuitText;
  engine::Ref<engine::GameObject> lobbyObject;  // not used

  void Initialize() override;
  void OnOpen(const engine::Args& args) override;
  void OnClose() override {}
};

// ---- coding page ----

class Page_MakingContentCoding : public Frame {
 public:
  std::function<void()> OnClickBack;
  engine::Ref<DesignSystem::CustomButton> button_back;  // "Loader/Btn_ic_circle_large"
  engine::Ref<engine::GameObject> loader;                // "Loader"
  engine::Ref<engine::RectTransform> webViewContainer;   // "WebView"

  void Initialize() override;
  engine::RectTransform* GetWebViewRect() const { return webViewContainer.Get(); }
  void SetLoader(bool state);
};

class Model_MakingContentCoding : public Model {
 public:
  std::string currentProjectId;
  void Initialize() override {}
  void SetProjectId(const std::string& id) { currentProjectId = id; }
};

class Controller_MakingContentCoding : public Controller {
 public:
  static constexpr const char* VIEWED_EVENT = "viewed_exploringCodeEditor";

  engine::Ref<CodeUploader> codeUploader;  // on the template's root
  std::string remoteURL;

  Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(Frame* frame) override;
  Model* GetModel() const override { return model_.Get(); }
  void SetModel(Model* model) override;

  void Initialize() override;
  void OnOpen(const engine::Args& args) override;
  void OnClose() override {}
  void OnRefresh() override { OpenWebView(); }
  void OnDestroy() override;

  // The product block editor's base, "/?projectId=", the key, "&userId=", the uid, "&lang=", the
  // language code; each value percent-encoded.
  std::string GetRemoteURL() const;
  void OpenWebView();
  void OnWebViewMessageReceived(engine::web::WebView* view, const engine::web::Message& message);
  // The view asks to close: it is destroyed, and the answer is no.
  bool OnShouldClose(engine::web::WebView* view);

 private:
  engine::Ref<Page_MakingContentCoding> page_;
  engine::Ref<Model_MakingContentCoding> model_;
  EditorPageMessages messages_;
};

// ---- project views without a screen ----

class Page_MakingContentDetail : public Frame {
 public:
  static constexpr int CONTENT_BUTTONS_X_POSITION = -108;
  static constexpr float ANIMATION_DURATION = 0.5f;
  static constexpr float BUTTONS_DELAY = 0.2f;

  engine::Ref<DesignSystem::CustomButton> button_back, button_option, button_appearance, button_purchase, button_videos,
      button_circuit, button_blockCoding;
  std::function<void()> OnClickBack, OnClickOption, OnClickAppearance, OnClickPurchase, OnClickVideos, OnClickCircuit,
      OnClickBlockCoding;
  engine::Ref<engine::Transform> contentTitle, contentButtons;
  engine::Ref<engine::GameObject> appearanceButtonEnabled, appearanceButtonDisabled, purchaseButtonEnabled,
      purchaseButtonDisabled, videosButtonEnabled, videosButtonDisabled, circuitButtonEnabled, circuitButtonDisabled,
      blockCodingButtonEnabled, blockCodingButtonDisabled;
  engine::Ref<engine::Text> text_title;

  void Fields(engine::FieldVisitor& v) override;
  // Binds the buttons, plays the entry animation and disables videos, circuit and block coding.
  void Initialize() override;
  void SetTitleText(const std::string& text);
  void ActivateAppearanceButton(bool state);
  void ActivatePurchaseButton(bool state);
  void ActivateVideosButton(bool state);
  void ActivateCircuitButton(bool state);
  void ActivateBlockCodingButton(bool state);
  // The purchase button in place of the appearance button (true), or the reverse.
  void ChangePurchaseButton(bool state);
};

class Model_MakingContentsStart : public Model {
 public:
  void Initialize() override {}
  static engine::Task<std::shared_ptr<engine::Sprite>> GetSprite(std::string path);
};

class Model_CandyDispenserIntro : public Model, public engine::Serializable {
 public:
  engine::Ref<engine::GameObject> CandyDispenserCollapse;
  void Initialize() override {}
  void Fields(engine::FieldVisitor& v) override { v.Field("CandyDispenserCollapse", CandyDispenserCollapse); }
};

}  // namespace KIVO
