/*
 * Fills the table of global names a sketch sees after including the core header. Functions that
 * finish inside the call go through AtOnce, while those that wait are coroutines wrapped by
 * MakeHostFunction. Both reach the board through a copied reference that Require checks at the
 * call, so a call on a vanished board throws instead of touching it. Serial is an object whose
 * members share one Instance, which they hold weakly: begin finds the serial module and stores it
 * there, and the other members fail until it has.
 */
#include "board/libraries/arduino/ArduinoLibrary.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "board/core/Arduino.h"
#include "board/inputs/serial/Bluetooth.h"
#include "interpreter/environment/Environment.h"
#include "interpreter/lexer/Utf16.h"
#include "interpreter/values/Function.h"
#include "interpreter/values/HostFunction.h"
#include "platform/core/tasks/Waits.h"
#include "platform/core/text/DateTime.h"
#include "platform/core/values/Random.h"

namespace CppInterpreter {

namespace {

using Arguments = std::vector<Object>;
using Board = engine::Ref<Simulation::Arduino>;
using Signatures = std::vector<HostFunction::Signature>;
constexpr ObjectType INT = ObjectType::INT_OBJ;

[[noreturn]] void Fail(const std::string& message) { throw std::runtime_error(message); }

// Turns an empty board reference into an exception that names the sketch function.
Simulation::Arduino& Require(const Board& board, const char* function) {
  if (!board) Fail(std::string(function) + ": the board is gone");
  return *board.Get();
}

// A host function that never waits; the operation runs inside the call.
template <class F>
Object AtOnce(F operation, Signatures signatures) {
  return MakeDirectHostFunction([operation](Arguments& arguments) { return Object(operation(arguments)); },
                                std::move(signatures));
}

// The waits are free coroutines: what they use is copied into their frame, since the library and its
// host functions may be gone (a new run) before the wait ends.
engine::Task<Object> ToneTask(Board board, Arguments arguments) {
  Simulation::Arduino& arduino = Require(board, "tone");
  // The signatures registered for tone admit three or two arguments, so the other branch is the
  // form without a length.
  if (arguments.size() == 3) {
    co_await arduino.Tone(arguments[0].AsInt(), arguments[1].AsInt(), arguments[2].AsInt());
  } else {
    co_await arduino.Tone(arguments[0].AsInt(), arguments[1].AsInt());
  }
  co_return Object();
}

engine::Task<Object> NoToneTask(Board board, int pin) {
  co_await Require(board, "noTone").NoTone(pin);
  co_return Object();
}

// delay: real time, whatever the time scale; delayedTime tells the robot how long the sketch waits.
// A run that has been paused or replaced meanwhile leaves delayedTime to the current one.
engine::Task<Object> DelayTask(Board board, std::shared_ptr<const StartSimulation::Stopper> stopper, int ms) {
  // Asked again after the wait, since the stopper may be set or the board gone by then. The
  // captured references point into this coroutine's frame, which lives across the wait. Without a
  // stopper the run counts as current as long as the board exists.
  auto current = [&] { return board && (!stopper || !stopper->shouldStop); };
  if (current()) board->delayedTime = ms;
  co_await engine::WaitFor(ms, engine::DelayType::REALTIME);
  if (current()) board->delayedTime = 0;
  co_return Object();
}

// delayMicroseconds: scaled time, at least one frame.
engine::Task<Object> DelayMicrosecondsTask(int micros) {
  // Whole milliseconds only: 1500 gives 1 and 500 gives 0. Truncation is toward zero, so -999
  // becomes -0 and passes the check below, while -1000 becomes -1 and fails.
  const float ms = std::trunc(static_cast<float>(micros) / 1000.0f);
  if (ms < 0) Fail("delayMicroseconds: a wait cannot be negative (" + std::to_string(micros) + ")");
  co_await engine::WaitFor(ms, engine::DelayType::DELTA_TIME);
  co_return Object();
}

using SerialInstance = std::weak_ptr<ArduinoLibrary::Instance>;

// The caller supplies held so that the shared pointer outlives this call; the returned reference
// is good only as long as held is.
ArduinoLibrary::Instance& Lock(const SerialInstance& weak, std::shared_ptr<ArduinoLibrary::Instance>& held) {
  held = weak.lock();
  if (!held) Fail("Serial: the run that made it has ended");
  return *held;
}

// Common entry of available, read, print and println; the member name goes into the message when
// begin has not found a link.
Simulation::Bluetooth& Link(const SerialInstance& weak, const char* member) {
  std::shared_ptr<ArduinoLibrary::Instance> held;
  ArduinoLibrary::Instance& instance = Lock(weak, held);
  if (!instance.bluetooth) {
    Fail(std::string("Serial.") + member + ": no serial link (call Serial.begin first, on a board with a serial module)");
  }
  return *instance.bluetooth.Get();
}

Object Begin(const SerialInstance& weak) {
  std::shared_ptr<ArduinoLibrary::Instance> held;
  ArduinoLibrary::Instance& instance = Lock(weak, held);
  // Dropped first, so that a begin that throws or meets a bare pin leaves no link from an earlier
  // begin behind.
  instance.bluetooth.Reset();
  Simulation::Arduino& arduino = Require(instance.arduino, "Serial.begin");
  Simulation::IDigitalModule* module = arduino.GetDigitalModule(-1);
  if (!module) Fail("Serial.begin: the board has nothing at the serial pin -1");
  // The serial module is reached in two steps: the object at -1 must be a DigitalPin, and the
  // module behind that pin must be the Bluetooth.
  auto* pin = dynamic_cast<Simulation::DigitalPin*>(module);
  if (!pin) Fail("Serial.begin: what the board has at the serial pin -1 is not a pin");
  if (!pin->module()) return Null{};  // a pin without a module: no link, later calls fail
  auto* bluetooth = dynamic_cast<Simulation::Bluetooth*>(pin->module());
  if (!bluetooth) Fail("Serial.begin: the module at the serial pin -1 is not the serial module");
  instance.bluetooth = bluetooth;
  return Null{};
}

// Builds the object from an environment whose names become its members. The closures hold the
// instance weakly, so a Serial that outlives its library fails in Lock rather than keeping the old
// state alive.
Object MakeSerial(const std::shared_ptr<ArduinoLibrary::Instance>& instance) {
  SerialInstance weak = instance;
  auto env = std::make_shared<Environment>();
  env->Declare(u"begin", AtOnce([weak](const Arguments&) { return Begin(weak); }, {{INT}}), ObjectType::BOOLEAN_OBJ);
  env->Declare(u"available",
               AtOnce([weak](const Arguments&) { return Object(Boolean{Link(weak, "available").IsAvailable()}); }, {{}}),
               ObjectType::BOOLEAN_OBJ);
  env->Declare(u"read",
               AtOnce(
                   [weak](const Arguments&) { return Object(Char{Link(weak, "read").GetChar()}); },
                   {{}}),
               ObjectType::CHAR_OBJ);
  // print and println: the value's Inspect text on the terminal, println ending the line.
  auto printer = [weak](const char* member, bool endsLine) {
    return AtOnce(
        [weak, member, endsLine](const Arguments& arguments) {
          Simulation::Bluetooth& link = Link(weak, member);
          const std::string text = arguments[0].InspectUtf8();
          endsLine ? link.Println(text) : link.Print(text);
          return Object(Null{});
        },
        {{ObjectType::ANY_OBJ}});
  };
  env->Declare(u"print", printer("print", false), ObjectType::VOID_OBJ);
  env->Declare(u"println", printer("println", true), ObjectType::VOID_OBJ);
  return MakeClass(env);
}

// Converting a float outside the int32_t range is undefined in C++, so the ends are caught first.
// The upper test uses 2^31 because the largest int32_t, 2147483647, has no exact float and rounds
// up to it.
int32_t Saturate(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// A 32-bit subtraction that wraps as the board's does.
int32_t WrappingSubtract(int32_t a, int32_t b) {
  // Done in unsigned arithmetic because signed overflow is undefined; INT_MIN minus INT_MAX gives
  // 1.
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace

int32_t ArduinoLibrary::Map(int32_t value, int32_t fromLow, int32_t fromHigh, int32_t toLow, int32_t toHigh) {
  // For 512 from 0-1023 to 0-255, t is about 0.5005, r about 127.6 and the result 127. With an
  // empty source range the division gives an infinity, which the clamp turns into 0 or 1, or NaN
  // when value equals fromLow, which Saturate turns into 0.
  float t = static_cast<float>(WrappingSubtract(value, fromLow)) / static_cast<float>(WrappingSubtract(fromHigh, fromLow));
  if (!std::isnan(t)) t = std::clamp(t, 0.0f, 1.0f);
  const float low = static_cast<float>(toLow);
  // The width of the target range is taken in floats, so INT_MIN to INT_MAX does not overflow
  // here; Saturate handles the end that no longer fits.
  const float r = t * (static_cast<float>(toHigh) - low) + low;
  return Saturate(std::trunc(r));
}

int32_t ArduinoLibrary::RandomBetween(int32_t min, int32_t max) {
  if (max <= min) return min;
  return engine::Random::Range(min, max);
}

// Copies the board and stopper into locals so that the closures capture those and not this, which
// may be destroyed before a wait ends. Each call makes a new Instance; a Serial made from the
// previous one fails once nothing else holds it.
void ArduinoLibrary::Initialize() {
  Board board = arduino;
  auto stop = stopper;
  instance_ = std::make_shared<Instance>();
  instance_->arduino = arduino;

  fields_[u"pinMode"] = AtOnce(
      [board](const Arguments& a) {
        // The sketch's number is cast straight to the enum, so the INPUT, INPUT_PULLUP and OUTPUT
        // constants below must agree with PIN_MODE. Other numbers are not rejected here.
        Require(board, "pinMode").PinMode(a[0].AsInt(), static_cast<Simulation::Arduino::PIN_MODE>(a[1].AsInt()));
        return Object();
      },
      {{INT, INT}});
  fields_[u"digitalWrite"] = AtOnce(
      [board](const Arguments& a) {
        Require(board, "digitalWrite").DigitalWrite(a[0].AsInt(), a[1].AsInt());
        return Object();
      },
      {{INT, INT}});
  fields_[u"digitalRead"] = AtOnce(
      [board](const Arguments& a) { return Object(Int{Require(board, "digitalRead").DigitalRead(a[0].AsInt())}); },
      {{INT}});
  fields_[u"analogRead"] = AtOnce(
      [board](const Arguments& a) { return Object(Int{Require(board, "analogRead").AnalogRead(a[0].AsInt())}); },
      {{INT}});
  fields_[u"analogWrite"] = AtOnce(
      [board](const Arguments& a) {
        Require(board, "analogWrite").AnalogWrite(a[0].AsInt(), a[1].AsInt());
        return Object();
      },
      {{INT, INT}});
  // Not AtOnce, since the board's Tone is awaited; the sketch continues when that task completes.
  fields_[u"tone"] = MakeHostFunction([board](Arguments a) { return ToneTask(board, std::move(a)); },
                                      {{INT, INT, INT}, {INT, INT}});
  fields_[u"noTone"] = MakeHostFunction([board](Arguments a) { return NoToneTask(board, a[0].AsInt()); }, {{INT}});
  fields_[u"pulseIn"] = AtOnce(
      [board](const Arguments& a) { return Object(Float{Require(board, "pulseIn").PulseIn(a[0].AsInt(), a[1].AsInt())}); },
      {{INT, INT}});
  fields_[u"millis"] = AtOnce([board](const Arguments&) { return Object(Float{Require(board, "millis").Millis()}); }, {{}});
  fields_[u"delay"] = MakeHostFunction([board, stop](Arguments a) { return DelayTask(board, stop, a[0].AsInt()); }, {{INT}});
  fields_[u"delayMicroseconds"] =
      MakeHostFunction([](Arguments a) { return DelayMicrosecondsTask(a[0].AsInt()); }, {{INT}});
  fields_[u"random"] = AtOnce(
      [](const Arguments& a) {
        // One argument draws from 0 up to but not including it, so random(5) gives 0 to 4; zero or
        // a negative limit gives 0 without a draw.
        if (a.size() == 1) return Object(Int{a[0].AsInt() <= 0 ? 0 : engine::Random::Range(0, a[0].AsInt())});
        return Object(Int{RandomBetween(a[0].AsInt(), a[1].AsInt())});
      },
      {{INT}, {INT, INT}});
  // The seed is the clock's, whatever the sketch passes: randomSeed(analogRead(0)) on a steady pin
  // still gives a new sequence each run.
  fields_[u"randomSeed"] = AtOnce(
      [](const Arguments&) {
        // Keeps the low 32 bits of the tick count, the part that changes fastest; going through
        // unsigned drops the high bits explicitly.
        engine::Random::InitState(static_cast<int>(static_cast<uint32_t>(engine::DateTime::LocalTicks())));
        return Object();
      },
      {{INT}});
  fields_[u"map"] = AtOnce(
      [](const Arguments& a) {
        return Object(Int{Map(a[0].AsInt(), a[1].AsInt(), a[2].AsInt(), a[3].AsInt(), a[4].AsInt())});
      },
      {{INT, INT, INT, INT, INT}});

  fields_[u"INPUT"] = Int{0};
  fields_[u"INPUT_PULLUP"] = Int{1};
  fields_[u"OUTPUT"] = Int{2};
  fields_[u"LOW"] = Int{0};
  fields_[u"HIGH"] = Int{1};
  fields_[u"A0"] = Int{Simulation::Arduino::FIRST_ANALOG_PIN};

  // Needs instance_ to exist already, since MakeSerial takes its weak pointer from it.
  fields_[u"Serial"] = MakeSerial(instance_);
}

}  // namespace CppInterpreter
