/*
 * Lets the user change the account's nickname: the popup shows the current name as placeholder,
 * the model sends the typed one to the server, and the controller updates the user data and tells
 * the opener. The opener passes a callback as first argument, which runs only after the server has
 * accepted. A flag in the controller keeps a second send from starting while one is under way, and
 * the loading circle follows it.
 */
#include "accounts/popups/ChangeNickname.h"

#include "accounts/classroom/LeaveClass.h"
#include "accounts/title/SignInRoad.h"
#include "accounts/title/ViewActions.h"
#include "app/common/qUENSeASTEReGGS.h"
#include "app/framework/UIManager.h"
#include "app/network/api/KivoApiRequest.h"
#include "app/user/UserManager.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"

namespace KIVO {

void Popup_ChangeNickname::Initialize() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "Window/inputField_nickname", inputField_nickname);
  GameObjectExtension::LinkComponent(root, "Window/inputField_nickname/txt_placeHolder", txt_placeHolder);
  GameObjectExtension::LinkComponent(root, "Window/txt_explain", txt_explain);
  Accounts::BindButton(this, "Window/btn_ok", btn_ok, &Popup_ChangeNickname::OnClickOK);
  Accounts::BindButton(this, "Window/btn_cancel", btn_cancel, &Popup_ChangeNickname::OnClickCancel);
  Accounts::BindButton(this, "Window/inputField_nickname/btn_reset", btn_reset, &Popup_ChangeNickname::OnClickReset);
  GameObjectExtension::LinkGameObject(root, "Window/loadingCircle", loadingCircle);
}

// Like the other accessors here, does nothing when the child was not linked.
void Popup_ChangeNickname::SetPlaceHolder(const std::string& text) {
  if (txt_placeHolder) txt_placeHolder->text = text;
}
void Popup_ChangeNickname::SetExplain(const std::string& text) {
  if (txt_explain) txt_explain->text = text;
}
void Popup_ChangeNickname::ResetInputField() {
  if (inputField_nickname) inputField_nickname->SetText("");
}
void Popup_ChangeNickname::SetLoadingCircleActive(bool isShown) {
  if (loadingCircle) loadingCircle->SetActive(isShown);
}
std::string Popup_ChangeNickname::GetNickNameInput() const {
  return inputField_nickname ? inputField_nickname->text() : "";
}

engine::Task<bool> Model_ChangeNickname::ChangeUserNickName(std::string name) {
  KivoApiRequest request;
  // The token is read at each send, so a renewed one is used without reopening the popup.
  request.SetToken(UserManager::Instance()->UserToken).AddField("name", name);
  engine::Task<KivoApiRequest::Json> sending = request.PatchAsync(UserManager::USER_DATA_PATH);
  KivoApiRequest::Json reply = co_await sending;
  // The verdict comes from the content of the reply, not from a status code read here.
  co_return Accounts::IsSuccessReply(reply);
}

void Controller_ChangeNickname::Initialize() {
  Popup_ChangeNickname* view = popup_ChangeNickname();
  if (!view) return;
  engine::Ref<Controller_ChangeNickname> self(this);
  view->OnClickOK = [self] {
    // Taps during a send are ignored; without this, two requests could race and the later reply
    // would set the name.
    if (self && !self->isSending) self->OnClickOK().Forget();
  };
  view->OnClickCancel = [] { UIManager::Instance()->CloseFrame(false); };
  view->OnClickReset = [self] {
    if (self && self->popup_ChangeNickname()) self->popup_ChangeNickname()->ResetInputField();
  };
}

void Controller_ChangeNickname::OnOpen(const engine::Args& objects) {
  // A missing argument or one of another type gives an empty callback, which is tested before it
  // is called.
  ChangeNickName = ArgOf<engine::Box::StringAction>(objects, 0).value_or(nullptr);
  // A send begun in an earlier opening may still have it set, which would block the OK button.
  isSending = false;
  Popup_ChangeNickname* view = popup_ChangeNickname();
  if (!view) return;
  view->SetLoadingCircleActive(false);
  view->SetPlaceHolder(UserManager::Instance()->CurrentUser().name);
  view->SetExplain(UtilMethod::GetLocalizedText("explain_popup_changeNickname") +
                   qUENSeASTEReGGS::gETtEAMmEMBERSnAME(false));
}

engine::Task<> Controller_ChangeNickname::OnClickOK() {
  Popup_ChangeNickname* view = popup_ChangeNickname();
  Model_ChangeNickname* model = model_ChangeNickname();
  if (!view || !model) co_return;
  // The popup can be closed during the wait, so what follows goes through this reference and not
  // through the raw pointers above.
  engine::Ref<Controller_ChangeNickname> self(this);
  std::string name = view->GetNickNameInput();
  // Copied before the wait: a new opening replaces the member, but this send must answer the one
  // who asked for it.
  engine::Box::StringAction callback = ChangeNickName;
  // Set before the first wait, so no tap can slip in between.
  isSending = true;
  view->SetLoadingCircleActive(true);
  engine::Task<bool> sending = model->ChangeUserNickName(name);
  bool accepted = co_await sending;
  // An accepted name is the account's name now, even when the popup was closed meanwhile.
  if (accepted) UserManager::Instance()->CurrentUser().name = name;
  if (self && self->popup_ChangeNickname()) {
    self->isSending = false;
    self->popup_ChangeNickname()->SetLoadingCircleActive(false);
    // A refused name leaves the popup open with its text for another try, and the callback does
    // not run.
    if (!accepted) {
      UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_load_failed"), TOAST_CODE::ERROR);
      co_return;
    }
    Accounts::CloseOwnFrame(self->popup_ChangeNickname(), false);
  }
  // Runs after the close and also when the popup is already gone, so it uses only locals.
  if (accepted && callback) callback(name);
}

}  // namespace KIVO
