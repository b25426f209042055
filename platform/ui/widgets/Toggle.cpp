/*
 * Flips an on/off flag by click, submit or code, and lets a group move its single "on" between
 * members. Membership is stored on both sides, in the toggle's group_ and the group's toggles_,
 * and SetGroup keeps the two in step. Set writes the flag and the mark first, then has the group
 * call back into Set on the others, and raises its own event last.
 */
#include "platform/ui/widgets/Toggle.h"

#include <algorithm>

#include "platform/ui/events/EventData.h"
#include "platform/ui/graphics/Graphic.h"

namespace engine {

ToggleGroup* Toggle::group() const { return group_.Get(); }

void Toggle::SetGroup(ToggleGroup* value) {
  if (ToggleGroup* old = group_.Get()) std::erase_if(old->toggles_, [&](const Ref<Toggle>& t) { return t.Get() == this; });
  group_ = Ref<ToggleGroup>(value);
  if (!value) return;
  // Added before the count, so with one toggle already on the count is 2 and the switch-off rule
  // in Set, which looks for exactly 1, lets this one go off.
  value->toggles_.emplace_back(this);
  // Joining a group that already has one on: this one yields.
  if (isOn_ && !value->allowSwitchOff && value->ActiveToggles().size() > 1) Set(false, false);
}

void Toggle::Set(bool value, bool notify) {
  ToggleGroup* g = group_.Get();
  // The last toggle on in a group that allows no switch-off stays on.
  if (!value && isOn_ && g && !g->allowSwitchOff && g->ActiveToggles().size() == 1) return;
  if (value == isOn_) return;
  isOn_ = value;
  if (Graphic* mark = graphic.Get()) mark->SetEnabled(value);
  if (value && g) g->NotifyToggleOn(this, notify);
  if (notify) onValueChanged.Invoke(value);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::LEFT || !IsActive() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnSubmit(BaseEventData& /*eventData*/) {
  if (IsActive() && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnDestroy() { SetGroup(nullptr); }

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  // Loops over a copy, because a listener raised below may call SetGroup and change toggles_.
  const std::vector<Ref<Toggle>> members = toggles_;
  for (const Ref<Toggle>& t : members) {
    Toggle* other = t.Get();
    if (!other || other == toggle || !other->isOn()) continue;
    // Bypass the switch-off rule: the group moves the single "on" to the new toggle.
    const bool keep = allowSwitchOff;
    allowSwitchOff = true;
    if (sendCallback) other->SetIsOn(false); else other->SetIsOnWithoutNotify(false);
    allowSwitchOff = keep;
  }
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (const Ref<Toggle>& t : toggles_)
    if (Toggle* toggle = t.Get(); toggle && toggle->isOn()) out.push_back(toggle);
  return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void Toggle::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v.Field("isOn", isOn_);
  v.Field("graphic", graphic);
  // Read into a copy so group_ still names the old group, which SetGroup needs to leave it
  // properly.
  Ref<ToggleGroup> g = group_;
  v.Field("group", g);
  if (v.IsReading() && !(g == group_)) SetGroup(g.Get());
  v.Field("onValueChanged", onValueChanged);
  // isOn_ was read without going through Set, so the mark is matched to it here.
  if (v.IsReading())
    if (Graphic* mark = graphic.Get()) mark->SetEnabled(isOn_);
}

void ToggleGroup::Fields(FieldVisitor& v) { v.Field("allowSwitchOff", allowSwitchOff); }

}  // namespace engine
