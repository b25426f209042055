// The URL list and the network watch. A scene singleton, initialised last at start-up.
#pragma once

#include "app/framework/Singleton.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace KIVO {

class NetworkManager : public SingletonMono<NetworkManager> {
 public:
  static constexpr const char* kFullClassName = "KIVO.NetworkManager";

  // Called once by start-up; a second call does nothing.
  void Initialize();
};

KIVO_COMPONENT(NetworkManager);

}  // namespace KIVO
