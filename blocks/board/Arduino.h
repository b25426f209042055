// The block board: the simple virtual board that block programs run on. It holds two pin tables of
// module views (filled in its circuit template), offers the pin operations that the block nodes and
// widgets call, answers every read as text, and switches the views of its digital table off whenever
// the execution status leaves Play. It shares no code with the sketch board (Simulation::Arduino).
#pragma once

#include <string>
#include <vector>

#include "blocks/board/Module.h"
#include "blocks/runner/CourseState.h"
#include "platform/core/events/Event.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"

namespace KIVO {

// One change of a view's visible state, with every pin the view stands at.
struct ModuleChange {
  Module* module = nullptr;
  std::vector<int> digitalPins;
  std::vector<int> analogPins;
  std::string what;
};

class Arduino : public engine::Behaviour, public engine::Serializable {
 public:
  // Indexed by digital pin number; an empty entry means nothing is wired there.
  std::vector<engine::Ref<Module>> modules;
  // Indexed by analog pin number (A0 is 0).
  std::vector<engine::Ref<Module>> analogModules;
  // Set in the template; nothing reads it.
  engine::Ref<engine::GameObject> circuitModules;
  std::vector<int> pwmPins{3, 5, 6, 9, 10, 11};

  // The first live board; a later one registers only once that one is destroyed.
  static Arduino* Instance() { return registry_.Get(); }

  void DigitalWrite(int pinNumber, bool value);
  // PWM pins pass the value on; other pins switch fully on from 128 and ignore lower values.
  void AnalogWrite(int pinNumber, int value);
  // "false" for an empty entry or a pin outside the table.
  std::string DigitalRead(int pinNumber, bool isAnalogPin);
  // "0" for an empty entry or a pin outside the table.
  std::string AnalogRead(int pinNumber);
  Module* GetDigitalModuleByPin(int pinNumber) const { return EntryOf(modules, pinNumber); }
  Module* GetAnalogModuleByPin(int pinNumber) const { return EntryOf(analogModules, pinNumber); }

  // The first entry whose object carries a T, searching the digital table and then the analog one.
  template <class T>
  T* GetModule() const {
    for (const auto* table : {&modules, &analogModules})
      for (const auto& entry : *table)
        if (Module* m = entry.Get())
          if (T* found = m->gameObject()->template GetComponent<T>()) return found;
    return nullptr;
  }
  // The T of the object at that digital pin, or none.
  template <class T>
  T* GetModule(int pin) const {
    Module* m = EntryOf(modules, pin);
    return m ? m->gameObject()->template GetComponent<T>() : nullptr;
  }

  // OffModule on every entry of the digital table in pin order (a view at several pins once per pin).
  void OffAllModules();

  // Raised once after every change of a tabled view's visible state.
  engine::Event<const ModuleChange&> moduleChanged;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  static Module* EntryOf(const std::vector<engine::Ref<Module>>& table, int pin);
  void OnExecutionStatusChanged(const ExecutionStatusChangedEventArgs& e);
  void RaiseChange(Module* module, const std::string& what);

  engine::ListenerId statusListener_ = 0;
  static inline engine::FirstInstanceRegistry<Arduino> registry_;
};

}  // namespace KIVO
