/*
 * Fills the one-button and two-button alerts from positional arguments. Each view links its
 * template's objects and binds its buttons in Initialize; each controller's OnOpen then reads the
 * arguments, replaces what is missing with defaults and stores texts and actions in the view.
 * Clicks run whatever action the view holds, and the default action closes the frame through the
 * UI manager. OnClose undoes the canvas match that OnOpen may have set.
 */
#include "app/popups/alert/Alerts.h"

#include "app/framework/UIManager.h"
#include "app/popups/PopupCommon.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"

namespace KIVO {

using Popups::Action;

// ---- one button ----

void Popup_AlertOneButton::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "Window/text_title", text_title);
  GameObjectExtension::LinkComponent(transform(), "Window/text_message", text_message);
  GameObjectExtension::LinkComponent(transform(), "Window/button_OK", button_OK);
  GameObjectExtension::LinkComponent(transform(), "Window/button_OK/text_okButtonLabel", text_okButtonLabel);
  // Binds to the action field and not to a fixed function, so a click runs the action that OnOpen
  // stores later.
  Popups::BindClick(button_OK.Get(), this, &Popup_AlertOneButton::OnClickOk);
}

void Popup_AlertOneButton::SetTitle(const std::string& text) { Popups::SetText(text_title, text); }
void Popup_AlertOneButton::SetMessage(const std::string& text) { Popups::SetText(text_message, text); }
void Popup_AlertOneButton::SetOkButtonLabel(const std::string& text) { Popups::SetText(text_okButtonLabel, text); }
void Popup_AlertOneButton::SetMatchWidthOrHeightToPortrait() {
  Popups::SetPortraitMatch(GetComponent<engine::CanvasScaler>());
}
void Popup_AlertOneButton::ResetMatchWidthOrHeightToPortrait() {
  // Resets without looking at the orientation, so an alert opened in portrait and closed after a
  // rotation still gets its match back to 0.
  Popups::ResetPortraitMatch(GetComponent<engine::CanvasScaler>());
}

void Controller_AlertOneButton::OnOpen(const engine::Args& given) {
  Popup_AlertOneButton* view = popup();
  if (!view) return;
  view->SetMatchWidthOrHeightToPortrait();
  // After this, indexes 0 to 3 exist whatever the caller passed: a title and a message alone gain
  // two absent entries, read below as no action and no label.
  const engine::Args objects = Popups::Extended(given, ARGUMENT_COUNT);
  std::string title = ArgOf<std::string>(objects, 0).value_or("");
  std::string message = ArgOf<std::string>(objects, 1).value_or("");
  std::optional<Action> ok = ArgOf<Action>(objects, 2);
  std::optional<std::string> okLabelGiven = ArgOf<std::string>(objects, 3);
  // Tests whether a label was given, not whether it has text, so an empty label from the caller
  // stays empty.
  std::string okLabel = okLabelGiven ? *okLabelGiven : UtilMethod::GetLocalizedText("button_ok");
  // An action can be missing in two ways: the entry is absent, or it holds an empty function,
  // which would throw when called.
  if (!ok || !*ok) {
    // The view keeps this closure beyond the call, so it holds a checked reference in place of a
    // raw this pointer.
    engine::Ref<Controller_AlertOneButton> self(this);
    ok = [self] {
      if (self) self->OnClickOK();
    };
  }
  view->SetTitle(title);
  view->SetMessage(message);
  view->SetOkButtonLabel(okLabel);
  view->OnClickOk = *ok;
}

void Controller_AlertOneButton::OnClose() {
  if (Popup_AlertOneButton* view = popup()) view->ResetMatchWidthOrHeightToPortrait();
}

void Controller_AlertOneButton::OnClickOK() { UIManager::Instance()->CloseFrame(false); }

// ---- two buttons ----

