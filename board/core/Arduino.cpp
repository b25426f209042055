// The board: wiring, pin modes, the sketch clock and the first-matching rules of each pin operation.
#include "board/core/Arduino.h"

#include <fmt/format.h>

#include <algorithm>
#include <type_traits>
#include <utility>

#include "board/core/BoardFailure.h"
#include "board/core/Pins.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"

namespace Simulation {

namespace {

using PIN_MODE = KIVO::Enum::PIN_MODE;

// Carries out a sketch's pin operations on the modules wired to the board. Initialize turns the
// serialized wiring lists into maps from pin or analog index to module, gives wired digital pins
// the INPUT mode and resets the modules; before it runs, the maps are empty. Each operation then
// looks its module up in those maps and, apart from PinMode, runs inside Run, which reports the
// outcome through onPinOperation. Missing modules are ignored by plain reads and digital writes,
// but raise a BoardFailure in analog writes, tones and pulse reads of an INPUT pin. A stopwatch
// beside the maps serves as the sketch clock.
PinOperation Op(PIN_OPERATION operation, int pinNumber, double value = 0) {
  PinOperation op;
  op.operation = operation;
  op.pinNumber = pinNumber;
  op.value = value;
  return op;
}

bool IsPwmPin(int pinNumber) {
  return std::ranges::find(Arduino::PWM_PIN_NUMBERS, pinNumber) != Arduino::PWM_PIN_NUMBERS.end();
}

// Runs one pin operation and traces it once it ran or failed; a module's failure learns the pin. A read
// (a body with a result) is traced with the value it gave.
template <class F>
auto Run(PinOperation op, const engine::Event<const PinOperation&>& trace, F&& body) {
  using R = decltype(body());
  try {
    // A void body has no result to store, so the two cases need separate code; its trace keeps the
    // value that was passed in.
    if constexpr (std::is_void_v<R>) {
      body();
      trace.Invoke(op);
    } else {
      R result = body();
      // The operation was taken by value, so the result is written into this call's own copy. A
      // double holds both the int and the float results of the reads.
      op.value = static_cast<double>(result);
      trace.Invoke(op);
      return result;
    }
  } catch (const BoardFailure& failure) {
    // Listeners hear of the failure before it leaves, so a trace already shows the failed
    // operation when the caller handles the exception.
    op.failed = true;
    trace.Invoke(op);
    throw failure.AtPin(op.pinNumber);
  } catch (...) {
    op.failed = true;
    trace.Invoke(op);
    // A bare throw passes the original exception on with its type intact; there is no pin to add
    // to a foreign exception.
    throw;
  }
}

}  // namespace

// The strings are the keys under which the visitor meets the fields, so stored wiring depends on
// them.
void DigitalModulePair::Fields(engine::FieldVisitor& v) {
  v.Field("pinNumber", pinNumber);
  v.Field("digitalModule", digitalModule);
}

void AnalogModulePair::Fields(engine::FieldVisitor& v) {
  v.Field("pinNumber", pinNumber);
  v.Field("analogModule", analogModule);
}

const char* ToString(PIN_OPERATION operation) {
  switch (operation) {
    case PIN_OPERATION::PIN_MODE: return "pinMode";
    case PIN_OPERATION::DIGITAL_WRITE: return "digitalWrite";
    case PIN_OPERATION::DIGITAL_READ: return "digitalRead";
    case PIN_OPERATION::ANALOG_WRITE: return "analogWrite";
    case PIN_OPERATION::ANALOG_READ: return "analogRead";
    case PIN_OPERATION::PULSE_IN: return "pulseIn";
    case PIN_OPERATION::TONE: return "tone";
    case PIN_OPERATION::NO_TONE: return "noTone";
  }
  // Reached for a value outside the enumeration; the switch has no default, so a compiler can warn
  // when a new operation lacks a name.
  return "?";
}

// Reads show their result and other operations their arguments: "pulseIn(7) -> 2.5", but
// "pulseIn(7) failed" when it threw, since there is no result to show then.
std::string ToString(const PinOperation& op) {
  std::string text;
  switch (op.operation) {
    case PIN_OPERATION::DIGITAL_READ:
    case PIN_OPERATION::ANALOG_READ:
    case PIN_OPERATION::PULSE_IN:
      text = fmt::format("{}({})", ToString(op.operation), op.pinNumber);
      if (!op.failed) text += fmt::format(" -> {}", op.value);
      break;
    case PIN_OPERATION::NO_TONE: text = fmt::format("noTone({})", op.pinNumber); break;
    default:
      // The bracket stays open so that a timed tone can add its duration as a third argument.
      text = fmt::format("{}({}, {}", ToString(op.operation), op.pinNumber, op.value);
      if (op.duration) text += fmt::format(", {}", *op.duration);
      text += ")";
      break;
  }
  if (op.failed) text += " failed";
  return text;
}

template <class M>
Arduino::Wired<M> Arduino::Wire(M* module) {
  // Keeps the interface pointer together with a reference to the engine object behind it. The
  // interface is cast across to that object, which gives null if the module is not one.
  return Wired<M>{module, engine::Ref<engine::Object>(dynamic_cast<engine::Object*>(module))};
}

void Arduino::LogWiringError(const std::string& what) const {
  engine::Log::Error(fmt::format("Simulation.Arduino on \"{}\": {}", gameObject()->name, what));
}

// One pin map from its wiring list, in list order; a bad entry is logged and skipped.
template <class M, class Pair>
void Arduino::BuildMap(const std::vector<Pair>& pairs, engine::Ref<engine::GameObject> Pair::*object,
                       std::map<int, Wired<M>>& map, const Names& names) {
  // Clearing first lets Initialize run again after the wiring changed without keeping old entries.
  map.clear();
  for (size_t i = 0; i < pairs.size(); ++i) {
    const Pair& pair = pairs[i];
    // Built up front because all three messages begin with it, for example "digitalModulePairs[2]
    // (pin 7)".
    const std::string entry = fmt::format("{}[{}] ({} {})", names.list, i, names.key, pair.pinNumber);
    // The member pointer names the object field, which differs between the two pair types, so one
    // function serves both lists.
    engine::GameObject* go = (pair.*object).Get();
    if (!go) {
      LogWiringError(entry + " has no object; skipped");
      continue;
    }
    M* module = go->GetComponent<M>();
    if (!module) {
      LogWiringError(fmt::format("{}: \"{}\" has no {} module; skipped", entry, go->name, names.kind));
      continue;
    }
    // Tested after the object and module checks, so a bad entry does not claim its pin: if the
    // first entry for pin 7 has no object and the second has a module, the second is wired.
    if (map.contains(pair.pinNumber)) {
      LogWiringError(fmt::format("{} lists the {} again; the first entry is kept", entry, names.key));
      continue;
    }
    map[pair.pinNumber] = Wire(module);
  }
}

// The order matters: the modes are derived from the digital map, and Stop resets the modules found
// in both maps.
void Arduino::Initialize() {
  BuildMap(digitalModulePairs, &DigitalModulePair::digitalModule, digitalModules_,
           {"digitalModulePairs", "pin", "digital"});
  BuildMap(analogModulePairs, &AnalogModulePair::analogModule, analogModules_, {"analogModulePairs", "index", "analog"});
  // Drops modes set by an earlier run. Afterwards a pin outside the digital map has no mode at all
  // until PinMode gives it one.
  digitalPinModes_.clear();
  for (const auto& [pin, wired] : digitalModules_) digitalPinModes_[pin] = PIN_MODE::INPUT;
  Stop(true);
}

// Restarts the sketch clock from zero and leaves modules and pin modes alone.
void Arduino::Reset() { stopwatch_ = engine::Stopwatch::StartNew(); }

// Initialize passes true, which leaves the stopwatch untouched; otherwise the clock halts before
// the modules are reset.
void Arduino::Stop(bool isfirst) {
  if (!isfirst) stopwatch_.Stop();
  // A module wired to several pins is reset once per pin.
  std::vector<const IModule*> reset;
  auto resetModule = [&reset](IModule* module) {
    engine::Guard([module] { module->Reset(); }, "module reset");
    // Repeats in this list do no more than lengthen it, as it is just searched for modules that
    // had their reset.
    reset.push_back(module);
  };
  for (auto& [pin, wired] : digitalModules_)
    if (IDigitalModule* module = wired.Get()) resetModule(module);
  for (auto& [index, wired] : analogModules_)
    if (IAnalogModule* module = wired.Get()) resetModule(module);
  ResetRemainingModules(reset);
}

// What the pin maps do not reach still starts each run from its reset state, once: the on-board LED,
// the owners of wired DigitalPins (the serial module) and the input modules of the panels.
void Arduino::ResetRemainingModules(std::vector<const IModule*>& reset) {
  auto resetOnce = [&reset](IModule* module) {
    // Accepts null, so callers can pass on a lookup that found nothing. Modules reset through the
    // pin maps are in the list already and are skipped.
    if (!module || std::ranges::find(reset, module) != reset.end()) return;
    engine::Guard([module] { module->Reset(); }, "module reset");
    reset.push_back(module);
  };
  resetOnce(defaultLed.Get());
  // Stop has reset the DigitalPin itself; this reaches the module that owns it, once even when
  // several of its pins are wired.
  for (auto& [pin, wired] : digitalModules_)
    if (auto* digitalPin = dynamic_cast<DigitalPin*>(wired.Get())) resetOnce(digitalPin->module());
  for (const auto& object : InputModuleObjects)
    if (engine::GameObject* go = object.Get()) resetOnce(go->GetComponent<IModule>());
}

// A pin without a mode counts as not being an output.
bool Arduino::IsOutput(int pinNumber) const {
  auto it = digitalPinModes_.find(pinNumber);
  return it != digitalPinModes_.end() && it->second == PIN_MODE::OUTPUT;
}

// Null stands for an unwired pin; callers that cannot go on without a module use RequireDigital.
IDigitalModule* Arduino::GetDigitalModule(int pinNumber) const {
  auto it = digitalModules_.find(pinNumber);
  return it == digitalModules_.end() ? nullptr : it->second.Get();
}

IAnalogModule* Arduino::GetAnalogModule(int analogIndex) const {
  auto it = analogModules_.find(analogIndex);
  return it == analogModules_.end() ? nullptr : it->second.Get();
}

// For operations that fail on an unwired pin. The operation name goes into the failure so that the
// message can tell which call it was.
IDigitalModule* Arduino::RequireDigital(const char* operation, int pinNumber) const {
  IDigitalModule* module = GetDigitalModule(pinNumber);
  if (!module) throw BoardFailure::NoModule(operation, pinNumber);
  return module;
}

// Counts the list's slots, including those whose object is gone or unset.
int Arduino::GetSensorModulesCount() const { return static_cast<int>(InputModuleObjects.size()); }

// An empty result means that no mode was ever assigned, which PulseIn treats differently from
// INPUT.
std::optional<PIN_MODE> Arduino::GetPinMode(int pinNumber) const {
  auto it = digitalPinModes_.find(pinNumber);
  if (it == digitalPinModes_.end()) return std::nullopt;
  return it->second;
}

// Accepts a pin with no module and remembers its mode. The mode is stored before the event, so a
// listener that asks for it sees the new one.
void Arduino::PinMode(int pinNumber, PIN_MODE pinMode) {
  digitalPinModes_[pinNumber] = pinMode;
  onPinOperation.Invoke(Op(PIN_OPERATION::PIN_MODE, pinNumber, static_cast<double>(pinMode)));
}

void Arduino::DigitalWrite(int pinNumber, int value) {
  Run(Op(PIN_OPERATION::DIGITAL_WRITE, pinNumber, static_cast<double>(value)), onPinOperation, [&] {
    // The on-board LED follows pin 13 whatever the pin's mode and wiring.
    if (pinNumber == LED_BUILTIN)
      if (Led* led = defaultLed.Get()) led->DigitalWrite(value);
    IDigitalModule* module = GetDigitalModule(pinNumber);
    // A write to an unwired pin or one not set to OUTPUT has no effect on a module but is traced
    // as a success. Since Initialize sets INPUT, a sketch has to call PinMode first.
    if (!module || !IsOutput(pinNumber)) return;
    // A module on several pins must learn which of them was written, so this test comes before the
    // plain call.
    if (auto* multiple = dynamic_cast<IDigitalMultipleModule*>(module))
      multiple->DigitalWrite(value, pinNumber);
    else
      module->DigitalWrite(value);
  });
}

// The pin's mode is not consulted; an unwired pin reads 0.
int Arduino::DigitalRead(int pinNumber) {
  return Run(Op(PIN_OPERATION::DIGITAL_READ, pinNumber), onPinOperation, [&] {
    IDigitalModule* module = GetDigitalModule(pinNumber);
    return module ? module->DigitalRead() : 0;
  });
}

int Arduino::AnalogRead(int pinNumber) {
  return Run(Op(PIN_OPERATION::ANALOG_READ, pinNumber), onPinOperation, [&] {
    // Analog modules are keyed by index, counted from FIRST_ANALOG_PIN: that pin plus 2 reads
    // index 2. Lower numbers give 0 without a lookup.
    if (pinNumber < FIRST_ANALOG_PIN) return 0;
    IAnalogModule* module = GetAnalogModule(pinNumber - FIRST_ANALOG_PIN);
    return module ? module->AnalogRead() : 0;
  });
}

// First matching rule only, in any pin mode; each rule needs a module where it looks.
void Arduino::AnalogWrite(int pinNumber, int value) {
  Run(Op(PIN_OPERATION::ANALOG_WRITE, pinNumber, static_cast<double>(value)), onPinOperation, [&] {
    if (IsPwmPin(pinNumber)) {
      // An unwired PWM pin fails here. One whose module is not an IPwmModule falls through to the
      // rules below.
      if (auto* pwm = dynamic_cast<IPwmModule*>(RequireDigital("AnalogWrite", pinNumber))) {
        pwm->AnalogWrite(value);
        return;
      }
    }
    // Must come before the last rule, which searches the digital map and would fail for a pin
    // wired as analog.
    if (pinNumber >= FIRST_ANALOG_PIN) {
      const int index = pinNumber - FIRST_ANALOG_PIN;
      IAnalogModule* analog = GetAnalogModule(index);
      if (!analog)
        throw BoardFailure("AnalogWrite", pinNumber, "no module",
                           fmt::format("no module is wired to analog index {}", index));
      analog->AnalogWrite(value);
      return;
    }
    // What is left needs a digital module. One that is not an IDigitalMultipleModule ignores the
    // value, and the operation still counts as done.
    if (auto* multiple = dynamic_cast<IDigitalMultipleModule*>(RequireDigital("AnalogWrite", pinNumber)))
      multiple->AnalogWrite(value);
  });
}

float Arduino::PulseIn(int pinNumber, int /*value*/) {
  return Run(Op(PIN_OPERATION::PULSE_IN, pinNumber), onPinOperation, [&] {
    // A missing mode means the pin was neither wired at Initialize nor given one by PinMode, so it
    // is a failure and not a 0.
    std::optional<PIN_MODE> mode = GetPinMode(pinNumber);
    if (!mode) throw BoardFailure("PulseIn", pinNumber, "no module", "the pin has no mode and no module");
    // Decided before the module lookup, so an OUTPUT pin gives 0 even if nothing is wired to it.
    if (*mode != PIN_MODE::INPUT) return 0.0f;
    IDigitalModule* module = RequireDigital("PulseIn", pinNumber);
    auto* pulse = dynamic_cast<IPulseReadable*>(module);
    if (!pulse) throw BoardFailure("PulseIn", pinNumber, ModuleKind(*module), "the module reads no pulses");
    return pulse->PulseIn();
  });
}

engine::Task<> Arduino::Tone(int pinNumber, int hz, int time) {
  PinOperation op = Op(PIN_OPERATION::TONE, pinNumber, hz);
  // Set before Run copies the operation, so that the trace carries the length of the tone.
  op.duration = time;
  Run(op, onPinOperation, [&] {
    // The module's task is left to run by itself, so the sketch is not held up for the length of
    // the tone and the trace marks its start. A missing module throws straight from this call, not
    // through the returned task.
    if (auto* tonable = dynamic_cast<ITonable*>(RequireDigital("Tone", pinNumber))) tonable->Tone(hz, time).Forget();
  });
  return engine::CompletedTask();
}

// Has no duration, so the trace shows two arguments; the tone goes on until the module ends it,
// for instance after NoTone.
engine::Task<> Arduino::Tone(int pinNumber, int hz) {
  Run(Op(PIN_OPERATION::TONE, pinNumber, static_cast<double>(hz)), onPinOperation, [&] {
    if (auto* tonable = dynamic_cast<ITonable*>(RequireDigital("Tone", pinNumber))) tonable->Tone(hz).Forget();
  });
  return engine::CompletedTask();
}

engine::Task<> Arduino::NoTone(int pinNumber) {
  Run(Op(PIN_OPERATION::NO_TONE, pinNumber), onPinOperation, [&] {
    // A wired module that cannot make tones is passed over quietly, as in Tone, while an unwired
    // pin fails.
    if (auto* tonable = dynamic_cast<ITonable*>(RequireDigital("NoTone", pinNumber))) tonable->NoTone().Forget();
  });
  return engine::CompletedTask();
}

// Reads the stopwatch, so the value stands still once Stop has halted it at the end of a run.
float Arduino::Millis() const { return static_cast<float>(stopwatch_.ElapsedMilliseconds()); }

void Arduino::StartRecordTime() { stopwatch_.Start(); }

void Arduino::ResetRecordTime() { stopwatch_.Reset(); }

// Covers the wiring as stored; the maps and pin modes are left out because Initialize derives them
// from it.
void Arduino::Fields(engine::FieldVisitor& v) {
  v.Field("InputModuleObjects", InputModuleObjects);
  v.Field("digitalModulePairs", digitalModulePairs);
  v.Field("analogModulePairs", analogModulePairs);
  v.Field("defaultLed", defaultLed);
}

}  // namespace Simulation
