#include "app/user/UserManager.h"

namespace KIVO {

void UserManager::Initialize() {
  if (isAlreadyInitialized) return;
  isAlreadyInitialized = true;
}

}  // namespace KIVO
