// The records of who uses the app: the user (from the server, or the guest) and the class room the
// user belongs to. Plain values; UserManager holds the current ones.
#pragma once

#include <optional>
#include <string>

#include "app/common/Enum.h"
#include "platform/core/text/DateTime.h"

namespace Data::User {

class User {
 public:
  std::string uid;    // the server's id as decimal text, or "anonymous"
  std::string email;
  std::string name;   // nickname
  bool isTemp = false;
  KIVO::Enum::AUTH_PROVIDER authProvider = KIVO::Enum::AUTH_PROVIDER::EMAIL;
  std::optional<std::string> ministry;  // a Microsoft account's "ministry", else none

  bool IsAnonymous() const { return authProvider == KIVO::Enum::AUTH_PROVIDER::ANONYMOUS; }
};

class ClassRoom {
 public:
  std::string schoolId;
  std::string classRoomId;  // decimal text
  std::string classRoomName;
  bool isActivated = false;
  engine::DateTime startDate = engine::DateTime::MinValue;  // local time
  engine::DateTime endDate = engine::DateTime::MinValue;    // set by the accounts screens

  bool HasClassRoom() const { return !schoolId.empty() || !classRoomId.empty(); }
  // Leaves the class: ids and name empty, not activated, both dates the minimum.
  void Exit() { *this = ClassRoom{}; }
};

}  // namespace Data::User
