/*
 * Writes shadow settings to a drop shadow and can lend it a preset for a while. SetShadowTemporary
 * stores the current settings in a shared table before overwriting them, and ResetShadow writes
 * them back and drops the entry.
 */
#include "app/ui/kit/button/ShadowEffectExtension.h"

#include "platform/core/loop/Loop.h"

namespace KIVO {
namespace {

// The remembered settings, by the effect's instance id (an address could be reused by a later
// effect); cleared between tests.
std::map<int, ShadowPreset>& TempPresets() {
  static std::map<int, ShadowPreset> table;
  // A static initialiser runs once, so the first use registers the reset hook and later calls add
  // no second one.
  [[maybe_unused]] static bool hooked = (engine::Loop::AddResetHook([] { table.clear(); }), true);
  return table;
}

}  // namespace

const std::map<Enum::SHADOW_PRESET_TYPE, ShadowPreset>& ShadowEffectExtension::presets() {
  static const engine::Color shade(96 / 255.0f, 97 / 255.0f, 112 / 255.0f, 82 / 255.0f);
  static const std::map<Enum::SHADOW_PRESET_TYPE, ShadowPreset> table = {
      {Enum::SHADOW_PRESET_TYPE::MINUS_01, {true, 15, 0, 45, 3, shade}},
      {Enum::SHADOW_PRESET_TYPE::MINUS_02, {true, 30, 0, 45, 6, shade}},
  };
  return table;
}

void ShadowEffectExtension::SetShadowTemporary(engine::DropShadow* effect, Enum::SHADOW_PRESET_TYPE type) {
  if (!effect) return;
  const auto preset = presets().find(type);
  if (preset == presets().end()) return;
  // try_emplace keeps an existing entry: after MINUS_01 and then MINUS_02, a reset returns to the
  // settings before MINUS_01.
  TempPresets().try_emplace(effect->GetInstanceID(), GetCurrentPreset(effect));
  SetShadowType(effect, preset->second);
}

void ShadowEffectExtension::ResetShadow(engine::DropShadow* effect) {
  if (!effect) return;
  auto& table = TempPresets();
  const auto remembered = table.find(effect->GetInstanceID());
  if (remembered == table.end()) return;
  SetShadowType(effect, remembered->second);
  // Without this the next temporary preset would keep the old entry and a later reset would
  // restore outdated settings.
  table.erase(remembered);
}

ShadowPreset ShadowEffectExtension::GetCurrentPreset(const engine::DropShadow* effect) {
  return {effect->inset, effect->size, effect->spread, effect->offsetAngle, effect->offsetDistance, effect->color};
}

// Expects a non-null effect; the callers here test it first.
void ShadowEffectExtension::SetShadowType(engine::DropShadow* effect, const ShadowPreset& preset) {
  effect->inset = preset.Inset;
  effect->size = preset.Size;
  effect->spread = preset.Spread;
  effect->offsetAngle = preset.OffsetAngle;
  effect->offsetDistance = preset.OffsetDistance;
  effect->color = preset.Color;
}

bool ShadowEffectExtension::HasTemporary(const engine::DropShadow* effect) {
  return effect && TempPresets().contains(effect->GetInstanceID());
}

}  // namespace KIVO
