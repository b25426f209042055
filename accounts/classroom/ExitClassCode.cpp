/*
 * Wires the two buttons to the controller and runs the leave as a coroutine. OnOpen stores the
 * arguments for ExitClass, which shows the loading circle, awaits LeaveClassAsync and closes the
 * popup after a success. isLeaving is set before the wait and cleared after it, so further taps on
 * OK start no second leave.
 */
#include "accounts/classroom/ExitClassCode.h"

#include "accounts/classroom/LeaveClass.h"
#include "accounts/title/SignInRoad.h"
#include "accounts/title/ViewActions.h"
#include "app/framework/UIManager.h"
#include "app/util/GameObjectExtension.h"

namespace KIVO {

void Popup_ExitClassCode::Initialize() {
  Accounts::BindButton(this, "Window/Buttons/Button_Cancel", btn_cancel, &Popup_ExitClassCode::OnClickCancel);
  Accounts::BindButton(this, "Window/Buttons/Button_OK", btn_ok, &Popup_ExitClassCode::OnClickExitClass);
  GameObjectExtension::LinkGameObject(transform(), "LoadingCircle", loadingCircle);
}

void Popup_ExitClassCode::SetLoadingCircleActive(bool isShown) {
  if (loadingCircle) loadingCircle->SetActive(isShown);
}

void Controller_ExitClassCode::Initialize() {
  Popup_ExitClassCode* view = popup();
  if (!view) return;
  engine::Ref<Controller_ExitClassCode> self(this);
  view->OnClickCancel = [] { UIManager::Instance()->CloseFrame(false); };
  view->OnClickExitClass = [self] {
    if (self && !self->isLeaving) self->ExitClass().Forget();
  };
}

void Controller_ExitClassCode::OnOpen(const engine::Args& objects) {
  classRoomId = ArgOf<std::string>(objects, 0).value_or("");
  onClassChanged = ArgOf<engine::Box::BoolAction>(objects, 1).value_or(nullptr);
  onDone = ArgOf<engine::Box::Action>(objects, 3).value_or(nullptr);
  isLeaving = false;
  if (Popup_ExitClassCode* view = popup()) view->SetLoadingCircleActive(false);
}

engine::Task<> Controller_ExitClassCode::ExitClass() {
  if (!popup()) co_return;
  engine::Ref<Controller_ExitClassCode> self(this);
  isLeaving = true;
  popup()->SetLoadingCircleActive(true);
  // A copy, so the callback given to the leave sequence can still run when this popup is gone
  // before the reply.
  engine::Box::BoolAction changed = onClassChanged;
  engine::Task<bool> leaving = Accounts::LeaveClassAsync(classRoomId, [changed] {
    if (changed) changed(false);
  });
  bool left = co_await leaving;
  // The popup may have been closed during the wait; the done callback is then skipped as well.
  if (!self || !self->popup()) co_return;
  self->isLeaving = false;
  self->popup()->SetLoadingCircleActive(false);
  if (!left) co_return;
  // Copied before the close, so the call below does not need the controller to outlive its frame.
  engine::Box::Action done = self->onDone;
  Accounts::CloseOwnFrame(self->popup(), false);
  if (done) done();
}

}  // namespace KIVO
