// The state visuals of the design system's button: CustomButton hands every state change to its
// CustomTransition targets. ColorTransition recolours a graphic; ShadowTransition switches a drop
// shadow between the design system's fixed shadow levels (SHADOW_TYPE), each a row of one table.
#pragma once

#include "app/ui/kit/button/ShadowEffectExtension.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

// The numbers equal those of engine::SelectionState.
enum class CustomTransitionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

// Minus levels are inner shadows (pressed in), plus levels outer shadows of rising elevation.
enum class SHADOW_TYPE {
  TYPE_00 = 0,
  TYPE_MINUS_01 = 1,
  TYPE_MINUS_02 = 2,
  TYPE_PLUS_01 = 3,
  TYPE_PLUS_02 = 4,
  TYPE_PLUS_03 = 5,
  TYPE_PLUS_04 = 6,
  TYPE_PLUS_05 = 7,
  TYPE_PLUS_06 = 8,
};

// The settings of a shadow level; a value outside the enumeration throws std::out_of_range naming
// "type".
const ShadowPreset& ShadowLevelOf(SHADOW_TYPE type);

class CustomTransition : public engine::Behaviour, public engine::Serializable {
 public:
  virtual void DoStateTransition(CustomTransitionState /*state*/, bool /*instant*/) {}
  void Fields(engine::FieldVisitor& /*v*/) override {}
};

// Pressed shows pressedColor, Disabled disabledColor, every other state defaultColor, at once.
class ColorTransition : public CustomTransition {
 public:
  engine::Ref<engine::Graphic> graphic;
  engine::Color defaultColor = engine::Color::white;
  engine::Color pressedColor = engine::Color::white;
  engine::Color disabledColor = engine::Color::white;

  void DoStateTransition(CustomTransitionState state, bool instant) override;
  void Fields(engine::FieldVisitor& v) override;
};

// Pressed shows pressedShadowType, Disabled disabledShadowType, every other state defaultShadowType.
// Without a shadow set on the template it takes the drop shadow of its own object at creation.
class ShadowTransition : public CustomTransition {
 public:
  SHADOW_TYPE defaultShadowType = SHADOW_TYPE::TYPE_00;
  SHADOW_TYPE pressedShadowType = SHADOW_TYPE::TYPE_00;
  SHADOW_TYPE disabledShadowType = SHADOW_TYPE::TYPE_00;
  engine::Ref<engine::DropShadow> shadow;

  void Awake() override;
  void DoStateTransition(CustomTransitionState state, bool instant) override;
  // Writes the level's six settings at once; a value outside the enumeration throws
  // std::out_of_range naming "type" and leaves the shadow as it was. No shadow: nothing.
  void SetShadow(SHADOW_TYPE type);
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace KIVO
