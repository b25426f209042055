/*
 * Hooks two listeners onto the toggle found on the same object: Awake adds the one that swaps the
 * two panels, Start the one that plays the sound. OnEnable applies the toggle's present state
 * directly, so the panels match it without waiting for a change event.
 */
#include "app/ui/kit/layout/ExpansionToggle.h"

#include "app/audio/AudioManager.h"

namespace KIVO {

void ExpansionToggle::Awake() {
  toggle_base = engine::Ref<engine::Toggle>(GetComponent<engine::Toggle>());
  if (engine::Toggle* toggle = toggle_base.Get()) toggle->onValueChanged.AddListener([this](bool on) { OnValueChanged(on); });
}

void ExpansionToggle::OnEnable() {
  if (const engine::Toggle* toggle = toggle_base.Get()) OnValueChanged(toggle->isOn());
}

void ExpansionToggle::Start() {
  // Guards against a second sound listener, which would play the click twice per switch.
  if (isSoundAdded) return;
  if (engine::Toggle* toggle = toggle_base.Get()) toggle->onValueChanged.AddListener([this](bool on) { PlaySound(on); });
  isSoundAdded = true;
}

void ExpansionToggle::OnValueChanged(bool isOn) {
  if (engine::GameObject* shown = activeGameObject.Get()) shown->SetActive(isOn);
  if (engine::GameObject* hidden = disactiveGameObject.Get()) hidden->SetActive(!isOn);
}

void ExpansionToggle::PlaySound(bool isOn) {
  if (isOn) AudioManager::Instance()->PlaySfx(clickSoundType);
}

void ExpansionToggle::Fields(engine::FieldVisitor& v) {
  v.Field("activeGameObject", activeGameObject);
  v.Field("disactiveGameObject", disactiveGameObject);
  v.Field("clickSoundType", clickSoundType);
}

}  // namespace KIVO
