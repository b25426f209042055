// Three smaller common popups: the progress bar that the Bluetooth code transfer drives, the media
// choice shown over the blurred screen (take a photo, record a video, pick from the gallery), and the
// kebab menu of project actions, which has no controller and no key.
#pragma once

#include <functional>
#include <string>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/popups/PopupCommon.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/widgets/Slider.h"

namespace KIVO {

class Popup_Progress : public Frame {
 public:
  engine::Ref<Typography> text_progressTitle;
  engine::Ref<Typography> text_progressLabel;
  engine::Ref<engine::Slider> slider_progress;  // callers use 0 to 100
  engine::Ref<DesignSystem::CustomButton> button_OK;
  std::function<void()> OnClickClose;

  void Initialize() override;
  void SetProgressPercent(float percent);
  void SetProgressLabel(const std::string& text);
  void SetProgressTitle(const std::string& text);
  void SetActiveButtonOK(bool active);
  // The work is over: OK is shown, whatever the outcome.
  void SetProgressComplete(bool success);
};

class Controller_Progress : public Controller {
 public:
  Popup_Progress* popup() const { return dynamic_cast<Popup_Progress*>(GetFrame()); }
  void Initialize() override;
  // [title, message]: OK hidden, the bar at 0, the message in the label.
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnClickClose();
};

class Popup_MediaSelect : public Frame {
 public:
  engine::Ref<DesignSystem::CustomButton> button_takePhoto, button_recordVideo, button_pickFromGallery, button_background;
  std::function<void()> OnClickTakePhoto, OnClickRecordVideo, OnClickPickFromGallery, OnClickBackground;
  void Initialize() override;
};

class Controller_MediaSelect : public Controller {
 public:
  engine::Ref<engine::Canvas> blurTargetCanvas;
  engine::RenderMode originRenderMode = engine::RenderMode::SCREEN_SPACE_OVERLAY;
  std::function<void()> takePhotoCallback, recordVideoCallback, pickFromGalleryCallback;

  Popup_MediaSelect* popup() const { return dynamic_cast<Popup_MediaSelect*>(GetFrame()); }
  void Initialize() override;
  // [canvas, take photo, record video, pick from gallery]; missing entries count as absent.
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override { ResetCanvasMode(); }
  // Each closes the popup first, then runs its callback if there is one.
  void OnClickTakePicture();
  void OnClickRecordVideo();
  void OnClickPickFromGallery();
  void OnClickBackground();
  void SetCanvasMode();
  void ResetCanvasMode();

 private:
  void CloseThenRun(std::function<void()> callback);
};

class Popup_KebabMenu : public Frame {
 public:
  engine::Ref<engine::RectTransform> kebabMenuTransform;
  engine::Ref<DesignSystem::CustomButton> button_overlay, button_edit, button_duplicate, button_share,
      button_cancelSharing, button_delete, button_download;
  std::function<void()> OnClickOverlay, OnClickEdit, OnClickDuplicate, OnClickShare, OnClickCancelSharing,
      OnClickDelete, OnClickDownload;

  void Initialize() override;
  void ShowButtonsForNotSharedMyProjects();
  void ShowButtonsForSharedMyProjects();
  void ShowDownloadOnly();
  void ShowCancelSharingOnly();

 private:
  void Arrange(std::initializer_list<DesignSystem::CustomButton*> shown);
};

}  // namespace KIVO
