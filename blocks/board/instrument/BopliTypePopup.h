// The instrument's type selector: a select button that opens and closes the window of type buttons
// (turning its arrow), and one button per sound set, passed on through the hub, which forwards only
// a type that differs from the last one applied.
#pragma once

#include <vector>

#include "app/ui/kit/button/CustomButton.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Methods.h"
#include "platform/tween/ToggleAnimation.h"

namespace KIVO {

class BopliTypePopup : public engine::Behaviour {
 public:
  engine::Ref<DesignSystem::CustomButton> typeSelectButton;  // "Window/Type Select Button"
  engine::Ref<engine::Transform> typeSelectArrow;             // "Window/Type Select Button/Arrow"
  engine::Ref<engine::ToggleAnimation> window;                // "Window"
  std::vector<engine::Ref<DesignSystem::CustomButton>> typeButtons;  // under "Window/Type Group"
  bool isOpen = false;

  void OnToggleTypeSelect();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace KIVO
