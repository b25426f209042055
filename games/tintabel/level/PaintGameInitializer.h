// The start object of the paint-by-code scene: opens the level page behind the NILO loading popup
// and sets the touch drag threshold, which the block editor's long press and drags rely on.
#pragma once

#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace KIVO {

class PaintGameInitializer : public engine::Behaviour {
 public:
  void Awake() override;
};

}  // namespace KIVO
