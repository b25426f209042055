/*
 * Lets a signed-in user enter a class and change their name in one popup. OK starts the join,
 * which validates the code, joins with the returned id, reloads the user, closes the popup and
 * reports to the caller; a changed name goes out as a separate request. The model sorts replies
 * into unusable, refused and accepted, and the controller must test them in that order. isJoining
 * blocks a second OK until the join fails or finishes.
 */
#include "accounts/classroom/EnterClassCode.h"

#include <cctype>

#include "accounts/classroom/LeaveClass.h"
#include "accounts/title/Model_AppTitle.h"
#include "accounts/title/SignInRoad.h"
#include "accounts/title/ViewActions.h"
#include "app/cloud/AnalyticsManager.h"
#include "app/framework/UIManager.h"
#include "app/network/api/KivoApiRequest.h"
#include "app/user/UserManager.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"

namespace KIVO {

using Common::API::STATUS_CODE;

// ---- view ----

void Popup_EnterClassCode::Initialize() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "Window/inputField_name", inputField_name);
  GameObjectExtension::LinkComponent(root, "Window/inputField_classCode", inputField_classCode);
  Accounts::BindButton(this, "Window/button_ok", button_ok, &Popup_EnterClassCode::OnClickOK);
  Accounts::BindButton(this, "Window/button_close", button_close, &Popup_EnterClassCode::OnClickClose);
  GameObjectExtension::LinkGameObject(root, "Window/loader", loader);
  engine::Ref<Popup_EnterClassCode> self(this);
  if (inputField_classCode)
    inputField_classCode->onValueChanged.AddListener([self](const std::string& text) {
      // The callback is looked up when the text changes, so the controller may set it after this
      // listener is added.
      if (self && self->OnClassCodeChanged) self->OnClassCodeChanged(text);
    });
}

std::string Popup_EnterClassCode::Name() const { return inputField_name ? inputField_name->text() : ""; }
void Popup_EnterClassCode::SetName(std::string text) {
  if (inputField_name) inputField_name->SetText(std::move(text));
}
std::string Popup_EnterClassCode::ClassCode() const { return inputField_classCode ? inputField_classCode->text() : ""; }
void Popup_EnterClassCode::SetClassCode(std::string text) {
  // The controller calls this from inside the field's change event to write the text back in upper
  // case; a notifying setter would raise that event again.
  if (inputField_classCode) inputField_classCode->SetTextWithoutNotify(std::move(text));
}
void Popup_EnterClassCode::SetFocusInputFieldName() {
  if (inputField_name) inputField_name->ActivateInputField();
}
void Popup_EnterClassCode::SetLoaderActive(bool isShown) {
  if (loader) loader->SetActive(isShown);
}

// ---- model ----

engine::Task<Model_EnterClassCode::Json> Model_EnterClassCode::CheckClassCodeValidate(std::string classCode,
                                                                                      OnRefused onRefused) {
  KivoApiRequest request;
  request.SetToken(UserManager::Instance()->UserToken);
  engine::Task<Json> sending = request.GetAsync(Model_AppTitle::ClassCodeValidationPath(classCode));
  Json reply = co_await sending;
  // The callback is optional. The controller passes null and classifies the returned reply itself,
  // so a refusal is reported once.
  if (auto refusal = RefusalOf(reply); refusal && onRefused) onRefused(*refusal);
  co_return reply;
}

engine::Task<Model_EnterClassCode::Json> Model_EnterClassCode::JoinInClass(double classId, OnRefused onRefused) {
  KivoApiRequest request;
  request.SetToken(UserManager::Instance()->UserToken);
  engine::Task<Json> sending = request.PutAsync(JoinPath(classId));
  Json reply = co_await sending;
  if (auto refusal = RefusalOf(reply); refusal && onRefused) onRefused(*refusal);
  co_return reply;
}

engine::Task<bool> Model_EnterClassCode::ChangeUserNickName(std::string name) {
  KivoApiRequest request;
  request.SetToken(UserManager::Instance()->UserToken).AddField("name", name);
  engine::Task<Json> sending = request.PutAsync(UserManager::USER_DATA_PATH);
  Json reply = co_await sending;
  co_return Accounts::IsSuccessReply(reply);
}

