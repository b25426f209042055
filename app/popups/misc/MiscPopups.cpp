/*
 * Links the views of three popups to their templates and connects their buttons to actions. Each
 * view finds its parts by path in Initialize and passes clicks on to its function members. For the
 * progress bar and the media choice, a controller fills those members in its own Initialize and
 * sets up the popup in OnOpen. The kebab menu has no controller, so whoever makes it sets the
 * actions and picks one of the arrangements. Initialize has to come first in each case, since the
 * other methods work on the linked references.
 */
#include "app/popups/misc/MiscPopups.h"

#include <algorithm>

#include "app/framework/UIManager.h"
#include "app/util/GameObjectExtension.h"

namespace KIVO {

// ---- progress ----

void Popup_Progress::Initialize() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "Window/Text_ProgressTitle", text_progressTitle);
  GameObjectExtension::LinkComponent(root, "Window/Text_ProgressLabel", text_progressLabel);
  GameObjectExtension::LinkComponent(root, "Window/Slider_Progress", slider_progress);
  GameObjectExtension::LinkComponent(root, "Window/Button_OK", button_OK);
  // What is bound is the member, not the function in it. OnClickClose may still be empty here and
  // be assigned later, as the controller does.
  Popups::BindClick(button_OK.Get(), this, &Popup_Progress::OnClickClose);
}

void Popup_Progress::SetProgressPercent(float percent) {
  if (slider_progress) slider_progress->SetValue(percent);
}
void Popup_Progress::SetProgressLabel(const std::string& text) { Popups::SetText(text_progressLabel, text); }
void Popup_Progress::SetProgressTitle(const std::string& text) { Popups::SetText(text_progressTitle, text); }
void Popup_Progress::SetActiveButtonOK(bool active) { Popups::SetActive(button_OK, active); }
// The outcome is ignored on purpose of the contract: a failed run needs OK as well, since OnOpen
// hid the button and the user has to be able to leave.
void Popup_Progress::SetProgressComplete(bool /*success*/) { SetActiveButtonOK(true); }

void Controller_Progress::Initialize() {
  if (Popup_Progress* view = popup()) {
    engine::Ref<Controller_Progress> self(this);
    // The action keeps a Ref and tests it at every click, not once when it is set, because the
    // view can hold the action longer than the controller exists.
    view->OnClickClose = [self] {
      if (self) self->OnClickClose();
    };
  }
}

void Controller_Progress::OnOpen(const engine::Args& objects) {
  Popup_Progress* view = popup();
  if (!view) return;
  // The view may come back from an earlier use with the bar at 100 and OK shown, so everything is
  // reset before the new texts go in. A missing title or message becomes an empty text, not the
  // previous one.
  view->SetActiveButtonOK(false);
  view->SetProgressPercent(0);
  view->SetProgressLabel("");
  view->SetProgressTitle(ArgOf<std::string>(objects, 0).value_or(""));
  view->SetProgressLabel(ArgOf<std::string>(objects, 1).value_or(""));
}

// CloseFrame is not told which popup to close, so this relies on the progress popup being the top
// screen when OK is clicked.
void Controller_Progress::OnClickClose() { UIManager::Instance()->CloseFrame(false); }

// ---- media select ----

void Popup_MediaSelect::Initialize() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "Window/Button_TakePhoto", button_takePhoto);
  GameObjectExtension::LinkComponent(root, "Window/Button_RecordVideo", button_recordVideo);
  GameObjectExtension::LinkComponent(root, "Window/Button_PickFromGallery", button_pickFromGallery);
  // The background lies outside the window, so a tap beside the choices arrives as a click on this
  // button.
  GameObjectExtension::LinkComponent(root, "Image_Background", button_background);
  Popups::BindClick(button_takePhoto.Get(), this, &Popup_MediaSelect::OnClickTakePhoto);
  Popups::BindClick(button_recordVideo.Get(), this, &Popup_MediaSelect::OnClickRecordVideo);
  Popups::BindClick(button_pickFromGallery.Get(), this, &Popup_MediaSelect::OnClickPickFromGallery);
  Popups::BindClick(button_background.Get(), this, &Popup_MediaSelect::OnClickBackground);
}

void Controller_MediaSelect::Initialize() {
  Popup_MediaSelect* view = popup();
  if (!view) return;
  engine::Ref<Controller_MediaSelect> self(this);
  // Builds the four click actions with the same guard. The reference and the method pointer are
  // captured by value, so the actions stay valid after Initialize has returned.
  auto call = [self](void (Controller_MediaSelect::*method)()) {
    return [self, method] {
      if (self) (self.Get()->*method)();
    };
  };
  view->OnClickTakePhoto = call(&Controller_MediaSelect::OnClickTakePicture);
  view->OnClickRecordVideo = call(&Controller_MediaSelect::OnClickRecordVideo);
  view->OnClickPickFromGallery = call(&Controller_MediaSelect::OnClickPickFromGallery);
  view->OnClickBackground = call(&Controller_MediaSelect::OnClickBackground);
}

void Controller_MediaSelect::OnOpen(const engine::Args& objects) {
  // The canvas has to be stored before SetCanvasMode reads it. Entries are read by position: with
  // only a canvas given, the three callbacks become empty and their buttons merely close the
  // popup. Each open overwrites all four, so nothing remains from the last one.
  blurTargetCanvas = engine::Ref<engine::Canvas>(ObjectArgOf<engine::Canvas>(objects, 0));
  takePhotoCallback = ArgOf<std::function<void()>>(objects, 1).value_or(nullptr);
  recordVideoCallback = ArgOf<std::function<void()>>(objects, 2).value_or(nullptr);
  pickFromGalleryCallback = ArgOf<std::function<void()>>(objects, 3).value_or(nullptr);
  SetCanvasMode();
}

