#include "app/network/NetworkManager.h"

namespace KIVO {

void NetworkManager::Initialize() {
  if (isAlreadyInitialized) return;
  isAlreadyInitialized = true;
}

}  // namespace KIVO
