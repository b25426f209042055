#include "app/audio/AudioManager.h"

namespace KIVO {

void AudioManager::Initialize() {
  if (isAlreadyInitialized) return;
  isAlreadyInitialized = true;
}

}  // namespace KIVO
