/*
 * Caches the root's canvas in a Ref, so a destroyed or missing one is looked up again next call.
 */
#include "app/framework/Frame.h"

namespace KIVO {

engine::Canvas* Frame::Canvas() {
  if (engine::Canvas* held = canvas_.Get()) return held;
  canvas_ = engine::Ref<engine::Canvas>(GetComponent<engine::Canvas>());
  return canvas_.Get();
}

void Frame::SetCanvasEnabled(bool enabled) {
  if (engine::Canvas* canvas = Canvas()) canvas->SetEnabled(enabled);
}

}  // namespace KIVO