void Popup_AlertTwoButton::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "Window/txt_title", txt_title);
  GameObjectExtension::LinkComponent(transform(), "Window/txt_message", txt_message);
  GameObjectExtension::LinkComponent(transform(), "Window/btn_OK", btn_OK);
  GameObjectExtension::LinkComponent(transform(), "Window/btn_OK/txt_okButtonLabel", txt_okButtonLabel);
  GameObjectExtension::LinkComponent(transform(), "Window/btn_cancel", btn_cancel);
  GameObjectExtension::LinkComponent(transform(), "Window/btn_cancel/txt_cancelBtnLabel", txt_cancelBtnLabel);
  Popups::BindClick(btn_OK.Get(), this, &Popup_AlertTwoButton::OnClickOk);
  Popups::BindClick(btn_cancel.Get(), this, &Popup_AlertTwoButton::OnClickCancel);
}

void Popup_AlertTwoButton::SetTitle(const std::string& text) { Popups::SetText(txt_title, text); }
void Popup_AlertTwoButton::SetMessage(const std::string& text) { Popups::SetText(txt_message, text); }
void Popup_AlertTwoButton::SetOkButtonLabel(const std::string& text) { Popups::SetText(txt_okButtonLabel, text); }
void Popup_AlertTwoButton::SetCancelButtonLabel(const std::string& text) { Popups::SetText(txt_cancelBtnLabel, text); }
void Popup_AlertTwoButton::SetCancelButtonTextColor(engine::Color color) {
  // Checked here because the template may lack the label; the text setters get the same check from
  // Popups::SetText.
  if (txt_cancelBtnLabel) txt_cancelBtnLabel->color = color;
}
void Popup_AlertTwoButton::SetMatchWidthOrHeightToPortrait() {
  Popups::SetPortraitMatch(GetComponent<engine::CanvasScaler>());
}
void Popup_AlertTwoButton::ResetMatchWidthOrHeightToPortrait() {
  Popups::ResetPortraitMatch(GetComponent<engine::CanvasScaler>());
}

// Follows the one-button version, but the cancel action takes index 3, which moves the labels to 4
// and 5.
void Controller_AlertTwoButton::OnOpen(const engine::Args& given) {
  Popup_AlertTwoButton* view = popup();
  if (!view) return;
  view->SetMatchWidthOrHeightToPortrait();
  const engine::Args objects = Popups::Extended(given, ARGUMENT_COUNT);
  engine::Ref<Controller_AlertTwoButton> self(this);
  // One closing action serves as the default for both buttons; each button that needs it gets its
  // own copy.
  Action closing = [self] {
    if (self) self->OnClickClose();
  };
  // Treats an absent entry and an empty function alike. With an action at index 2 and null at 3,
  // OK runs the caller's action and Cancel closes the popup. The lambda captures locals by
  // reference, so it must not outlive this call.
  auto actionAt = [&](int index) {
    std::optional<Action> action = ArgOf<Action>(objects, index);
    return action && *action ? *action : closing;
  };
  std::string title = ArgOf<std::string>(objects, 0).value_or("");
  std::string message = ArgOf<std::string>(objects, 1).value_or("");
  Action ok = actionAt(2);
  Action cancel = actionAt(3);
  std::optional<std::string> okLabelGiven = ArgOf<std::string>(objects, 4);
  std::string okLabel = okLabelGiven ? *okLabelGiven : UtilMethod::GetLocalizedText("button_ok");
  std::optional<std::string> cancelLabelGiven = ArgOf<std::string>(objects, 5);
  std::string cancelLabel = cancelLabelGiven ? *cancelLabelGiven : UtilMethod::GetLocalizedText("button_cancel");
  view->SetTitle(title);
  view->SetMessage(message);
  view->SetOkButtonLabel(okLabel);
  view->SetCancelButtonLabel(cancelLabel);
  // Both fields are overwritten on every opening that has a view, so no action from an earlier
  // caller remains.
  view->OnClickOk = std::move(ok);
  view->OnClickCancel = std::move(cancel);
}

void Controller_AlertTwoButton::OnClose() {
  if (Popup_AlertTwoButton* view = popup()) view->ResetMatchWidthOrHeightToPortrait();
}

void Controller_AlertTwoButton::OnClickClose() { UIManager::Instance()->CloseFrame(false); }

}  // namespace KIVO
