/*
 * Sets up a guest locally or awaits the server load, then leaves the outcome in the model's
 * status.
 */
#include "app/screens/lobby/Model_LobbyStart.h"

#include <exception>

#include "app/common/Constants.h"
#include "app/user/UserManager.h"
#include "platform/core/log/Log.h"

namespace KIVO {

engine::Task<> Model_LobbyStart::FetchUserData() {
  // The model may be gone when the awaited load returns, so self is tested before status is
  // written.
  engine::Ref<Model_LobbyStart> self(this);
  UserManager* users = UserManager::Instance();
  if (users->UserToken == Const::ANONYMOUS) {
    users->SetUserAnonymous();
    status = Enum::USER_DATA_REQUEST_STATUS::SUCCESS;
    co_return;
  }
  Enum::USER_DATA_REQUEST_STATUS result = Enum::USER_DATA_REQUEST_STATUS::UNKOWN_ERROR;
  try {
    engine::Task<Enum::USER_DATA_REQUEST_STATUS> loading = users->LoadUserData();
    result = co_await loading;
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
  }
  if (self) self->status = result;
}

}  // namespace KIVO
