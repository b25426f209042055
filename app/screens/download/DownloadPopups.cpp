/*
 * Runs two download prompts, each a view that links widgets and a controller that fills it on
 * opening. The simple prompt passes its buttons to the opener's actions. The other starts the
 * download itself and then follows it twice: DownloadAssets awaits the result and deals with
 * failure, while the ShowProgress routine updates the bar and runs the continuation on success.
 * Both work from the same download handle, and cancelling or closing the popup ends the following,
 * not the download.
 */
#include "app/screens/download/DownloadPopups.h"

#include <exception>
#include <vector>

#include "app/framework/UIManager.h"
#include "app/popups/PopupCommon.h"
#include "app/resources/ResourceManager.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "platform/core/log/Log.h"
#include "platform/core/tasks/Combinators.h"
#include "platform/core/text/TextFormat.h"

namespace KIVO {

std::string DownloadSizeText(double megabytes) { return engine::text::Fixed(megabytes, 2) + "MB"; }

// ---- the consent prompt of the "Default" label ----

void Popup_ResourceDownload::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "Window/text_downloadSize", text_downloadSize);
  GameObjectExtension::LinkComponent(transform(), "Window/button_download", button_download);
  GameObjectExtension::LinkComponent(transform(), "Window/button_cancel", button_cancel);
  // Binding the members, not their present values, lets OnOpen assign the actions later and
  // replace them at each opening.
  Popups::BindClick(button_download.Get(), this, &Popup_ResourceDownload::OnClickDownload);
  Popups::BindClick(button_cancel.Get(), this, &Popup_ResourceDownload::OnClickCancel);
}

void Controller_ResourceDownload::OnOpen(const engine::Args& objects) {
  Popup_ResourceDownload* view = popup_ResourceDownload();
  if (!view) return;
  // A missing size counts as zero and shows "0.00MB". The size arrives in megabytes here, whereas
  // the other prompt is given bytes.
  Popups::SetText(view->text_downloadSize, DownloadSizeText(ArgOf<float>(objects, 0).value_or(0)));
  // Neither button closes the popup: the opener decides.
  view->OnClickDownload = ArgOf<Popups::Action>(objects, 1).value_or(nullptr);
  view->OnClickCancel = ArgOf<Popups::Action>(objects, 2).value_or(nullptr);
}

// ---- the feature labels' prompt ----

void Popup_AdditionalResourcesDownload::Initialize() {
  GameObjectExtension::LinkGameObject(transform(), "Window/downloadSuggestion", downloadSuggestion);
  GameObjectExtension::LinkGameObject(transform(), "Window/downloadProgress", downloadProgress);
  GameObjectExtension::LinkComponent(transform(), "Window/downloadSuggestion/text_downloadSize", text_downloadSize);
  GameObjectExtension::LinkComponent(transform(), "Window/downloadSuggestion/button_download", button_download);
  GameObjectExtension::LinkComponent(transform(), "Window/downloadSuggestion/button_cancel", button_cancel);
  GameObjectExtension::LinkComponent(transform(), "Window/downloadProgress/slider_progress", slider_progress);
  GameObjectExtension::LinkComponent(transform(), "Window/downloadProgress/text_progress", text_progress);
  GameObjectExtension::LinkComponent(transform(), "Window/button_close", button_close);
  Popups::BindClick(button_download.Get(), this, &Popup_AdditionalResourcesDownload::OnClickDownload);
  Popups::BindClick(button_cancel.Get(), this, &Popup_AdditionalResourcesDownload::OnClickCancel);
  Popups::BindClick(button_close.Get(), this, &Popup_AdditionalResourcesDownload::OnClickClose);
}

void Popup_AdditionalResourcesDownload::SetDownloadSize(const std::string& text) { Popups::SetText(text_downloadSize, text); }
void Popup_AdditionalResourcesDownload::SetProgressSlider(float value) {
  if (slider_progress) slider_progress->SetValue(value);
}
void Popup_AdditionalResourcesDownload::SetProgressText(const std::string& text) { Popups::SetText(text_progress, text); }
void Popup_AdditionalResourcesDownload::ShowDownloadProgress() {
  if (downloadProgress) downloadProgress->SetActive(true);
  if (downloadSuggestion) downloadSuggestion->SetActive(false);
}

void Controller_AdditionalResourcesDownload::Initialize() {
  Popup_AdditionalResourcesDownload* view = popup_AdditionalResourcesDownload();
  // The view's callbacks hold this reference and not a bare pointer, so a press that comes after
  // the controller is gone does nothing.
  engine::Ref<Controller_AdditionalResourcesDownload> self(this);
  auto call = [self](void (Controller_AdditionalResourcesDownload::*handler)()) {
    return [self, handler] {
      if (self) (self.Get()->*handler)();
    };
  };
  view->OnClickDownload = call(&Controller_AdditionalResourcesDownload::OnClickDownload);
  view->OnClickCancel = call(&Controller_AdditionalResourcesDownload::OnClickCancel);
  view->OnClickClose = call(&Controller_AdditionalResourcesDownload::OnClickClose);
}

