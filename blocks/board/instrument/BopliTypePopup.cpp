// The type selector's bindings, listeners and arrow.
#include "blocks/board/instrument/BopliTypePopup.h"

#include "app/util/GameObjectExtension.h"
#include "blocks/board/hub/GlobalStateManager.h"

namespace KIVO {

// Connects the selector's buttons to the hub. Awake finds the parts by their paths, OnEnable adds
// the click listeners and OnDisable removes them, so each enabling adds them just once. A type
// button's position in its group is the type number it sends.
void BopliTypePopup::Awake() {
  GameObjectExtension::LinkComponent(transform(), "Window/Type Select Button", typeSelectButton);
  if (engine::Transform* arrow = transform()->Find("Window/Type Select Button/Arrow")) typeSelectArrow = arrow;
  GameObjectExtension::LinkComponent(transform(), "Window", window);
  typeButtons.clear();
  if (engine::Transform* group = transform()->Find("Window/Type Group"))
    for (DesignSystem::CustomButton* button : group->GetComponentsInChildren<DesignSystem::CustomButton>(true))
      typeButtons.emplace_back(button);
}

void BopliTypePopup::OnEnable() {
  // The listener holds a reference that is checked at the click, not a bare pointer to the popup.
  engine::Ref<BopliTypePopup> self(this);
  if (DesignSystem::CustomButton* select = typeSelectButton.Get())
    select->onClick.AddListener([self] {
      if (BopliTypePopup* popup = self.Get()) popup->OnToggleTypeSelect();
    });
  for (size_t i = 0; i < typeButtons.size(); ++i) {
    DesignSystem::CustomButton* button = typeButtons[i].Get();
    if (!button) continue;
    // Copied into the listener, so each button keeps its own number after the loop ends.
    const int type = static_cast<int>(i);
    button->onClick.AddListener([type] { GlobalStateManager::Instance().SetBopliControllerType(type); });
  }
}

void BopliTypePopup::OnDisable() {
  if (DesignSystem::CustomButton* select = typeSelectButton.Get()) select->onClick.RemoveAllListeners();
  for (const auto& button : typeButtons)
    if (button) button->onClick.RemoveAllListeners();
}

void BopliTypePopup::OnToggleTypeSelect() {
  // Flipped before the arrow is turned, so the first toggle goes from false to true and gives 180
  // degrees.
  isOpen = !isOpen;
  if (engine::Transform* arrow = typeSelectArrow.Get())
    arrow->SetLocalEulerAngles(isOpen ? engine::Vector3{0, 0, 180} : engine::Vector3{0, 0, 0});
  if (engine::ToggleAnimation* toggle = window.Get()) toggle->Play();
}

}  // namespace KIVO
