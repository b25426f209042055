// A fold-out driven by a toggle on the same object: one object shows while on, another while off,
// and switching on plays a click sound (switching off is silent). ChildrenTranfromChangeEventTransmitter
// tells code when the set or order of its object's children changes.
#pragma once

#include <functional>

#include "app/audio/AudioTypes.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/ui/widgets/Toggle.h"

namespace KIVO {

class ExpansionToggle : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<engine::GameObject> activeGameObject;    // shown while on
  engine::Ref<engine::GameObject> disactiveGameObject;  // shown while off
  UI_SFX_TYPE clickSoundType = UI_SFX_TYPE::UI_CLICK_DEFAULT;
  engine::Ref<engine::Toggle> toggle_base;
  bool isSoundAdded = false;

  void OnValueChanged(bool isOn);
  void PlaySound(bool isOn);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Fields(engine::FieldVisitor& v) override;
};

class ChildrenTranfromChangeEventTransmitter : public engine::Behaviour, public engine::Serializable {
 public:
  std::function<void()> OnChildrenTranformChange;  // may be absent

  void OnTransformChildrenChanged() override {
    if (OnChildrenTranformChange) OnChildrenTranformChange();
  }
  void Fields(engine::FieldVisitor& /*v*/) override {}
};

}  // namespace KIVO
