// The join-class popup (POPUP_ENTER_CLASS_CODE), opened by the account page with three callbacks:
// [0] (bool shown, title, period), kept and not called; [1] the nickname callback; [2] the joined
// callback. OK checks the code, joins the class, reloads the user data and reports; a changed name
// is sent beside it and applied only when the server accepts it. OK is ignored while a join runs.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/network/api/StatusCode.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/InputField.h"

namespace KIVO {

class Popup_EnterClassCode : public Frame {
 public:
  engine::Ref<engine::InputField> inputField_name, inputField_classCode;
  engine::Ref<engine::Button> button_ok, button_close;
  engine::Ref<engine::GameObject> loader;
  std::function<void()> OnClickOK, OnClickClose;
  std::function<void(const std::string&)> OnClassCodeChanged;

  void Initialize() override;
  std::string Name() const;
  void SetName(std::string text);
  std::string ClassCode() const;
  void SetClassCode(std::string text);
  void SetFocusInputFieldName();
  void SetLoaderActive(bool isShown);
};

class Model_EnterClassCode : public Model {
 public:
  using Json = nlohmann::ordered_json;
  using OnRefused = std::function<void(Common::API::STATUS_CODE)>;

  void Initialize() override {}
  // GET the validation path with the code as one encoded segment.
  engine::Task<Json> CheckClassCodeValidate(std::string classCode, OnRefused onRefused);
  // PUT "/user/users/department/{id}/in".
  engine::Task<Json> JoinInClass(double classId, OnRefused onRefused);
  // PUT "/user/users" name; whether the server accepted it.
  static engine::Task<bool> ChangeUserNickName(std::string name);

  static std::string JoinPath(double classId);
  // The refusal code of a reply: none for success or a "code" of 200, else "code" (BAD_REQUEST
  // when it has none). A reply without "success" is no refusal but a failure: see IsUsable.
  static std::optional<Common::API::STATUS_CODE> RefusalOf(const Json& reply);
  static bool IsUsable(const Json& reply);
};

class Controller_EnterClassCode : public Controller {
 public:
  using Json = nlohmann::ordered_json;
  using ClassCallback = std::function<void(bool, std::string, std::string)>;

  Popup_EnterClassCode* popup() const { return dynamic_cast<Popup_EnterClassCode*>(GetFrame()); }
  Model_EnterClassCode* model() const { return dynamic_cast<Model_EnterClassCode*>(GetModel()); }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}

  void OnClickOK();
  void OnClassCodeChanged(const std::string& text);
  // The toast key of a refusal code.
  static std::string RefusalKey(Common::API::STATUS_CODE code);

 private:
  engine::Task<> CheckExceptionPutUserInClass(std::string classCode);
  engine::Task<> ChangeUserNickName(std::string name);
  void Refuse(Common::API::STATUS_CODE code);
  void Fail();

  ClassCallback OnClassCode;
  engine::Box::StringAction ChangeNickName;
  engine::Box::Action onJoined;
  bool isJoining = false;
};

}  // namespace KIVO
