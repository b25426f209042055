// Leaving the current class room, shared by the account page and the stand-alone leave popup: the
// user data is read for "isTemp", the leave is sent, and only a leave the server accepted clears
// the class room; a temporary account, which exists only through its class, then ends signed out
// on the app-start page. Any failure shows "message_load_failed" and changes nothing.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/tasks/Task.h"

namespace KIVO::Accounts {

using Json = nlohmann::ordered_json;

// Whether the reply says "success": true.
bool IsSuccessReply(const Json& reply);
// The object under "data", or null.
const Json* DataOf(const Json& reply);

// GET "/user/users", PUT "/user/users/department/" + id + "/out"; true once the class was left.
// onLeft runs right after the class room was cleared, before a temporary account is signed out.
engine::Task<bool> LeaveClassAsync(std::string classRoomId, std::function<void()> onLeft = nullptr);
std::string LeavePath(const std::string& classRoomId);

}  // namespace KIVO::Accounts
