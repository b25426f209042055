// The two download prompts. POPUP_RESOURCE_DOWNLOAD ([megabytes, download action, cancel action]) only
// shows the size and hands both buttons to its opener, the app-start page. POPUP_ADDITIONAL_RESOURECS_DOWNLOAD
// ([label, bytes, continuation?]) downloads a feature's label itself, shows the progress once a frame on
// the popup's object (so closing stops it) and runs the continuation 0.5 s after the download ended.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/assets/AssetHandle.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Routine.h"
#include "platform/core/tasks/Cancellation.h"
#include "platform/core/tasks/Task.h"
#include "platform/ui/widgets/Slider.h"

namespace KIVO {

// Megabytes of 1,000,000 bytes with two decimals and "MB" (12,345,678 bytes: "12.35MB").
std::string DownloadSizeText(double megabytes);

class Popup_ResourceDownload : public Frame {
 public:
  engine::Ref<Typography> text_downloadSize;
  engine::Ref<DesignSystem::CustomButton> button_download;
  engine::Ref<DesignSystem::CustomButton> button_cancel;
  std::function<void()> OnClickDownload;
  std::function<void()> OnClickCancel;

  void Initialize() override;
};

class Controller_ResourceDownload : public Controller {
 public:
  Popup_ResourceDownload* popup_ResourceDownload() const { return dynamic_cast<Popup_ResourceDownload*>(GetFrame()); }

  void Initialize() override {}
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
};

class Popup_AdditionalResourcesDownload : public Frame {
 public:
  engine::Ref<engine::GameObject> downloadSuggestion;
  engine::Ref<engine::GameObject> downloadProgress;
  engine::Ref<Typography> text_downloadSize;
  engine::Ref<engine::Slider> slider_progress;
  engine::Ref<Typography> text_progress;
  engine::Ref<DesignSystem::CustomButton> button_download;
  engine::Ref<DesignSystem::CustomButton> button_cancel;
  engine::Ref<DesignSystem::CustomButton> button_close;
  std::function<void()> OnClickDownload;
  std::function<void()> OnClickCancel;
  std::function<void()> OnClickClose;

  void Initialize() override;
  void SetDownloadSize(const std::string& text);
  void SetProgressSlider(float value);
  void SetProgressText(const std::string& text);
  // Shows the progress group and hides the suggestion group.
  void ShowDownloadProgress();
};

class Controller_AdditionalResourcesDownload : public Controller {
 public:
  static constexpr float COMPLETION_DELAY_SECONDS = 0.5f;

  std::string addressableLabel;
  std::function<void()> onDownloadCompleted;
  // Renewed for each download, so a reused popup opened after a cancel waits again.
  engine::CancellationTokenSource cancellationTokensource;

  Popup_AdditionalResourcesDownload* popup_AdditionalResourcesDownload() const {
    return dynamic_cast<Popup_AdditionalResourcesDownload*>(GetFrame());
  }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}

  void OnClickDownload();
  void OnClickCancel();
  void OnClickClose();
  engine::Task<> DownloadAssets();

 private:
  engine::Routine ShowProgress(engine::DownloadHandle download);
  engine::Coroutine progress_;
};

}  // namespace KIVO