// The helper object is local, and only the canvas's former render mode is kept from it.
// ResetCanvasMode rebuilds the helper from that mode and the stored canvas. An overlay canvas, for
// example, is in camera mode while the popup is open and in overlay mode again after OnClose.
void Controller_MediaSelect::SetCanvasMode() {
  Popups::BlurredCanvas blur;
  blur.Set(blurTargetCanvas.Get(), gameObject());
  originRenderMode = blur.originRenderMode;
}

void Controller_MediaSelect::ResetCanvasMode() { Popups::BlurredCanvas{blurTargetCanvas, originRenderMode}.Reset(); }

// Closing comes first because it runs OnClose, which gives the canvas its mode back; the callback
// then finds the popup gone and the screen normal. The callback is passed by value, so it stays
// intact even if it opens this popup again and OnOpen replaces the stored ones.
void Controller_MediaSelect::CloseThenRun(std::function<void()> callback) {
  UIManager::Instance()->CloseFrame(false);
  if (callback) callback();
}

void Controller_MediaSelect::OnClickTakePicture() { CloseThenRun(takePhotoCallback); }
void Controller_MediaSelect::OnClickRecordVideo() { CloseThenRun(recordVideoCallback); }
void Controller_MediaSelect::OnClickPickFromGallery() { CloseThenRun(pickFromGalleryCallback); }
void Controller_MediaSelect::OnClickBackground() { UIManager::Instance()->CloseFrame(false); }

// ---- kebab menu ----

void Popup_KebabMenu::Initialize() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "TextForm_Kebab", kebabMenuTransform);
  GameObjectExtension::LinkComponent(root, "Image_Background", button_overlay);
  GameObjectExtension::LinkComponent(root, "TextForm_Kebab/Button_Edit", button_edit);
  GameObjectExtension::LinkComponent(root, "TextForm_Kebab/Button_Duplicate", button_duplicate);
  GameObjectExtension::LinkComponent(root, "TextForm_Kebab/Button_Share", button_share);
  GameObjectExtension::LinkComponent(root, "TextForm_Kebab/Button_CancelSharing", button_cancelSharing);
  GameObjectExtension::LinkComponent(root, "TextForm_Kebab/Button_Delete", button_delete);
  GameObjectExtension::LinkComponent(root, "TextForm_Kebab/Button_Download", button_download);
  Popups::BindClick(button_overlay.Get(), this, &Popup_KebabMenu::OnClickOverlay);
  Popups::BindClick(button_edit.Get(), this, &Popup_KebabMenu::OnClickEdit);
  Popups::BindClick(button_duplicate.Get(), this, &Popup_KebabMenu::OnClickDuplicate);
  Popups::BindClick(button_share.Get(), this, &Popup_KebabMenu::OnClickShare);
  Popups::BindClick(button_cancelSharing.Get(), this, &Popup_KebabMenu::OnClickCancelSharing);
  Popups::BindClick(button_delete.Get(), this, &Popup_KebabMenu::OnClickDelete);
  Popups::BindClick(button_download.Get(), this, &Popup_KebabMenu::OnClickDownload);
}

// Goes through all six buttons, so whatever an earlier arrangement showed is hidden unless it is
// listed again. A null entry in the list does no harm, because a button that was not linked is
// skipped before the list is searched.
void Popup_KebabMenu::Arrange(std::initializer_list<DesignSystem::CustomButton*> shown) {
  for (auto* button : {button_edit.Get(), button_duplicate.Get(), button_share.Get(), button_cancelSharing.Get(),
                       button_delete.Get(), button_download.Get()}) {
    if (!button) continue;
    // A divider a lone arrangement hid comes back with the others.
    if (engine::Transform* first = button->transform()->GetChild(0)) first->gameObject()->SetActive(true);
    button->gameObject()->SetActive(std::find(shown.begin(), shown.end(), button) != shown.end());
  }
}

void Popup_KebabMenu::ShowButtonsForNotSharedMyProjects() {
  Arrange({button_edit.Get(), button_duplicate.Get(), button_share.Get(), button_delete.Get()});
}

// Differs from the arrangement for projects not shared in one entry: cancelling the sharing takes
// the place of sharing. Download is hidden in both.
void Popup_KebabMenu::ShowButtonsForSharedMyProjects() {
  Arrange({button_edit.Get(), button_duplicate.Get(), button_cancelSharing.Get(), button_delete.Get()});
}

namespace {
// A lone entry drops its first child (the divider to the entry above).
void HideFirstChild(DesignSystem::CustomButton* button) {
  // A missing button or one without children is passed over.
  if (engine::Transform* first = button ? button->transform()->GetChild(0) : nullptr) first->gameObject()->SetActive(false);
}
}  // namespace

void Popup_KebabMenu::ShowDownloadOnly() {
  Arrange({button_download.Get()});
  // Has to follow Arrange, which switches every linked button's divider on; the other way round,
  // the divider would be back at once.
  HideFirstChild(button_download.Get());
}

void Popup_KebabMenu::ShowCancelSharingOnly() {
  Arrange({button_cancelSharing.Get()});
  HideFirstChild(button_cancelSharing.Get());
}

}  // namespace KIVO
