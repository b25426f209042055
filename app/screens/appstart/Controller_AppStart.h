// The controller of the app-start page. Opened by start-up with [TitleSceneConfig], it checks the app
// status (a retired version gets the forced-update alert), offers the "Default" label's download, loads
// the language pack and the interface sounds, shows the tap button after 1 s and on the tap sends the
// user to the lobby (a stored "UserToken") or to the title page. It hides the title artwork while the
// page is covered. It sets no back action: the back key does nothing on this page.
#pragma once

#include <cstdint>
#include <string>

#include "app/framework/Controller.h"
#include "app/screens/appstart/Model_AppStart.h"
#include "app/screens/appstart/Page_AppStart.h"
#include "app/startup/TitleSceneConfig.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Routine.h"
#include "platform/core/tasks/Task.h"

namespace KIVO {

class Controller_AppStart : public Controller {
 public:
  static constexpr const char* DEFAULT_LABEL = "Default";
  static constexpr float READY_DELAY_SECONDS = 1.0f;

  engine::Ref<Core::Title::TitleSceneConfig> titleSceneConfig;

  Page_AppStart* page_AppStart() const { return dynamic_cast<Page_AppStart*>(GetFrame()); }
  Model_AppStart* model_AppStart() const { return dynamic_cast<Model_AppStart*>(GetModel()); }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;
  void OnRefresh() override;
  void OnClickTapToStart();

 private:
  engine::Task<> CheckApplicationState();
  engine::Task<> DownloadAdditionalResources();
  engine::Task<> DownloadAssetsAsync();
  void ShowSuggestDownloadPopup(int64_t bytes);
  engine::Task<> DownloadDefaultLabel();
  engine::Routine ShowDownloadProgress();
  engine::Task<> LoadLanguagePackAndSounds();
  void CheckUserLoginData();
  // The error in the log, the progress hidden and the download-failure alert.
  void ShowDownloadFailure(const std::string& error);
  void OpenStoreAlert(const char* titleKey);
};

}  // namespace KIVO
