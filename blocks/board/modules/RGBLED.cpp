// RGBLED: colour and light pictures, gated.
#include "blocks/board/modules/RGBLED.h"

#include "app/util/GameObjectExtension.h"
#include "blocks/board/modules/ViewText.h"

namespace KIVO {

// Colours two child pictures that Bind looks up once and keeps. SetColor checks assembly and both
// references before it writes, so the pictures change together or not at all, and OffModule goes
// through the same checks.
bool RGBLED::Bind() {
  if (!bound_) {
    bound_ = true;
    GameObjectExtension::LinkComponent(transform(), "Option/Color", color_);
    GameObjectExtension::LinkComponent(transform(), "Option/Light", light_);
  }
  return color_ && light_;
}

void RGBLED::SetColor(float r, float g, float b, float a) {
  if (!IsAssembled() || !Bind()) return;
  color_->color = engine::Color(r, g, b, a);
  light_->color = engine::Color(1, 1, 1, a);
  ReportChange("color " + ViewText::Of(color_->color));
}

void RGBLED::OffModule() { SetColor(1, 1, 1, 0); }

}  // namespace KIVO
