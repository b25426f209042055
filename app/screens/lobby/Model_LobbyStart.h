// The lobby's model: the result of the last user-data fetch.
#pragma once

#include "app/common/Enum.h"
#include "app/framework/Model.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"

namespace KIVO {

class Model_LobbyStart : public Model {
 public:
  Enum::USER_DATA_REQUEST_STATUS status = Enum::USER_DATA_REQUEST_STATUS::SUCCESS;

  void Initialize() override {}
  // A guest is set up locally and asks nothing; otherwise the user is loaded from the server. Any
  // error is logged and counts as UNKOWN_ERROR.
  engine::Task<> FetchUserData();
};

}  // namespace KIVO