std::string Model_EnterClassCode::JoinPath(double classId) {
  // The id is read from JSON as a double, and std::to_string on a double would write 17 as
  // "17.000000". The cast gives /user/users/department/17/in.
  return "/user/users/department/" + std::to_string(static_cast<int64_t>(classId)) + "/in";
}

bool Model_EnterClassCode::IsUsable(const Json& reply) {
  auto success = reply.find("success");
  // A boolean "success" marks a reply that can be judged at all, whether it is true or false.
  // Without one the controller reports a load failure, not a refusal.
  return success != reply.end() && success->is_boolean();
}

std::optional<STATUS_CODE> Model_EnterClassCode::RefusalOf(const Json& reply) {
  // An empty result means "not refused", which covers unusable replies too, so callers test
  // IsUsable first.
  if (!IsUsable(reply) || Accounts::IsSuccessReply(reply)) return std::nullopt;
  auto code = reply.find("code");
  // A refusal that gives no integer code still has to count as one, so it becomes BAD_REQUEST.
  if (code == reply.end() || !code->is_number_integer()) return STATUS_CODE::BAD_REQUEST;
  int64_t value = code->get<int64_t>();
  if (value == static_cast<int64_t>(STATUS_CODE::SUCCESS)) return std::nullopt;
  // Tested before the cast, so that a code too large for 32 bits is not cut down to some other
  // code: 2147483648, one above the maximum, becomes BAD_REQUEST.
  if (value < INT32_MIN || value > INT32_MAX) return STATUS_CODE::BAD_REQUEST;
  return static_cast<STATUS_CODE>(value);
}

// ---- controller ----

void Controller_EnterClassCode::Initialize() {
  Popup_EnterClassCode* view = popup();
  if (!view) return;
  engine::Ref<Controller_EnterClassCode> self(this);
  view->OnClickOK = [self] {
    if (self) self->OnClickOK();
  };
  view->OnClickClose = [] { UIManager::Instance()->CloseFrame(false); };
  view->OnClassCodeChanged = [self](const std::string& text) {
    if (self) self->OnClassCodeChanged(text);
  };
}

void Controller_EnterClassCode::OnOpen(const engine::Args& objects) {
  // An argument that is not supplied leaves its callback null; ChangeNickName and onJoined are
  // tested before they are called.
  OnClassCode = ArgOf<ClassCallback>(objects, 0).value_or(nullptr);
  ChangeNickName = ArgOf<engine::Box::StringAction>(objects, 1).value_or(nullptr);
  onJoined = ArgOf<engine::Box::Action>(objects, 2).value_or(nullptr);
  isJoining = false;
  Popup_EnterClassCode* view = popup();
  if (!view) return;
  view->SetLoaderActive(false);
  // The field starts with the current name, the same value that OnClickOK compares with, so an
  // untouched name sends no request.
  view->SetName(UserManager::Instance()->CurrentUser().name);
  view->SetFocusInputFieldName();
}

void Controller_EnterClassCode::OnClassCodeChanged(const std::string& text) {
  std::string upper = text;
  // std::toupper is undefined for negative values other than EOF, and bytes of non-ASCII text can
  // be negative as plain char, hence the unsigned cast. "ab12cd" becomes "AB12CD".
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (Popup_EnterClassCode* view = popup()) view->SetClassCode(upper);
}

void Controller_EnterClassCode::OnClickOK() {
  Popup_EnterClassCode* view = popup();
  if (!view || isJoining) return;
  std::string classCode = Model_AppTitle::TrimmedClassCode(view->ClassCode());
  if (classCode.empty()) {
    UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_popup_fail_enter_class_code"), TOAST_CODE::ERROR);
    return;
  }
  view->SetLoaderActive(true);
  CheckExceptionPutUserInClass(classCode).Forget();
  std::string name = view->Name();
  // The rename and the join do not wait for each other, so the name can change even when the class
  // code is refused.
  if (name != UserManager::Instance()->CurrentUser().name) ChangeUserNickName(name).Forget();
}

std::string Controller_EnterClassCode::RefusalKey(STATUS_CODE code) {
  switch (code) {
    case STATUS_CODE::DEPARTMENT_NOT_FOUND: return "text_not_class";
    case STATUS_CODE::OVER_CAPACITY: return "text_quota_exceed_class";
    default: return "message_fail_class_code_bad_request";
  }
}

