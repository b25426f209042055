/*
 * Keeps the signed-in user and class room and fills them from the server's reply. LoadUserData
 * sends the token, checks the reply's "success" flag and passes "data" to the readers above it,
 * which build new records or throw UnreadableReply. The stored records are replaced only after the
 * reading has succeeded. A guest token skips the request, and SignOutUser drops the token and both
 * records.
 */
#include "app/user/UserManager.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "app/common/Constants.h"
#include "app/network/api/KivoApiRequest.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/Ref.h"
#include "platform/device/prefs/Prefs.h"

namespace KIVO {
namespace {

using Json = KivoApiRequest::Json;
using Status = Enum::USER_DATA_REQUEST_STATUS;

// A type of its own, so the catch around the reading takes these faults and no others. The message
// is placed in the middle of a log sentence that adds the full stop, so it carries none itself.
struct UnreadableReply : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Treats an explicit null like a missing member. The pointer leads into the given object and is
// good only as long as that object lives unchanged.
const Json* Member(const Json& object, const char* name) {
  auto it = object.find(name);
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

// Ids are read whole as 64-bit numbers; a fraction is dropped.
int64_t ReadId(const Json& object, const char* name) {
  // Unlike the text and boolean readers there is no default: a missing or null id makes the reply
  // unreadable.
  const Json* value = Member(object, name);
  if (!value || !value->is_number()) throw UnreadableReply(std::string("\"") + name + "\" is not a number");
  // Has to come before the integer test, which is true for unsigned numbers as well. A value above
  // the signed range is held at the maximum, where a plain cast would turn 18446744073709551615
  // into -1.
  if (value->is_number_unsigned()) {
    uint64_t u = value->get<uint64_t>();
    return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                            : static_cast<int64_t>(u);
  }
  if (value->is_number_integer()) return value->get<int64_t>();
  // Cuts towards zero: 12.9 gives 12 and -3.7 gives -3.
  double d = std::trunc(value->get<double>());
  // Casting a double outside the 64-bit range is undefined, so values from 9.2e18 on, a little
  // below the real limit of about 9.223e18, go straight to the maximum.
  if (d >= 9.2e18) return std::numeric_limits<int64_t>::max();
  if (d <= -9.2e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);
}

// Missing or null reads as the default; another kind makes the reply unreadable.
std::string ReadString(const Json& object, const char* name, std::string fallback = {}) {
  const Json* value = Member(object, name);
  if (!value) return fallback;
  if (!value->is_string()) throw UnreadableReply(std::string("\"") + name + "\" is not a text");
  return value->get<std::string>();
}

// Strict about the kind: 0, 1 or "true" in place of a boolean throws, while a missing or null
// member is false.
bool ReadBool(const Json& object, const char* name) {
  const Json* value = Member(object, name);
  if (!value) return false;
  if (!value->is_boolean()) throw UnreadableReply(std::string("\"") + name + "\" is not a boolean");
  return value->get<bool>();
}

// Only the id is required: {"id": 42} gives uid "42", empty e-mail and name, and the e-mail
// provider.
Data::User::User ReadUser(const Json& data) {
  Data::User::User user;
  user.uid = std::to_string(ReadId(data, "id"));
  user.email = ReadString(data, "email");
  user.name = ReadString(data, "nickName");
  user.isTemp = ReadBool(data, "isTemp");
  // "E" has no branch of its own in ProviderOf and reaches EMAIL as its fallback.
  user.authProvider = UserManager::ProviderOf(ReadString(data, "authProvider", "E"));
  // Other providers keep no ministry even if the reply has one, and a null leaves it unset rather
  // than empty.
  if (user.authProvider == Enum::AUTH_PROVIDER::MICROSOFT && Member(data, "ministry"))
    user.ministry = ReadString(data, "ministry");
  return user;
}

// Leaves schoolId empty and endDate at its minimum. HasClassRoom is still true for the result,
// because classRoomId is always filled.
Data::User::ClassRoom ReadClassRoom(const Json& department) {
  if (!department.is_object()) throw UnreadableReply("\"department\" is not an object");
  Data::User::ClassRoom room;
  room.classRoomId = std::to_string(ReadId(department, "id"));
  room.classRoomName = ReadString(department, "name");
  room.isActivated = ReadBool(department, "isActivated");
  // Without a creation date startDate stays at the minimum; a date that is present but malformed
  // rejects the whole reply.
  if (const Json* createdAt = Member(department, "createdAt")) {
    if (!createdAt->is_string()) throw UnreadableReply("\"createdAt\" is not a text");
    std::optional<engine::DateTime> start = engine::DateTime::ParseIso(createdAt->get<std::string>());
    if (!start) throw UnreadableReply("\"createdAt\" is not a date-time");
    room.startDate = *start;  // already local; a text without a zone was taken as UTC
  }
  return room;
}

}  // namespace

void UserManager::Initialize() {
  if (isAlreadyInitialized) return;
  isAlreadyInitialized = true;
}

// Even a read creates the record. A reference from here follows a later replacement, which assigns
// in place, but must not be used after SignOutUser has destroyed the record. CurrentClassRoom
// works the same way.
Data::User::User& UserManager::CurrentUser() {
  if (!currentUser) currentUser.emplace();
  return *currentUser;
}

Data::User::ClassRoom& UserManager::CurrentClassRoom() {
  if (!currentClassRoom) currentClassRoom.emplace();
  return *currentClassRoom;
}

// Clears the stored token along with the one in memory. The next CurrentUser call makes a blank
// user whose provider is EMAIL, so signed out does not count as anonymous.
void UserManager::SignOutUser() {
  engine::Prefs::DeleteKey(USER_TOKEN_KEY);
  UserToken.clear();
  currentUser.reset();
  currentClassRoom.reset();
}

// Replaces the user only; the token and the class room stay as they are.
void UserManager::SetUserAnonymous() {
  const std::string anonymous(Const::ANONYMOUS);
  Data::User::User guest;
  guest.uid = guest.email = guest.name = anonymous;
  guest.authProvider = Enum::AUTH_PROVIDER::ANONYMOUS;
  currentUser = std::move(guest);
}

// The match is exact and case-sensitive, so "g" gives EMAIL.
Enum::AUTH_PROVIDER UserManager::ProviderOf(std::string_view code) {
  if (code == "G") return Enum::AUTH_PROVIDER::GOOGLE;
  if (code == "A") return Enum::AUTH_PROVIDER::APPLE;
  if (code == "M") return Enum::AUTH_PROVIDER::MICROSOFT;
  if (code == Const::ANONYMOUS) return Enum::AUTH_PROVIDER::ANONYMOUS;
  return Enum::AUTH_PROVIDER::EMAIL;
}

engine::Task<Status> UserManager::LoadUserData() {
  // A guest has no account on the server: its token would only be refused.
  if (UserToken == Const::ANONYMOUS) {
    SetUserAnonymous();
    co_return Status::SUCCESS;
  }
  // This object may be destroyed while the request is pending. The reference tells after the await
  // whether it still exists, and no member may be touched before that check.
  engine::Ref<UserManager> self(this);
  Json reply;
  try {
    KivoApiRequest request;
    request.SetToken(UserToken);
    engine::Task<Json> get = request.GetAsync(USER_DATA_PATH);
    reply = co_await get;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("The user data request failed: ") + e.what());
    co_return Status::UNKOWN_ERROR;
  }
  if (!self) co_return Status::UNKOWN_ERROR;
  // A reply without this member, such as an empty one, counts as no answer, unlike an explicit
  // false.
  auto success = reply.find("success");
  if (success == reply.end()) {
    engine::Log::Error("The user data request got no reply from the server.");
    co_return Status::UNKOWN_ERROR;
  }
  if (!success->is_boolean()) {
    engine::Log::Error("The user data reply could not be read: \"success\" is not a boolean.");
    co_return Status::UNKOWN_ERROR;
  }
  // Needs the kind check above, because get<bool> throws on other kinds outside any try here. The
  // token and records are left alone, so signing out is up to the caller.
  if (!success->get<bool>()) co_return Status::UNAUTHORIZED;
  // Read into temporaries and committed together, so a fault halfway leaves both records as they were.
  try {
    auto data = reply.find("data");
    if (data == reply.end() || !data->is_object()) throw UnreadableReply("\"data\" is not an object");
    Data::User::User user = ReadUser(*data);
    std::optional<Data::User::ClassRoom> room;
    // With no department the room stays unset, and the commit below then replaces the user only.
    if (const Json* department = Member(*data, "department")) room = ReadClassRoom(*department);
    currentUser = std::move(user);
    if (room) currentClassRoom = std::move(room);
  } catch (const UnreadableReply& e) {
    engine::Log::Error(std::string("The user data reply could not be read: ") + e.what() + ".");
    co_return Status::UNKOWN_ERROR;
  }
  co_return Status::SUCCESS;
}

}  // namespace KIVO
