#include "app/framework/Frame.h"

#include "platform/core/objects/ComponentRegistry.h"

namespace KIVO {

engine::Behaviour* Frame::Canvas() {
  if (engine::Behaviour* held = canvas_.Get()) return held;
  for (const auto& component : gameObject()->components()) {
    if (engine::ComponentRegistry::NameOf(*component) != "Canvas") continue;
    canvas_ = engine::Ref<engine::Behaviour>(dynamic_cast<engine::Behaviour*>(component.get()));
    break;
  }
  return canvas_.Get();
}

void Frame::SetCanvasEnabled(bool enabled) {
  if (engine::Behaviour* canvas = Canvas()) canvas->SetEnabled(enabled);
}

}  // namespace KIVO
