// The Coding tab of the example project page: the example's own block program in the shared web view.
// It opens the view the first time and only shows it afterwards; the example page destroys it.
#pragma once

#include <optional>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "curriculum/examples/ExampleProjectRecords.h"
#include "device/upload/CodeUploader.h"
#include "device/upload/EditorPageMessages.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Ref.h"
#include "platform/web/WebView.h"

namespace Curriculum {

class SubPage_Coding : public KIVO::Frame {
 public:
  engine::Ref<engine::RectTransform> webViewContainer;  // "WebView"
  engine::Ref<engine::GameObject> loaderObject;         // "Background_Overlay"
  void Initialize() override;
};

class Model_Coding : public KIVO::Model {
 public:
  std::optional<Curriculum::ExampleProjectContent> ExampleProjectContent;
  void Initialize() override {}
};

class Controller_Coding : public KIVO::Controller {
 public:
  engine::Ref<KIVO::CodeUploader> codeUploader;
  engine::Ref<SubPage_Coding> subPage;
  engine::Ref<Model_Coding> model;

  KIVO::Frame* GetFrame() const override { return subPage.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model.Get(); }
  void SetModel(KIVO::Model* m) override;

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;
  void OnRefresh() override;

  std::string EditorUrl() const;
  void OnWebViewMessageReceived(engine::web::WebView* view, const engine::web::Message& message);

 private:
  KIVO::EditorPageMessages messages_;
};

}  // namespace Curriculum
