// Probe modules for the board tests: each implements one set of module interfaces and writes every call
// it gets into one journal, as "<object name>.<call>", so a test reads what reached which module.
#pragma once

#include <string>
#include <vector>

#include <fmt/format.h>

#include "board/core/BoardFailure.h"
#include "board/core/Modules.h"
#include "board/core/Pins.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Waits.h"
#include "platform/templates/Fields.h"

namespace Simulation::testing {

// The static sits in an inline function, so all test sources share one journal. It lasts for the
// whole run, and a test that needs an empty one must clear it first, as ProbeBoardTest does.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// Common base of the probes: it holds the answer for reads and writes the journal entries.
class Probe : public engine::Behaviour, public engine::Serializable {
 public:
  int readValue = 0;  // what reads answer
  void Fields(engine::FieldVisitor& v) override { v.Field("readValue", readValue); }

 protected:
  // The object's name is taken at the time of the call, so a read of Digital2 gives
  // "Digital2.DigitalRead".
  void Note(const std::string& call) const { Journal().push_back(gameObject()->name + "." + call); }
};

class ProbeDigital : public Probe, public virtual IDigitalModule {
 public:
  // The comma runs Note first and then returns readValue, so a read is journalled before it
  // answers.
  int DigitalRead() override { return Note("DigitalRead"), readValue; }
  void DigitalWrite(int value) override { Note(fmt::format("DigitalWrite({})", value)); }
  void Reset() override { Note("Reset"); }
};
KIVO_COMPONENT(ProbeDigital);

class ProbePwm : public Probe, public virtual IPwmModule {
 public:
  int DigitalRead() override { return Note("DigitalRead"), readValue; }
  void DigitalWrite(int value) override { Note(fmt::format("DigitalWrite({})", value)); }
  // The value is noted as it arrives, without clamping, so a test sees exactly what was passed on.
  void AnalogWrite(int value) override { Note(fmt::format("AnalogWrite({})", value)); }
  void Reset() override { Note("Reset"); }
};
KIVO_COMPONENT(ProbePwm);

// The probe board wires one such object to pins 4 and 5.
class ProbeMultiple : public Probe, public virtual IDigitalMultipleModule {
 public:
  int DigitalRead() override { return Note("DigitalRead"), readValue; }
  void DigitalWrite(int value) override { Note(fmt::format("DigitalWrite({})", value)); }
  // Noting the pin number tells apart writes that reach the same object through different pins,
  // for example "Multi4.DigitalWrite(1, pin 5)".
  void DigitalWrite(int value, int pinNumber) override { Note(fmt::format("DigitalWrite({}, pin {})", value, pinNumber)); }
  void AnalogWrite(int value) override { Note(fmt::format("AnalogWrite({})", value)); }
  void Reset() override { Note("Reset"); }
};
KIVO_COMPONENT(ProbeMultiple);

// A buzzer-like module whose tones end on their own after their length.
class ProbeTone : public Probe, public virtual ITonable {
 public:
  // Throws before any Note, so a refused call leaves no journal entry.
  int DigitalRead() override { throw BoardFailure::Unsupported("DigitalRead", *this); }
  void DigitalWrite(int) override { throw BoardFailure::Unsupported("DigitalWrite", *this); }
  void Reset() override { Note("Reset"); }
  // Notes the start, waits for the beat in real time and then notes ToneEnded, so a test sees the
  // end only once that wait is over.
  engine::Task<> Tone(int hz, int beat) override {
    Note(fmt::format("Tone({}, {})", hz, beat));
    co_await engine::Delay(beat, engine::DelayType::REALTIME);
    Note("ToneEnded");
  }
  // Without a length there is no wait, and ToneEnded is never noted.
  engine::Task<> Tone(int hz) override {
    Note(fmt::format("Tone({})", hz));
    co_return;
  }
  engine::Task<> NoTone() override {
    Note("NoTone");
    co_return;
  }
};
KIVO_COMPONENT(ProbeTone);

// Accepts writes and pulse reads but refuses digital reads.
class ProbePulse : public Probe, public virtual IPulseReadable {
 public:
  int DigitalRead() override { throw BoardFailure::Unsupported("DigitalRead", *this); }
  void DigitalWrite(int value) override { Note(fmt::format("DigitalWrite({})", value)); }
  void Reset() override { Note("Reset"); }
  // readValue is an int, so a pulse can only be a whole number: 1500 comes back as 1500.0.
  float PulseIn() override { return Note("PulseIn"), static_cast<float>(readValue); }
};
KIVO_COMPONENT(ProbePulse);

class ProbeAnalog : public Probe, public virtual IAnalogModule {
 public:
  int AnalogRead() override { return Note("AnalogRead"), readValue; }
  void AnalogWrite(int value) override { Note(fmt::format("AnalogWrite({})", value)); }
  void Reset() override { Note("Reset"); }
};
KIVO_COMPONENT(ProbeAnalog);

// A module on no pin (an input module, a serial-like owner); as owner it marks its pins when it awakes.
class ProbeModule : public Probe, public virtual IModule {
 public:
  // Either may stay empty; Owner on the probe board has only ownedPin.
  engine::Ref<DigitalPin> ownedPin, otherPin;
  void Reset() override { Note("Reset"); }
  // Pins are marked only here, so both references must be set before Awake runs; a pin assigned
  // later doesn't learn its owner.
  void Awake() override {
    for (DigitalPin* pin : {ownedPin.Get(), otherPin.Get()})
      if (pin) pin->SetModule(this);
  }
  void Fields(engine::FieldVisitor& v) override {
    // The base call keeps readValue among the visited fields.
    Probe::Fields(v);
    v.Field("ownedPin", ownedPin);
    v.Field("otherPin", otherPin);
  }
};
KIVO_COMPONENT(ProbeModule);

}  // namespace Simulation::testing
