// The controller of the app-start page. It is opened by start-up with [TitleSceneConfig], hides the
// title artwork when the page is covered and shows it again when the page returns. It sets no back
// action: the back key does nothing on this page.
#pragma once

#include "app/framework/Controller.h"
#include "app/screens/appstart/Model_AppStart.h"
#include "app/screens/appstart/Page_AppStart.h"
#include "app/startup/TitleSceneConfig.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace KIVO {

class Controller_AppStart : public Controller {
 public:
  engine::Ref<Core::Title::TitleSceneConfig> titleSceneConfig;

  Page_AppStart* page_AppStart() const { return dynamic_cast<Page_AppStart*>(GetFrame()); }
  Model_AppStart* model_AppStart() const { return dynamic_cast<Model_AppStart*>(GetModel()); }

  void Initialize() override {}
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;
  void OnRefresh() override;
};

KIVO_COMPONENT(Controller_AppStart);

}  // namespace KIVO
