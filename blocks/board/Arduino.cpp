// The block board: pin operations, the status rule and the read-back of its views.
#include "blocks/board/Arduino.h"

#include <algorithm>
#include <set>

namespace KIVO {

// Routes pin operations to the module views in two tables and sends the views' changes back out as
// one event. Each pin lookup goes through this function, which returns null for a negative pin,
// one past the table's end or an empty entry; callers then skip the write or return their default
// text. Awake hooks up the views, while OnEnable and OnDisable bracket the status subscription.
Module* Arduino::EntryOf(const std::vector<engine::Ref<Module>>& table, int pin) {
  if (pin < 0 || static_cast<size_t>(pin) >= table.size()) return nullptr;
  return table[static_cast<size_t>(pin)].Get();
}

// The tables must be filled before this runs, because a view added later gets no listener and its
// changes go unreported.
void Arduino::Awake() {
  registry_.Register(this);
  // Each view reports through the board once, however many pins it stands at.
  std::set<Module*> seen;
  for (const auto* table : {&modules, &analogModules})
    for (const auto& entry : *table) {
      Module* m = entry.Get();
      if (!m || !seen.insert(m).second) continue;
      // The listener is never removed from the view, so it holds a Ref and checks it on each call
      // in case the board has gone first.
      engine::Ref<Arduino> self(this);
      m->visibleStateChanged.AddListener([self](Module* changed, const std::string& what) {
        if (Arduino* board = self.Get()) board->RaiseChange(changed, what);
      });
    }
}

void Arduino::OnEnable() {
  engine::Ref<Arduino> self(this);
  statusListener_ = CourseState::ExecutionStatusChanged.AddListener(
      [self](CourseState*, const ExecutionStatusChangedEventArgs& e) {
        if (Arduino* board = self.Get()) board->OnExecutionStatusChanged(e);
      });
}

void Arduino::OnDisable() {
  CourseState::ExecutionStatusChanged.RemoveListener(statusListener_);
  statusListener_ = 0;
}

void Arduino::OnExecutionStatusChanged(const ExecutionStatusChangedEventArgs& e) {
  if (e.ExecutionStatus != CourseState::ExecutionStatus::Play) OffAllModules();
}

void Arduino::DigitalWrite(int pinNumber, bool value) {
  if (Module* m = EntryOf(modules, pinNumber)) m->DigitalWrite(value);
}

void Arduino::AnalogWrite(int pinNumber, int value) {
  Module* m = EntryOf(modules, pinNumber);
  if (!m) return;
  if (std::find(pwmPins.begin(), pwmPins.end(), pinNumber) != pwmPins.end()) {
    m->AnalogWrite(value);
  } else if (value >= 128) {
    // Without PWM a pin is either high or left as it was.
    m->DigitalWrite(true);
  }
}

std::string Arduino::DigitalRead(int pinNumber, bool isAnalogPin) {
  Module* m = EntryOf(isAnalogPin ? analogModules : modules, pinNumber);
  return m ? m->DigitalRead() : "false";
}

std::string Arduino::AnalogRead(int pinNumber) {
  Module* m = EntryOf(analogModules, pinNumber);
  return m ? m->AnalogRead() : "0";
}

void Arduino::OffAllModules() {
  for (const auto& entry : modules)
    if (Module* m = entry.Get()) m->OffModule();
}

// Pins are looked up afresh for each change: a view at digital pins 3 and 5 gives one event with
// digitalPins {3, 5}.
void Arduino::RaiseChange(Module* module, const std::string& what) {
  ModuleChange change;
  change.module = module;
  change.what = what;
  for (size_t i = 0; i < modules.size(); ++i)
    if (modules[i].Get() == module) change.digitalPins.push_back(static_cast<int>(i));
  for (size_t i = 0; i < analogModules.size(); ++i)
    if (analogModules[i].Get() == module) change.analogPins.push_back(static_cast<int>(i));
  moduleChanged.Invoke(change);
}

void Arduino::Fields(engine::FieldVisitor& v) {
  // pwmPins isn't visited here, so these fields don't carry it.
  v.Field("modules", modules);
  v.Field("analogModules", analogModules);
  v.Field("circuitModules", circuitModules);
}

}  // namespace KIVO
