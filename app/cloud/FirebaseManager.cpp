#include "app/cloud/FirebaseManager.h"

namespace KIVO {

void FirebaseManager::Initialize() {
  if (isAlreadyInitialized) return;
  isAlreadyInitialized = true;
}

}  // namespace KIVO
