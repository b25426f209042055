/*
 * Checks a typed class code and opens the next page with the class id. The verify callback trims
 * the code and starts CheckClassCodeAsync, which sends the title page's validation request through
 * the model. The isChecking flag makes the callback ignore taps while a check runs.
 */
#include "accounts/classcode/SignInClassCode.h"

#include "accounts/title/Model_AppTitle.h"
#include "accounts/title/SignInRoad.h"
#include "accounts/title/ViewActions.h"
#include "app/framework/UIManager.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"

namespace KIVO {

void Page_SignInClassCode::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "inputField_classCode", inputField_classCode);
  Accounts::BindButton(this, "btn_verifyingClassCode", btn_verifyingClassCode, &Page_SignInClassCode::OnClickVerifyingClassCode);
  Accounts::BindButton(this, "btn_back", btn_back, &Page_SignInClassCode::OnClickBack);
}

engine::Task<nlohmann::ordered_json> Model_SignInClassCode::IsClassCodeValidAsync(std::string classCode) {
  return Model_AppTitle::IsClassCodeValidAsync(std::move(classCode));
}

void Controller_SignInClassCode::Initialize() {
  Page_SignInClassCode* view = page();
  if (!view) return;
  engine::Ref<Controller_SignInClassCode> self(this);
  view->OnClickVerifyingClassCode = [self] {
    if (!self || self->isChecking || !self->page()) return;
    // The trimmed code is both tested and sent, so input that trims to nothing gets a toast and no
    // request.
    std::string code = Model_AppTitle::TrimmedClassCode(self->page()->ClassCode());
    if (code.empty())
      return UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_popup_fail_enter_class_code"), TOAST_CODE::ERROR);
    self->CheckClassCodeAsync(std::move(code)).Forget();
  };
  view->OnClickBack = [] { UIManager::Instance()->CloseFrame(false); };
}

engine::Task<> Controller_SignInClassCode::CheckClassCodeAsync(std::string classCode) {
  Model_SignInClassCode* requests = model();
  if (!requests) co_return;
  engine::Ref<Controller_SignInClassCode> self(this);
  isChecking = true;
  engine::Task<nlohmann::ordered_json> checking = requests->IsClassCodeValidAsync(std::move(classCode));
  nlohmann::ordered_json reply = co_await checking;
  if (!self) co_return;
  // Cleared ahead of the on-screen test, so leaving the page during a check does not leave the
  // button blocked.
  self->isChecking = false;
  if (!Accounts::IsOnScreen(self->page())) co_return;
  // A missing "statusCode" reads as null, which is not equal to 200, so it falls through to the
  // toast. The id must be a JSON integer: 17 passes, while "17" and 17.0 do not.
  if (reply.value("statusCode", nlohmann::ordered_json()) == nlohmann::ordered_json(200) && reply.contains("data") &&
      reply["data"].is_object() && reply["data"].contains("id") && reply["data"]["id"].is_number_integer()) {
    int id = reply["data"]["id"].get<int>();
    UIManager::Instance()->OpenPageAsync(FRAME_KEY::PAGE_CLASS_SIGN_IN_NAME, engine::Args{id}).Forget();
  } else {
    UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_signInFailed"), TOAST_CODE::ERROR);
  }
}

}  // namespace KIVO
