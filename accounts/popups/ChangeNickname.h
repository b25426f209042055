// The nickname popup (POPUP_CHANGE_NICKNAME, [Action<string> changed]): the placeholder shows the
// current name and the explain text suggests one team nickname. OK sends PATCH "/user/users" and
// keeps its loading circle on until the reply; only an accepted name is applied and reported, and
// the popup then closes. A refusal toasts "message_load_failed" and the popup stays open.
#pragma once

#include <functional>
#include <string>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/InputField.h"

namespace KIVO {

class Popup_ChangeNickname : public Frame {
 public:
  engine::Ref<engine::InputField> inputField_nickname;
  engine::Ref<Typography> txt_placeHolder, txt_explain;
  engine::Ref<engine::Button> btn_ok, btn_cancel, btn_reset;
  engine::Ref<engine::GameObject> loadingCircle;
  std::function<void()> OnClickOK, OnClickCancel, OnClickReset;

  void Initialize() override;
  void SetPlaceHolder(const std::string& text);
  void SetExplain(const std::string& text);
  void ResetInputField();
  void SetLoadingCircleActive(bool isShown);
  std::string GetNickNameInput() const;
};

class Model_ChangeNickname : public Model {
 public:
  void Initialize() override {}
  // PATCH "/user/users" name; whether the server accepted it.
  engine::Task<bool> ChangeUserNickName(std::string name);
};

class Controller_ChangeNickname : public Controller {
 public:
  Popup_ChangeNickname* popup_ChangeNickname() const { return dynamic_cast<Popup_ChangeNickname*>(GetFrame()); }
  Model_ChangeNickname* model_ChangeNickname() const { return dynamic_cast<Model_ChangeNickname*>(GetModel()); }
  engine::Box::StringAction ChangeNickName;

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}

  engine::Task<> OnClickOK();

 private:
  bool isSending = false;
};

}  // namespace KIVO
