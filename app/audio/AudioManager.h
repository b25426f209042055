// Background music and interface sounds, with their mute states in preferences. A scene singleton, initialised third at start-up.
#pragma once

#include "app/framework/Singleton.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace KIVO {

class AudioManager : public SingletonMono<AudioManager> {
 public:
  static constexpr const char* kFullClassName = "KIVO.AudioManager";

  // Called once by start-up; a second call does nothing.
  void Initialize();
};

KIVO_COMPONENT(AudioManager);

}  // namespace KIVO