// Used when the server answered and said no. Clearing isJoining lets the user correct the code and
// press OK again in the same popup.
void Controller_EnterClassCode::Refuse(STATUS_CODE code) {
  isJoining = false;
  UtilMethod::ShowToast(UtilMethod::GetLocalizedText(RefusalKey(code)), TOAST_CODE::ERROR);
  if (Popup_EnterClassCode* view = popup()) view->SetLoaderActive(false);
}

// Used when a reply cannot be judged or lacks a class id, with one general message because there
// is no code to choose by.
void Controller_EnterClassCode::Fail() {
  isJoining = false;
  UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_load_failed"), TOAST_CODE::ERROR);
  if (Popup_EnterClassCode* view = popup()) view->SetLoaderActive(false);
}

// The join: check, join, reload, then report. A closed popup's sequence stops at its next step.
engine::Task<> Controller_EnterClassCode::CheckExceptionPutUserInClass(std::string classCode) {
  Model_EnterClassCode* requests = model();
  if (!requests) co_return;
  engine::Ref<Controller_EnterClassCode> self(this);
  isJoining = true;
  engine::Task<Json> checking = requests->CheckClassCodeValidate(classCode, nullptr);
  Json valid = co_await checking;
  // A popup closed during validation stops here, before the join is sent.
  if (!self || !Accounts::IsOnScreen(self->popup())) co_return;
  // This must come before RefusalOf, which returns nothing for an unusable reply and would let it
  // pass as accepted.
  if (!Model_EnterClassCode::IsUsable(valid)) co_return self->Fail();
  if (auto refusal = Model_EnterClassCode::RefusalOf(valid)) co_return self->Refuse(*refusal);
  const Json* data = Accounts::DataOf(valid);
  if (!data || !data->contains("id") || !(*data)["id"].is_number()) co_return self->Fail();

  engine::Task<Json> joining = requests->JoinInClass((*data)["id"].get<double>(), nullptr);
  Json joined = co_await joining;
  if (!self || !Accounts::IsOnScreen(self->popup())) co_return;
  if (!Model_EnterClassCode::IsUsable(joined)) co_return self->Fail();
  if (auto refusal = Model_EnterClassCode::RefusalOf(joined)) co_return self->Refuse(*refusal);
  // Kept in a local because it is written to the user twice, before and after the reload. It stays
  // empty when the join reply names no ministry, and the user's value is then not touched here.
  std::optional<std::string> ministry;
  if (const Json* joinData = Accounts::DataOf(joined); joinData && joinData->contains("ministry") &&
                                                      (*joinData)["ministry"].is_string())
    ministry = (*joinData)["ministry"].get<std::string>();
  if (ministry) UserManager::Instance()->CurrentUser().ministry = ministry;

  engine::Task<Enum::USER_DATA_REQUEST_STATUS> reloading = UserManager::Instance()->LoadUserData();
  co_await reloading;
  // The reload rebuilds the user from the server's record, which carries no class ministry.
  if (ministry) UserManager::Instance()->CurrentUser().ministry = ministry;
  // The ministry is restored ahead of this test, so closing the popup during the reload does not
  // lose it.
  if (!self || !Accounts::IsOnScreen(self->popup())) co_return;
  self->isJoining = false;
  // Copied out before the frame closes, so the call below does not depend on the controller's own
  // member by then.
  engine::Box::Action joinedCallback = self->onJoined;
  self->popup()->SetLoaderActive(false);
  Accounts::CloseOwnFrame(self->popup(), false);
  UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_success_enter_class"), TOAST_CODE::SUCCESS);
  if (joinedCallback) joinedCallback();
  AnalyticsManager::Instance()->SetUserId();
}

// The name follows the server: it changes, and the caller hears of it, only when the PUT succeeded.
engine::Task<> Controller_EnterClassCode::ChangeUserNickName(std::string name) {
  // Taken before the request, as the popup may close while it runs. Nothing after the wait uses
  // the controller, so the rename still completes and reaches the caller.
  engine::Box::StringAction callback = ChangeNickName;
  engine::Task<bool> sending = Model_EnterClassCode::ChangeUserNickName(name);
  bool accepted = co_await sending;
  if (!accepted) {
    UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_load_failed"), TOAST_CODE::ERROR);
    co_return;
  }
  // Set before the callback, so a caller that reads the current user there finds the new name.
  UserManager::Instance()->CurrentUser().name = name;
  if (callback) callback(name);
}

}  // namespace KIVO
