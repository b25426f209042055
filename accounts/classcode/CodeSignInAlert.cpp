/*
 * Joins a class under a nickname. OnOpen stores the nickname and class id, Start runs
 * OnClassCodeValid, and that coroutine shows the loader, waits, posts through the model and then
 * either stores the token and begins loading the user data or shows an error toast. The Start
 * callback tests isJoining, which the coroutine holds through both the delay and the request.
 */
#include "accounts/classcode/CodeSignInAlert.h"

#include "accounts/title/SignInRoad.h"
#include "accounts/title/ViewActions.h"
#include "app/framework/UIManager.h"
#include "app/network/api/KivoApiRequest.h"
#include "app/user/UserManager.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "platform/core/tasks/Waits.h"

namespace KIVO {

void Popup_CodeSignInAlert::Initialize() {
  Accounts::BindButton(this, "btn_Start", btn_Start, &Popup_CodeSignInAlert::OnClickSignUp);
  Accounts::BindButton(this, "btn_Close", btn_Close, &Popup_CodeSignInAlert::OnClickClose);
  GameObjectExtension::LinkGameObject(transform(), "gmo_loader", gmo_loader);
}

void Popup_CodeSignInAlert::ShowLoader(bool isShown) {
  if (gmo_loader) gmo_loader->SetActive(isShown);
}

engine::Task<Model_CodeSignInAlert::Json> Model_CodeSignInAlert::SignInWithClassCodeAsync(std::string name, int classId) {
  KivoApiRequest request;
  request.AddField("name", name).AddField("departmentId", classId);
  engine::Task<Json> sending = request.PostAsync(SIGN_IN_PATH);
  Json reply = co_await sending;
  // A "statusCode" in the reply body wins; the HTTP status fills the gap, so the controller can
  // test one field for 201 and 400.
  if (!reply.contains("statusCode")) reply["statusCode"] = request.StatusCode;
  co_return reply;
}

void Controller_CodeSignInAlert::Initialize() {
  Popup_CodeSignInAlert* view = popup();
  if (!view) return;
  // The callbacks test this Ref on each call, so a tap that arrives after the controller has gone
  // does nothing.
  engine::Ref<Controller_CodeSignInAlert> self(this);
  view->OnClickSignUp = [self] {
    if (self && !self->isJoining) self->OnClassCodeValid(self->nickname_, self->classId_).Forget();
  };
  view->OnClickClose = [self] {
    if (self) self->OnClickClose();
  };
}

void Controller_CodeSignInAlert::OnOpen(const engine::Args& objects) {
  nickname_ = ArgOf<std::string>(objects, 0).value_or("");
  classId_ = ArgOf<int32_t>(objects, 1).value_or(0);
  isJoining = false;
  if (Popup_CodeSignInAlert* view = popup()) view->ShowLoader(false);
}

void Controller_CodeSignInAlert::OnClickClose() { UIManager::Instance()->CloseFrame(false); }

engine::Task<> Controller_CodeSignInAlert::OnClassCodeValid(std::string nickname, int classId) {
  Model_CodeSignInAlert* requests = model();
  if (!requests || !popup()) co_return;
  engine::Ref<Controller_CodeSignInAlert> self(this);
  isJoining = true;
  popup()->ShowLoader(true);
  engine::Task<> waiting = engine::Delay(Model_CodeSignInAlert::JOIN_DELAY_MS);
  co_await waiting;
  // Closing during the delay ends the join before a request is sent. isJoining stays true on this
  // exit and the next OnOpen clears it.
  if (!self || !Accounts::IsOnScreen(self->popup())) co_return;
  engine::Task<Json> sending = requests->SignInWithClassCodeAsync(std::move(nickname), classId);
  Json reply = co_await sending;
  if (!self) co_return;
  // Flag and loader are reset before the on-screen test, so a popup closed during the request is
  // not left busy.
  self->isJoining = false;
  if (self->popup()) self->popup()->ShowLoader(false);
  if (!Accounts::IsOnScreen(self->popup())) co_return;
  const Json* data = reply.contains("data") && reply["data"].is_object() ? &reply["data"] : nullptr;
  if (reply["statusCode"] == Json(201) && data && data->contains("token") && (*data)["token"].is_string()) {
    // The token goes in before FetchUserDatas, so the load starts with the new account's token in
    // place.
    Accounts::StoreUserToken((*data)["token"].get<std::string>());
    if (data->contains("ministry") && (*data)["ministry"].is_string())
      UserManager::Instance()->CurrentUser().ministry = (*data)["ministry"].get<std::string>();
    Accounts::FetchUserDatas();
  } else if (reply["statusCode"] == Json(400)) {
    UtilMethod::ShowToast(UtilMethod::GetLocalizedText("text_quota_exceed_class"), TOAST_CODE::ERROR);
  } else {
    UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_signInFailed"), TOAST_CODE::ERROR);
  }
}

}  // namespace KIVO