// Each opening overwrites the label and the continuation, so a reused popup keeps nothing from its
// last use. A missing label becomes empty, a missing size zero, and a missing continuation leaves
// the popup open after a success.
void Controller_AdditionalResourcesDownload::OnOpen(const engine::Args& objects) {
  addressableLabel = ArgOf<std::string>(objects, 0).value_or("");
  onDownloadCompleted = ArgOf<Popups::Action>(objects, 2).value_or(nullptr);
  const int64_t bytes = ArgOf<int64_t>(objects, 1).value_or(0);
  // Bytes become megabytes in floating point: 999 bytes give 0.000999 and show as "0.00MB", where
  // 12,345,678 bytes show as "12.35MB".
  if (Popup_AdditionalResourcesDownload* view = popup_AdditionalResourcesDownload())
    view->SetDownloadSize(DownloadSizeText(static_cast<double>(bytes) / 1'000'000.0));
}

void Controller_AdditionalResourcesDownload::OnClickDownload() {
  if (Popup_AdditionalResourcesDownload* view = popup_AdditionalResourcesDownload()) view->ShowDownloadProgress();
  DownloadAssets().Forget();
}

void Controller_AdditionalResourcesDownload::OnClickCancel() {
  // Cancelled before closing, so a running DownloadAssets leaves by its Cancelled branch, with no
  // error logged and no toast. With no download running, just the closing has an effect.
  cancellationTokensource.Cancel();
  UIManager::Instance()->CloseFrame(false);
}

// Unlike cancel, this leaves the token alone: DownloadAssets keeps waiting, and a later failure is
// still logged and shown as a toast if the controller is alive.
void Controller_AdditionalResourcesDownload::OnClickClose() { UIManager::Instance()->CloseFrame(false); }

engine::Task<> Controller_AdditionalResourcesDownload::DownloadAssets() {
  engine::Ref<Controller_AdditionalResourcesDownload> self(this);
  // The new source has to be in place before its token is taken, since a source that was cancelled
  // once stays cancelled.
  cancellationTokensource = engine::CancellationTokenSource();
  engine::CancellationToken token = cancellationTokensource.Token();
  // Copied because the member may belong to another opening by the time a failure is logged.
  const std::string label = addressableLabel;
  engine::DownloadHandle download = ResourceManager::Instance()->DownloadAssetsAsync(label);
  progress_ = StartCoroutine(ShowProgress(download));
  // The token ends this wait alone; nothing here tells the download handle to stop.
  engine::Task<> waiting = engine::AttachExternalCancellation(download.Task(), token);
  std::string error;
  try {
    co_await waiting;
    // Success needs no work here, because ShowProgress runs the continuation after its delay.
    co_return;
  } catch (const engine::Cancelled&) {
    co_return;  // the popup is already closing
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "unknown error";
  }
  // A failed download is no success: no continuation, a toast, and the popup goes.
  engine::Log::Error("The download of the label \"" + label + "\" failed: " + error);
  // The error is logged before this check, so the failure leaves a trace even when the controller
  // is gone. What follows needs the live object.
  if (!self) co_return;
  self->StopCoroutine(self->progress_);
  UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_additional_download_failed"), TOAST_CODE::ERROR);
  // Only this popup goes: one opened above it meanwhile stays.
  std::vector<Frame*> popups = UIManager::Instance()->PopupStack();
  // CloseFrame is not told which popup to close, so it is called just when this one is on top.
  // With another popup above, this one stays open as well.
  if (!popups.empty() && popups.back() == self->GetFrame()) UIManager::Instance()->CloseFrame(false);
}

engine::Routine Controller_AdditionalResourcesDownload::ShowProgress(engine::DownloadHandle download) {
  ResourceManager* resources = ResourceManager::Instance();
  while (resources->IsDownloadingAssets()) {
    // The value is a percentage that reaches 100, and the slider and the text get the same number.
    const float progress = resources->GetDownlaodAssetProgress();
    if (Popup_AdditionalResourcesDownload* view = popup_AdditionalResourcesDownload()) {
      view->SetProgressSlider(progress);
      view->SetProgressText(engine::text::Fixed(progress, 2));
    }
    co_yield engine::Routine::NextFrame{};
  }
  // The delay also follows a failed download, unless DownloadAssets has stopped this routine by
  // then.
  co_yield engine::WaitForSeconds(COMPLETION_DELAY_SECONDS);
  // The loop above ends on failure too, so the handle's own status decides whether the
  // continuation may run.
  if (download.Status() != engine::AsyncOperationStatus::SUCCEEDED) co_return;
  if (onDownloadCompleted) onDownloadCompleted();
}

}  // namespace KIVO
