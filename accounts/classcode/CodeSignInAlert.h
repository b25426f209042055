// The class-code confirmation popup (POPUP_CLASS_CODE_ALERT, [nickname, class id]): Start waits
// 1000 ms of frame time, creates the temporary class account and enters the lobby with its token;
// Close returns to the title page's nickname step. Start is ignored while its request runs.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/ui/widgets/Button.h"

namespace KIVO {

class Popup_CodeSignInAlert : public Frame {
 public:
  engine::Ref<engine::Button> btn_Start, btn_Close;
  engine::Ref<engine::GameObject> gmo_loader;
  std::function<void()> OnClickSignUp, OnClickClose;

  void Initialize() override;
  void ShowLoader(bool isShown);
};

class Model_CodeSignInAlert : public Model {
 public:
  using Json = nlohmann::ordered_json;
  static constexpr const char* SIGN_IN_PATH = "/user/users/anonymous";
  static constexpr int JOIN_DELAY_MS = 1000;

  void Initialize() override {}
  // POST {"name", "departmentId"}; "statusCode" := the HTTP status when the reply has none.
  engine::Task<Json> SignInWithClassCodeAsync(std::string name, int classId);
};

class Controller_CodeSignInAlert : public Controller {
 public:
  using Json = nlohmann::ordered_json;

  Popup_CodeSignInAlert* popup() const { return dynamic_cast<Popup_CodeSignInAlert*>(GetFrame()); }
  Model_CodeSignInAlert* model() const { return dynamic_cast<Model_CodeSignInAlert*>(GetModel()); }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}

  engine::Task<> OnClassCodeValid(std::string nickname, int classId);
  void OnClickClose();

  const std::string& nickname() const { return nickname_; }
  int classId() const { return classId_; }

 private:
  std::string nickname_;
  int classId_ = 0;
  bool isJoining = false;
};

}  // namespace KIVO
