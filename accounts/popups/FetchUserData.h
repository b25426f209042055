// The user-data loading popup (POPUP_FETCH_USER_DATA): loads the signed-in user's data behind the
// loading overlay, toasts a failed load with its status, closes every screen and then opens the
// lobby behind NILO with one action. That action calls the first argument, when it is a
// LoginStatusCallback, with SIGN_IN after a successful load and FAIL otherwise. More than one
// argument hides the loading circle.
#pragma once

#include <functional>

#include "accounts/AccountsEnum.h"
#include "app/common/Enum.h"
#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

using LoginStatusCallback = std::function<void(Enum::LOGIN_STATUS_CODE)>;

class Popup_FetchUserData : public Frame {
 public:
  engine::Ref<engine::Image> loadingCircle;

  void Initialize() override;
  void SetLoadingCircle(bool isShown);
};

class Model_FetchUserData : public Model {
 public:
  // The result of the last load.
  Enum::USER_DATA_REQUEST_STATUS status = Enum::USER_DATA_REQUEST_STATUS::SUCCESS;

  void Initialize() override {}
  // A guest token asks nothing: the guest user and SUCCESS. Otherwise UserManager.LoadUserData.
  engine::Task<> FetchUserData();
};

class Controller_FetchUserData : public Controller {
 public:
  Popup_FetchUserData* popup_FetchUserData() const { return dynamic_cast<Popup_FetchUserData*>(GetFrame()); }
  Model_FetchUserData* model_FetchUserData() const { return dynamic_cast<Model_FetchUserData*>(GetModel()); }

  void Initialize() override {}
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}

 private:
  engine::Task<> LoadUserData();
  void OnLoaded();

  LoginStatusCallback onSignedIn;
};

}  // namespace KIVO
