#include "app/resources/ResourceManager.h"

namespace KIVO {

void ResourceManager::Initialize() {
  if (isAlreadyInitialized) return;
  isAlreadyInitialized = true;
}

}  // namespace KIVO
