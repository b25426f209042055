// The single door through which the app loads its content: assets and scenes by address or label, cached by address. A scene singleton, initialised first at start-up.
#pragma once

#include "app/framework/Singleton.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace KIVO {

class ResourceManager : public SingletonMono<ResourceManager> {
 public:
  static constexpr const char* kFullClassName = "KIVO.ResourceManager";

  // Called once by start-up; a second call does nothing.
  void Initialize();
};

KIVO_COMPONENT(ResourceManager);

}  // namespace KIVO
