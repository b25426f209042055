/*
 * Runs the leave as two awaited requests: the first reply yields isTemp, the second decides
 * whether local state changes. Each reply goes through IsSuccessReply, and a failure returns false
 * before the class room is touched.
 */
#include "accounts/classroom/LeaveClass.h"

#include "app/framework/UIManager.h"
#include "app/network/api/KivoApiRequest.h"
#include "app/user/UserManager.h"
#include "app/util/UtilMethod.h"
#include "platform/net/UrlEncoding.h"

namespace KIVO::Accounts {

bool IsSuccessReply(const Json& reply) {
  auto success = reply.find("success");
  // The type check comes first because get<bool> throws on another type; "success": 1 thus counts
  // as a failure.
  return success != reply.end() && success->is_boolean() && success->get<bool>();
}

const Json* DataOf(const Json& reply) {
  auto data = reply.find("data");
  // The pointer leads into reply and is valid only as long as reply lives.
  return data != reply.end() && data->is_object() ? &*data : nullptr;
}

std::string LeavePath(const std::string& classRoomId) {
  return "/user/users/department/" + engine::net::EscapePathSegment(classRoomId) + "/out";
}

engine::Task<bool> LeaveClassAsync(std::string classRoomId, std::function<void()> onLeft) {
  KivoApiRequest request;
  request.SetToken(UserManager::Instance()->UserToken);
  engine::Task<Json> reading = request.GetAsync(UserManager::USER_DATA_PATH);
  Json user = co_await reading;
  const Json* data = IsSuccessReply(user) ? DataOf(user) : nullptr;
  if (!data) {
    UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_load_failed"), TOAST_CODE::ERROR);
    co_return false;
  }
  auto isTempField = data->find("isTemp");
  bool isTemp = isTempField != data->end() && isTempField->is_boolean() && isTempField->get<bool>();

  // Read afresh, so a token changed during the first wait is the one sent.
  request.SetToken(UserManager::Instance()->UserToken);
  engine::Task<Json> leaving = request.PutAsync(LeavePath(classRoomId));
  Json left = co_await leaving;
  if (!IsSuccessReply(left)) {
    UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_load_failed"), TOAST_CODE::ERROR);
    co_return false;
  }
  UserManager::Instance()->CurrentClassRoom().Exit();
  if (onLeft) onLeft();
  if (isTemp) {
    // The start page opens after the old frames are closed, so it is not closed with them.
    UIManager::Instance()->CloseAllFrames();
    UIManager::Instance()->OpenPageAsync(FRAME_KEY::PAGE_APP_START, {}).Forget();
    UserManager::Instance()->SignOutUser();
  }
  co_return true;
}

}  // namespace KIVO::Accounts
