// The project page PAGE_PROJECT: the project web site in the shared web view over the whole page,
// opened by the lobby's project button with []. On opening and on every refresh the sign-in cookie is
// set again for the site and the view is opened (or, when one exists, only claimed) and shown: a
// refresh never reloads the site. "close" closes the page without refresh; "go", "signin", uploads and
// "serial" are the editor pages' common rows, and one "serial" at a time goes through until OnClose or
// a failed serial-monitor load. The page object's end destroys the view.
#pragma once

#include <string>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "device/upload/CodeUploader.h"
#include "device/upload/EditorPageMessages.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Ref.h"
#include "platform/web/WebView.h"

namespace LearningCourse {

class Page_Project : public KIVO::Frame {
 public:
  engine::Ref<engine::RectTransform> webViewContainer;  // "WebView"

  void Initialize() override;
  engine::RectTransform* GetWebViewRect() const { return webViewContainer.Get(); }
};

class Model_Project : public KIVO::Model {
 public:
  void Initialize() override {}
  // The URL list's project site.
  std::string GetRemoteURL() const;
};

class Controller_Project : public KIVO::Controller {
 public:
  engine::Ref<KIVO::CodeUploader> codeUploader;  // on the page's root
  // The "serial" messages handled since OnClose last ran (or the last failed serial-monitor load).
  int callCount = 0;

  Page_Project* page_Project() const { return page_.Get(); }
  Model_Project* model_Project() const { return model_.Get(); }
  KIVO::Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model_.Get(); }
  void SetModel(KIVO::Model* model) override;

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override { callCount = 0; }
  void OnRefresh() override { OpenWebView(); }
  void OnDestroy() override;

  // The site followed by "/ko" for Korean and "/en" for every other language, joined with one "/".
  std::string PageUrl() const;
  void OpenWebView();
  void OnWebViewMessageReceived(engine::web::WebView* view, const engine::web::Message& message);
  bool OnShouldClose(engine::web::WebView* view);

 private:
  std::string SiteUrl() const;

  engine::Ref<Page_Project> page_;
  engine::Ref<Model_Project> model_;
  KIVO::EditorPageMessages messages_;
};

}  // namespace LearningCourse
