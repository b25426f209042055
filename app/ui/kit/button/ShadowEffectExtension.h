// Shadow presets put on any drop shadow for a while: SetShadowTemporary remembers the effect's six
// settings and applies a preset, ResetShadow puts the remembered ones back. One remembered entry per
// effect: a second SetShadowTemporary keeps the first remembered settings (so the reset still
// restores the original look), and a reset with nothing remembered changes nothing.
#pragma once

#include <map>

#include "app/common/Enum.h"
#include "platform/core/math/Color.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

struct ShadowPreset {
  bool Inset = false;
  float Size = 0;
  float Spread = 0;
  float OffsetAngle = 0;
  float OffsetDistance = 0;
  engine::Color Color{0, 0, 0, 0};
};

class ShadowEffectExtension {
 public:
  static void SetShadowTemporary(engine::DropShadow* effect, Enum::SHADOW_PRESET_TYPE type);
  static void ResetShadow(engine::DropShadow* effect);
  static ShadowPreset GetCurrentPreset(const engine::DropShadow* effect);
  // Sets inset, size, spread, offset angle, offset distance and colour, in that order.
  static void SetShadowType(engine::DropShadow* effect, const ShadowPreset& preset);

  static const std::map<Enum::SHADOW_PRESET_TYPE, ShadowPreset>& presets();
  // Whether the effect has remembered settings.
  static bool HasTemporary(const engine::DropShadow* effect);
};

}  // namespace KIVO
