// Runtime permissions by their platform name ("android.permission.RECORD_AUDIO"). A desktop has
// none to ask for, so every permission counts as granted unless a test denies it; requests are
// recorded, and a request grants the permission unless the test says the user refuses.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Permission {
 public:
  static bool HasUserAuthorizedPermission(const std::string& name);
  static void RequestUserPermission(const std::string& name);

  static void SetAuthorized(const std::string& name, bool authorized);
  static void SetGrantOnRequest(bool grant);
  static const std::vector<std::string>& requests();
};

}  // namespace engine
