/*
 * The outcome of the load travels through the model's status field, because the task itself
 * returns nothing. OnOpen hands the task to the loading overlay together with a callback,
 * FetchUserData writes status, and OnLoaded reads it there. A failed load or an exception still
 * leads to the lobby; it only changes the code that the caller is told.
 */
#include "accounts/popups/FetchUserData.h"

#include <fmt/format.h>

#include "app/common/Constants.h"
#include "app/framework/UIManager.h"
#include "app/user/UserManager.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "platform/core/log/Log.h"

namespace KIVO {

using Status = Enum::USER_DATA_REQUEST_STATUS;

void Popup_FetchUserData::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "LoadingCircle", loadingCircle);
}

void Popup_FetchUserData::SetLoadingCircle(bool isShown) {
  if (loadingCircle) loadingCircle->gameObject()->SetActive(isShown);
}

engine::Task<> Model_FetchUserData::FetchUserData() {
  UserManager* users = UserManager::Instance();
  if (users->UserToken == Const::ANONYMOUS) {
    users->SetUserAnonymous();
    status = Status::SUCCESS;
    co_return;
  }
  // The model may be gone when the suspended load resumes, so the result is written through a
  // reference that is tested first.
  engine::Ref<Model_FetchUserData> self(this);
  // Stays at this value when LoadUserData throws, so an exception is reported like an unknown
  // error.
  Status result = Status::UNKOWN_ERROR;
  try {
    engine::Task<Status> loading = users->LoadUserData();
    result = co_await loading;
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
  }
  if (self) self->status = result;
}

void Controller_FetchUserData::OnOpen(const engine::Args& objects) {
  onSignedIn = objects.Get<LoginStatusCallback>(0).value_or(nullptr);
  if (Popup_FetchUserData* view = popup_FetchUserData()) view->SetLoadingCircle(objects.Size() <= 1);
  engine::Ref<Controller_FetchUserData> self(this);
  UIManager::Instance()->OpenLoading(LoadUserData(), [self] {
    if (self) self->OnLoaded();
  }, nullptr);
}

engine::Task<> Controller_FetchUserData::LoadUserData() {
  Model_FetchUserData* model = model_FetchUserData();
  if (!model) co_return;
  engine::Task<> fetching = model->FetchUserData();
  co_await fetching;
}

// The lobby needs its one onReady element; closing every screen first keeps this popup from
// closing the lobby it opens.
void Controller_FetchUserData::OnLoaded() {
  Model_FetchUserData* model = model_FetchUserData();
  Status status = model ? model->status : Status::UNKOWN_ERROR;
  // Other unsuccessful statuses show no toast here, yet still end as FAIL below.
  if (status == Status::UNAUTHORIZED || status == Status::UNKOWN_ERROR)
    UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_fail_fetch_user_data") +
                              fmt::format("({0})", static_cast<int>(status)),
                          TOAST_CODE::ERROR);
  // Callback and result are copied before the frames close, so the lobby's action does not depend
  // on this controller still existing.
  LoginStatusCallback callback = onSignedIn;
  Enum::LOGIN_STATUS_CODE result =
      status == Status::SUCCESS ? Enum::LOGIN_STATUS_CODE::SIGN_IN : Enum::LOGIN_STATUS_CODE::FAIL;
  UIManager::Instance()->CloseAllFrames();
  engine::Box::Action onReady = [callback, result] {
    if (callback) callback(result);
  };
  UIManager::Instance()
      ->OpenPageWithLoadingAsync(Enum::LOADING_TYPE::NILO, FRAME_KEY::PAGE_LOBBY_START, engine::Args{onReady})
      .Forget();
}

}  // namespace KIVO
