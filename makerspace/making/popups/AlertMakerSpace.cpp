/*
 * Shows a message popup with one or two buttons. The controller reads a title, a message, two
 * actions and two labels from the arguments by position, fills in defaults for what is absent and
 * passes the result to the view. The view finds its parts by path and binds the buttons to two
 * callbacks that the controller sets on each opening. The scaling for portrait is applied on
 * opening and taken back on closing.
 */
#include "makerspace/making/popups/AlertMakerSpace.h"

#include <optional>

#include "app/framework/UIManager.h"
#include "app/popups/PopupCommon.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "platform/core/device/Screen.h"

namespace KIVO {

using Popups::Action;

void Popup_AlertMakerSpace::Initialize() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "Window/Text_Title", text_title);
  GameObjectExtension::LinkComponent(root, "Window/Text_Message", text_message);
  GameObjectExtension::LinkComponent(root, "Window/Buttons/Button_Cancel", button_cancel);
  GameObjectExtension::LinkComponent(root, "Window/Buttons/Button_OK", button_OK);
  GameObjectExtension::LinkComponent(root, "Window/Buttons/Button_Cancel/Image_Background/Text", text_cancelButtonLabel);
  GameObjectExtension::LinkComponent(root, "Window/Buttons/Button_OK/Image_Background/Text", text_okButtonLabel);
  Popups::BindClick(button_OK.Get(), this, &Popup_AlertMakerSpace::OnClickOk);
  Popups::BindClick(button_cancel.Get(), this, &Popup_AlertMakerSpace::OnClickCancel);
}

void Popup_AlertMakerSpace::SetTitle(const std::string& text) { Popups::SetText(text_title, text); }
void Popup_AlertMakerSpace::SetMessage(const std::string& text) { Popups::SetText(text_message, text); }
void Popup_AlertMakerSpace::SetOkButtonLabel(const std::string& text) { Popups::SetText(text_okButtonLabel, text); }
void Popup_AlertMakerSpace::SetCancelButtonLabel(const std::string& text) {
  Popups::SetText(text_cancelButtonLabel, text);
}
void Popup_AlertMakerSpace::ShowAllButtons() {
  Popups::SetActive(button_OK, true);
  Popups::SetActive(button_cancel, true);
}
void Popup_AlertMakerSpace::ShowOnlyOkButton() {
  Popups::SetActive(button_OK, true);
  Popups::SetActive(button_cancel, false);
}
void Popup_AlertMakerSpace::SetMatchWidthOrHeightToPortrait() {
  Popups::SetPortraitMatch(GetComponent<engine::CanvasScaler>());
}
void Popup_AlertMakerSpace::ResetMatchWidthOrHeightToPortrait() {
  Popups::ResetPortraitMatch(GetComponent<engine::CanvasScaler>());
}

void Controller_AlertMakerSpace::OnOpen(const engine::Args& given) {
  Popup_AlertMakerSpace* view = popup();
  if (!view) return;
  if (engine::Screen::orientation() == engine::ScreenOrientation::PORTRAIT) view->SetMatchWidthOrHeightToPortrait();
  // Counted on the caller's list, because the extended one no longer tells how many arguments were
  // given. A title and a message alone show only OK, which closes the popup; a usable action as
  // the third argument brings up both buttons.
  const bool withCancel = given.Size() >= 3;
  const engine::Args objects = Popups::Extended(given, ARGUMENT_COUNT);
  const Action closing = [] { UIManager::Instance()->CloseFrame(false); };
  // Two things can be absent: the argument itself, or a function inside it. Both are tested before
  // use, since calling an empty std::function throws.
  std::optional<Action> ok = ArgOf<Action>(objects, 2);
  std::optional<Action> cancel = ArgOf<Action>(objects, 3);
  const bool anyAction = (ok && *ok) || (cancel && *cancel);
  std::optional<std::string> okLabel = ArgOf<std::string>(objects, 4);
  std::optional<std::string> cancelLabel = ArgOf<std::string>(objects, 5);
  view->SetTitle(ArgOf<std::string>(objects, 0).value_or(""));
  view->SetMessage(ArgOf<std::string>(objects, 1).value_or(""));
  view->SetOkButtonLabel(okLabel ? *okLabel : UtilMethod::GetLocalizedText("button_ok"));
  view->SetCancelButtonLabel(cancelLabel ? *cancelLabel : UtilMethod::GetLocalizedText("button_cancel"));
  // An action from the caller replaces the closing one and is not joined with it.
  view->OnClickOk = ok && *ok ? *ok : closing;
  view->OnClickCancel = cancel && *cancel ? *cancel : closing;
  if (withCancel && anyAction) {
    view->ShowAllButtons();
  } else {
    view->ShowOnlyOkButton();
  }
}

void Controller_AlertMakerSpace::OnClose() {
  // Reset whatever the orientation is now, as the screen may have turned since opening.
  if (Popup_AlertMakerSpace* view = popup()) view->ResetMatchWidthOrHeightToPortrait();
}

}  // namespace KIVO
