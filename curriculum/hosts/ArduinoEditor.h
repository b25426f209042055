// The Arduino project editor: a page for one CustomProject in the shared web view's block editor. No
// screen key is assigned to it. It destroys the view itself when its object goes, and refuses the
// view's own closing (destroying the view instead).
#pragma once

#include <optional>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "curriculum/examples/ExampleProjectRecords.h"
#include "device/upload/CodeUploader.h"
#include "device/upload/EditorPageMessages.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Ref.h"
#include "platform/web/WebView.h"

namespace Curriculum {

class Page_ArduinoEditor : public KIVO::Frame {
 public:
  engine::Ref<DesignSystem::CustomButton> button_back;  // "Loader/Btn_ic_circle_large"
  engine::Ref<engine::RectTransform> webViewContainer;  // "WebView"
  engine::Ref<engine::GameObject> loader;               // "Loader"
  std::function<void()> OnClickBack;
  void Initialize() override;
};

class Model_ArduinoEditor : public KIVO::Model {
 public:
  std::optional<CustomProject> currentProject;
  void Initialize() override {}
};

class Controller_ArduinoEditor : public KIVO::Controller {
 public:
  engine::Ref<KIVO::CodeUploader> codeUploader;
  engine::Ref<Page_ArduinoEditor> page;
  engine::Ref<Model_ArduinoEditor> model;

  KIVO::Frame* GetFrame() const override { return page.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model.Get(); }
  void SetModel(KIVO::Model* m) override;

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnRefresh() override { OpenWebView(); }
  void OnDestroy() override;

  void OnClickBack();
  bool IsMyProject() const;
  void SetProject(CustomProject project);
  std::optional<CustomProject> GetProject() const;
  std::string EditorUrl() const;
  void OnWebViewMessageReceived(engine::web::WebView* view, const engine::web::Message& message);

 private:
  void OpenWebView();
  KIVO::EditorPageMessages messages_;
};

}  // namespace Curriculum
