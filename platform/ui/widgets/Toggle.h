// An on/off widget and the group that keeps at most one of its toggles on. Writing a new value
// raises onValueChanged; writing the same one raises nothing. In a group the old toggle goes off
// (and says so) before the new one reports on, so listeners never see two toggles on at once.
#pragma once

#include <vector>

#include "platform/ui/events/Event.h"
#include "platform/ui/widgets/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClick, public ISubmit {
 public:
  Event<bool> onValueChanged;
  Ref<Graphic> graphic;  // shown while on

  bool isOn() const { return isOn_; }
  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }
  ToggleGroup* group() const;
  void SetGroup(ToggleGroup* value);

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;
  void OnDestroy() override;
  void Fields(FieldVisitor& v) override;

 private:
  void Set(bool value, bool notify);
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

class ToggleGroup : public Behaviour, public Serializable {
 public:
  bool allowSwitchOff = false;

  // Turns every other toggle of the group off (raising their events when sendCallback).
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
  std::vector<Toggle*> ActiveToggles() const;
  bool AnyTogglesOn() const;
  void Fields(FieldVisitor& v) override;

 private:
  friend class Toggle;
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
