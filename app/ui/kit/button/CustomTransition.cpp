/*
 * Applies a button state to a graphic's colour or to a drop shadow. Both transitions map the state
 * to one of three configured values and write it immediately, ignoring the instant flag; the
 * shadow one goes through a fixed table of levels.
 */
#include "app/ui/kit/button/CustomTransition.h"

#include <array>
#include <stdexcept>

namespace KIVO {
namespace {

// By SHADOW_TYPE number: inset, size, spread, offset angle, offset distance, colour.
constexpr float kInnerAlpha = 0.32f;
// The row position is the enumerator's number, so rows and SHADOW_TYPE must keep the same order:
// TYPE_PLUS_01 is 3 and picks the fourth row, size 4 with spread 0.315.
const std::array<ShadowPreset, 9> kShadowLevels = {{
    {false, 0, 0, 0, 0, {0, 0, 0, 0}},
    {true, 15, 0, 45, 3, {0, 0, 0, kInnerAlpha}},
    {true, 30, 0, 45, 6, {0, 0, 0, kInnerAlpha}},
    {false, 4, 0.315f, 45, 1, {0, 0, 0, 0.31f}},
    {false, 14, 0.067f, 90, 4, {0, 0, 0, 0.31f}},
    {false, 20, 0, 90, 8, {0, 0, 0, 0.15f}},
    {false, 35, 0, 90, 13, {0, 0, 0, 0.15f}},
    {false, 60, 0, 90, 20, {0, 0, 0, 0.15f}},
    {false, 80, 0, 90, 30, {0, 0, 0, 0.15f}},
}};

}  // namespace

// The reference points into the static table and stays valid. The range check catches numbers cast
// to the enumeration, such as 9 or -1.
const ShadowPreset& ShadowLevelOf(SHADOW_TYPE type) {
  const int index = static_cast<int>(type);
  if (index < 0 || index >= static_cast<int>(kShadowLevels.size()))
    throw std::out_of_range("Specified argument was out of the range of valid values. (Parameter 'type')");
  return kShadowLevels[static_cast<size_t>(index)];
}

void ColorTransition::DoStateTransition(CustomTransitionState state, bool /*instant*/) {
  engine::Graphic* target = graphic.Get();
  if (!target) return;
  switch (state) {
    case CustomTransitionState::Pressed: target->color = pressedColor; break;
    case CustomTransitionState::Disabled: target->color = disabledColor; break;
    // Highlighted and Selected land here together with Normal.
    default: target->color = defaultColor; break;
  }
}

void ColorTransition::Fields(engine::FieldVisitor& v) {
  v.Field("graphic", graphic);
  v.Field("defaultColor", defaultColor);
  v.Field("pressedColor", pressedColor);
  v.Field("disabledColor", disabledColor);
}

void ShadowTransition::Awake() {
  // A shadow set beforehand wins over the one on this object.
  if (!shadow) shadow = engine::Ref<engine::DropShadow>(GetComponent<engine::DropShadow>());
}

void ShadowTransition::DoStateTransition(CustomTransitionState state, bool /*instant*/) {
  switch (state) {
    case CustomTransitionState::Pressed: SetShadow(pressedShadowType); break;
    case CustomTransitionState::Disabled: SetShadow(disabledShadowType); break;
    default: SetShadow(defaultShadowType); break;
  }
}

void ShadowTransition::SetShadow(SHADOW_TYPE type) {
  // Looked up before the shadow is tested, so a bad type throws even when there is no shadow to
  // change.
  const ShadowPreset& level = ShadowLevelOf(type);
  if (engine::DropShadow* effect = shadow.Get()) ShadowEffectExtension::SetShadowType(effect, level);
}

void ShadowTransition::Fields(engine::FieldVisitor& v) {
  v.Field("defaultShadowType", defaultShadowType);
  v.Field("pressedShadowType", pressedShadowType);
  v.Field("disabledShadowType", disabledShadowType);
  v.Field("shadow", shadow);
}

}  // namespace KIVO
