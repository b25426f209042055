// The user's sign-in state: the bearer token, the current user and class room. A scene singleton, initialised fourth at start-up.
#pragma once

#include "app/framework/Singleton.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace KIVO {

class UserManager : public SingletonMono<UserManager> {
 public:
  static constexpr const char* kFullClassName = "KIVO.UserManager";

  // Called once by start-up; a second call does nothing.
  void Initialize();
};

KIVO_COMPONENT(UserManager);

}  // namespace KIVO
