// Simulation.Arduino: the virtual board, a component of a board model. It maps pin numbers to the
// modules wired to them on that model and forwards the pin operations of the emulated libraries to them;
// it keeps the pin modes, the sketch clock behind millis() and the length of the running delay(). The
// wiring is template data, read once by Initialize. Every pin operation it receives is raised on
// onPinOperation (pin, operation, value) for the run loop's trace. Main thread only.
//
// Pin numbering: digital pins 0 to 13; a pin above 13 addresses analog index pin − 14 (A0 is 14);
// pseudo-pins −1 (the hardware serial port) and 1111 (the motor shield) may appear in the wiring.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "board/core/BoardEnum.h"
#include "board/core/Modules.h"
#include "board/modules/led/Led.h"
#include "platform/core/events/Event.h"
#include "platform/core/loop/Stopwatch.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Fields.h"

namespace Simulation {

// One wired digital pin or pseudo-pin of the template: the object carries an IDigitalModule component.
struct DigitalModulePair {
  int pinNumber = 0;
  engine::Ref<engine::GameObject> digitalModule;
  void Fields(engine::FieldVisitor& v);
};

// One wired analog input, by analog index: the object carries an IAnalogModule component.
struct AnalogModulePair {
  int pinNumber = 0;
  engine::Ref<engine::GameObject> analogModule;
  void Fields(engine::FieldVisitor& v);
};

enum class PIN_OPERATION { PIN_MODE, DIGITAL_WRITE, DIGITAL_READ, ANALOG_WRITE, ANALOG_READ, PULSE_IN, TONE, NO_TONE };
// The sketch function's name: "pinMode", "digitalWrite", …, "noTone".
const char* ToString(PIN_OPERATION operation);

// A pin operation as the board received it. value is what was written (the mode's number for pinMode,
// the frequency for tone), or what a read gave; a failed call has failed set and a read's value 0.
struct PinOperation {
  PIN_OPERATION operation = PIN_OPERATION::PIN_MODE;
  int pinNumber = 0;
  double value = 0;
  std::optional<int> duration;  // tone with a length, in ms
  bool failed = false;
};
// "digitalWrite(13, 1)", "digitalRead(7) -> 1", "tone(8, 440, 500)", "noTone(8)", with " failed" after a failure.
std::string ToString(const PinOperation& operation);

class Arduino : public engine::Behaviour, public engine::Serializable {
 public:
  using PIN_MODE = KIVO::Enum::PIN_MODE;
  static constexpr std::array<int, 6> PWM_PIN_NUMBERS{3, 5, 6, 9, 10, 11};
  static constexpr int LED_BUILTIN = 13;
  static constexpr int FIRST_ANALOG_PIN = 14;

  // Template data.
  std::vector<engine::Ref<engine::GameObject>> InputModuleObjects;
  std::vector<DigitalModulePair> digitalModulePairs;
  std::vector<AnalogModulePair> analogModulePairs;
  engine::Ref<Led> defaultLed;

  // Milliseconds of the delay() in progress, 0 when none.
  int delayedTime = 0;

  // Raised once for every pin operation, after it ran or failed.
  engine::Event<const PinOperation&> onPinOperation;

  // Builds the maps from the wiring (a bad entry is logged and skipped; the first entry of a pin wins),
  // sets every wired pin to INPUT and resets all modules.
  void Initialize();
  // Starts a new sketch clock.
  void Reset();
  // Stops the clock unless isfirst and resets every module (see board/README.md for the order).
  void Stop(bool isfirst);

  void PinMode(int pinNumber, PIN_MODE pinMode);
  void DigitalWrite(int pinNumber, int value);
  int DigitalRead(int pinNumber);
  void AnalogWrite(int pinNumber, int value);
  int AnalogRead(int pinNumber);
  // Microseconds; the level plays no part.
  float PulseIn(int pinNumber, int value);
  // The module's tone is started, not awaited: the returned task has already ended.
  engine::Task<> Tone(int pinNumber, int hz, int time);
  engine::Task<> Tone(int pinNumber, int hz);
  engine::Task<> NoTone(int pinNumber);

  // Whole milliseconds of the sketch clock.
  float Millis() const;
  void StartRecordTime();
  void ResetRecordTime();

  IDigitalModule* GetDigitalModule(int pinNumber) const;
  // By analog index, not pin number.
  IAnalogModule* GetAnalogModule(int analogIndex) const;
  int GetSensorModulesCount() const;

  // The recorded mode of a pin, none for a pin never wired nor passed to PinMode.
  std::optional<PIN_MODE> GetPinMode(int pinNumber) const;

  void Fields(engine::FieldVisitor& v) override;

 private:
  template <class M>
  struct Wired {
    M* module = nullptr;
    engine::Ref<engine::Object> life;  // the module's component, to see it destroyed
    M* Get() const { return life ? module : nullptr; }
  };

  template <class M>
  static Wired<M> Wire(M* module);
  struct Names {
    const char* list;
    const char* key;
    const char* kind;
  };
  template <class M, class Pair>
  void BuildMap(const std::vector<Pair>& pairs, engine::Ref<engine::GameObject> Pair::*object,
                std::map<int, Wired<M>>& map, const Names& names);
  void LogWiringError(const std::string& what) const;
  void ResetRemainingModules(std::vector<const IModule*>& reset);

  bool IsOutput(int pinNumber) const;
  IDigitalModule* RequireDigital(const char* operation, int pinNumber) const;

  std::map<int, Wired<IDigitalModule>> digitalModules_;
  std::map<int, Wired<IAnalogModule>> analogModules_;
  std::map<int, PIN_MODE> digitalPinModes_;
  engine::Stopwatch stopwatch_;
};

}  // namespace Simulation
