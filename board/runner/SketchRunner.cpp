/*
 * Turns text actions into input on a simulated board, and what the board does into trace lines and
 * serial bytes. LoadBoard has to succeed before anything else works: it builds the board, finds
 * the serial terminal and, when a trace output is set, hooks a Tracer to the modules.
 * ParseRunAction judges an action by its wording alone, Check judges it against the loaded board,
 * and Apply runs Check again before it touches a module. Trace lines come from pin operations,
 * from the modules' change events and from the robot's fixed step, and each leaves through Trace.
 * The Tracer remembers the last state of most modules so that it can print differences.
 */
#include "board/runner/SketchRunner.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "board/BoardComponents.h"
#include "board/runner/CommandFrame.h"
#include "board/run/SimulationBase.h"
#include "platform/assets/Assets.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/math/Quaternion.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/Template.h"
#include "board/robot/Shields.h"
#include "board/inputs/serial/Bluetooth.h"
#include "board/inputs/serial/BluetoothSource.h"
#include "board/inputs/sources/ButtonSource.h"
#include "board/core/Pins.h"
#include "board/modules/matrix/DotMatrix.h"
#include "board/inputs/modules/InputModule.h"
#include "board/inputs/sources/RotarySources.h"
#include "board/modules/lcd/Lcd.h"
#include "board/modules/neopixel/NeoPixel.h"
#include "board/modules/buzzer/PiezoBuzzer.h"
#include "board/modules/led/RgbLed.h"
#include "board/modules/motors/Motors.h"
#include "board/robot/SimulationBot.h"
#include "board/inputs/sources/SliderSources.h"

namespace Simulation {

namespace {

// The whole word must be a number: "12" and "-1" pass; "12a", "+5", an empty word and a value too
// large for int fail. After "12a" out already holds 12, so a caller must not use it when the
// result is false.
bool ParseInt(const std::string& word, int& out) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Reads the number and then requires the end of the word, so "90" and "-1.5" pass and "90x" fails.
// Out can be changed even when the result is false.
bool ParseFloat(const std::string& word, float& out) {
  std::istringstream in(word);
  in >> out;
  return in && in.peek() == std::char_traits<char>::eof() && std::isfinite(out);
}

// Channels are clamped to 0..1 before scaling, which keeps each at two digits: (1, 0.5, 0) gives
// "#FF8000", as 127.5 rounds up to 128.
std::string Hex(const engine::Color& color) {
  auto channel = [](float c) { return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)); };
  return fmt::format("#{:02X}{:02X}{:02X}", channel(color.r), channel(color.g), channel(color.b));
}

// C escapes, so that a trace line stays one line.
std::string Escaped(const std::string& text) {
  std::string out;
  // Unsigned, because the bytes of a UTF-8 character are 0x80 and above: as a signed char they
  // would be negative, fall under the 0x20 test and be escaped.
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20 || c == 0x7F) out += fmt::format("\\x{:02x}", c);
        else out += static_cast<char>(c);
    }
  }
  return out;
}

// Null for a mode without a name; the pin trace then prints the number instead.
const char* ModeName(int mode) {
  switch (mode) {
    case 0: return "INPUT";
    case 1: return "INPUT_PULLUP";
    case 2: return "OUTPUT";
  }
  return nullptr;
}

// A null module gives null, so ModuleOnPin, InputModuleOf and FindSource can be chained and only
// the last result tested.
InputModule* InputModuleOf(IModule* module) { return dynamic_cast<InputModule*>(module); }

// The first source of type S in the container's order, or null when the module, its container or
// such a source is absent.
template <class S>
S* FindSource(InputModule* module) {
  if (!module || !module->inputSourceContainer) return nullptr;
  for (const auto& source : module->inputSourceContainer->sources)
    if (auto* found = dynamic_cast<S*>(source.Get())) return found;
  return nullptr;
}

// The module on a pin: digital pins as wired, a pin above 13 by its analog index (A0 is 14).
IModule* ModuleOnPin(const Arduino& board, int pin) {
  // Pin 14 becomes analog index 0 and pin 15 index 1; smaller numbers, negative ones included, go
  // to the digital lookup.
  if (pin >= Arduino::FIRST_ANALOG_PIN) return board.GetAnalogModule(pin - Arduino::FIRST_ANALOG_PIN);
  IModule* module = board.GetDigitalModule(pin);
  // A pin that a module owns (the serial module's TX and RX) stands for that module.
  if (auto* owned = dynamic_cast<DigitalPin*>(module); owned && owned->module()) return owned->module();
  return module;
}

// Source counts from 0 and must not be negative, since the cast to size_t would make it huge;
// ParseRunAction refuses negative numbers. A non-null result is a SliderSource with its slider
// set, which Apply relies on when it casts back.
InputSource* SliderOf(InputModule* module, int source) {
  if (!module || !module->inputSourceContainer) return nullptr;
  auto* slider = dynamic_cast<SliderSource*>(module->inputSourceContainer->Source(static_cast<size_t>(source)));
  return slider && slider->slider ? slider : nullptr;
}

}  // namespace

// Splits the text at white space into a verb and its words, then fills just the fields that the
// verb uses. It knows nothing of the board, so "press 99" parses and is left for Check to judge.
// Error is written only on failure.
std::optional<RunAction> ParseRunAction(int64_t atMs, const std::string& text, std::string& error) {
  RunAction action;
  action.atMs = atMs;
  action.text = text;
  std::istringstream in(text);
  std::string verb;
  in >> verb;
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  // Stores the k-th word in action.pin, or sets error and returns false when the word is missing
  // or no whole number.
  auto pinAt = [&](size_t k) {
    if (words.size() <= k || !ParseInt(words[k], action.pin)) {
      error = "\"" + text + "\": expected a pin number";
      return false;
    }
    return true;
  };
  if (verb == "press" || verb == "release") {
    action.kind = verb == "press" ? RunAction::Kind::PRESS : RunAction::Kind::RELEASE;
    if (!pinAt(0)) return std::nullopt;
    // The comma operator assigns error first and then yields nullopt as the return value; the
    // other failure returns work the same way.
    if (words.size() != 1) return error = "\"" + text + "\": " + verb + " takes one pin", std::nullopt;
    return action;
  }
  if (verb == "knob") {
    action.kind = RunAction::Kind::KNOB;
    if (!pinAt(0)) return std::nullopt;
    if (words.size() != 2 || !ParseFloat(words[1], action.value))
      return error = "\"" + text + "\": knob takes a pin and degrees", std::nullopt;
    return action;
  }
  if (verb == "slider") {
    action.kind = RunAction::Kind::SLIDER;
    if (!pinAt(0)) return std::nullopt;
    // The count is tested first, so words[1] and words[2] are read only when they exist. "slider
    // 11 40 1" sets pin 11, value 40 and source 1; "slider 11 40" leaves source at 0.
    if (words.size() < 2 || words.size() > 3 || !ParseFloat(words[1], action.value) ||
        (words.size() == 3 && (!ParseInt(words[2], action.source) || action.source < 0)))
      return error = "\"" + text + "\": slider takes a pin, a value and a source number", std::nullopt;
    return action;
  }
  if (verb == "type") {
    action.kind = RunAction::Kind::TYPE;
    // Cuts from the raw text and not from the split words, to keep the spaces inside the line:
    // "type  a  b" types "a  b". Spaces right after the verb are dropped, and "type" alone gives
    // an empty line.
    const size_t start = text.find("type") + 4;
    action.typed = start < text.size() ? text.substr(text.find_first_not_of(' ', start) == std::string::npos
                                                         ? text.size()
                                                         : text.find_first_not_of(' ', start))
                                       : "";
    return action;
  }
  if (verb == "pause") {
    if (!words.empty()) return error = "\"" + text + "\": pause takes nothing", std::nullopt;
    action.kind = RunAction::Kind::PAUSE;
    return action;
  }
  error = "unknown action \"" + text + "\" (press PIN, release PIN, knob PIN DEGREES, slider PIN VALUE [SOURCE], type TEXT, pause)";
  return std::nullopt;
}

// Board events as trace lines: pin operations as they happen, module states as they change.
struct SketchRunner::Tracer {
  struct LedState {
    int pin;
    engine::Ref<Led> led;
    std::optional<std::pair<bool, float>> last;
  };
  struct RgbState {
    int pin;
    engine::Ref<RgbLed> led;
    std::optional<std::tuple<bool, float, float, float>> last;
  };
  // What was last traced of a matrix. While known is false the other fields hold no reading to
  // compare with.
  struct MatrixState {
    int pin;
    engine::Ref<DotMatrix> matrix;
    std::array<int, 8> rows{};
    bool powerSave = true;
    int intensity = 0;
    bool known = false;
  };

  const SketchRunner& runner;
  std::vector<LedState> leds;
  std::vector<RgbState> rgbs;
  std::vector<MatrixState> matrices;
  std::vector<engine::Ref<engine::Object>> subscribed;
  // The last pose as its finished text. Comparing text hides moves too small for the 3 decimals: x
  // going from 1.0002 to 1.0004 prints nothing, as both read "1".
  std::optional<std::tuple<std::string>> lastRobot;
  // 0 means that no handler was added, which is the case for a board without a robot.
  engine::Loop::HandlerId stepHandler = 0;

  explicit Tracer(const SketchRunner& runner) : runner(runner) {}
  ~Tracer() {
    // The handler captures this Tracer, so the loop must drop it before the Tracer is gone.
    if (stepHandler) engine::Loop::RemovePhaseHandler(stepHandler);
  }

  void Emit(const std::string& event) const { runner.Trace(event); }

  // Compares each LED with its last state and traces the differences. It runs after each pin
  // operation, after Start and after a pause. An LED going from emission 1 to 0.5 on pin 9 gives
  // "led 9 on k=0.5".
  void PollLeds() {
    for (LedState& state : leds) {
      Led* led = state.led.Get();
      if (!led) continue;
      std::pair<bool, float> now{led->isLedOn(), led->emissionFactor()};
      if (state.last == now) continue;
      const bool first = !state.last;
      state.last = now;
      if (first && !now.first) continue;  // an LED that starts dark says nothing
      Emit(now.first ? fmt::format("led {} on k={}", state.pin, CommandFrame::Real(now.second))
                     : fmt::format("led {} off", state.pin));
    }
    for (RgbState& state : rgbs) {
      RgbLed* led = state.led.Get();
      if (!led) continue;
      const engine::Color c = led->ledColor();
      std::tuple<bool, float, float, float> now{led->isLedOn(), c.r, c.g, c.b};
      if (state.last == now) continue;
      const bool first = !state.last;
      state.last = now;
      if (first && !led->isLedOn()) continue;
      auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
      // A dark LED is reported as r=0 g=0 b=0 whatever colour it still holds.
      const bool on = led->isLedOn();
      Emit(fmt::format("rgb {} r={} g={} b={}", state.pin, on ? channel(c.r) : 0, on ? channel(c.g) : 0,
                       on ? channel(c.b) : 0));
    }
  }

  // One change event covers the whole matrix, so power-save, intensity and the eight rows are each
  // compared and only those that differ are traced. A row with bits 5 on pin 10 prints "matrix 10
  // row 0 00000101".
  void OnMatrix(MatrixState& state) {
    DotMatrix* matrix = state.matrix.Get();
    if (!matrix) return;
    if (!state.known || matrix->isPowerSaveMode() != state.powerSave)
      Emit(fmt::format("matrix {} power-save {}", state.pin, matrix->isPowerSaveMode() ? "on" : "off"));
    if (!state.known || matrix->intensity() != state.intensity)
      Emit(fmt::format("matrix {} intensity {}", state.pin, matrix->intensity()));
    for (int row = 0; row < 8; ++row) {
      const int bits = matrix->Row(row);
      if (state.known && bits == state.rows[static_cast<size_t>(row)]) continue;
      if (!state.known && bits == 0) {
        state.rows[static_cast<size_t>(row)] = 0;
        continue;
      }
      state.rows[static_cast<size_t>(row)] = bits;
      Emit(fmt::format("matrix {} row {} {:08b}", state.pin, row, bits));
    }
    // Stored only after the comparisons above, which need the old values.
    state.powerSave = matrix->isPowerSaveMode();
    state.intensity = matrix->intensity();
    state.known = true;
  }

  // Handlers receive no arguments, so each must reach its module through what it captures.
  template <class M>
  void Subscribe(M* module, std::function<void()> handler) {
    module->onChanged.AddListener(std::move(handler));
  }

  // Finds the modules worth tracing and attaches a handler to each. Call it once per board: a
  // second call would add the listeners again and double the lines.
  void Hook(Arduino& board) {
    board.onPinOperation.AddListener([this](const PinOperation& op) {
      if (!op.failed) {
        switch (op.operation) {
          case PIN_OPERATION::PIN_MODE:
            // Mode 1 on pin 2 prints "pin 2 mode INPUT_PULLUP".
            if (const char* name = ModeName(static_cast<int>(op.value))) Emit(fmt::format("pin {} mode {}", op.pinNumber, name));
            else Emit(fmt::format("pin {} mode {}", op.pinNumber, static_cast<int>(op.value)));
            break;
          case PIN_OPERATION::DIGITAL_WRITE: Emit(fmt::format("pin {} digital {}", op.pinNumber, CommandFrame::Real(op.value))); break;
          case PIN_OPERATION::ANALOG_WRITE: Emit(fmt::format("pin {} analog {}", op.pinNumber, CommandFrame::Real(op.value))); break;
          case PIN_OPERATION::TONE:
            // The duration appears only when the sketch gave one: "tone 8 440 200" against "tone 8
            // 440".
            Emit(op.duration ? fmt::format("tone {} {} {}", op.pinNumber, CommandFrame::Real(op.value), *op.duration)
                             : fmt::format("tone {} {}", op.pinNumber, CommandFrame::Real(op.value)));
            break;
          case PIN_OPERATION::NO_TONE: Emit(fmt::format("notone {}", op.pinNumber)); break;
          default: break;
        }
      }
      // Runs for failed operations too: they print no line of their own, but the LEDs are still
      // compared.
      PollLeds();
    });
    std::vector<const void*> seen;
    // True the first time a module is seen. A module that answers on several pins is traced once,
    // under the lowest: an RGB LED on 9, 10 and 11 appears as "rgb 9".
    auto once = [&seen](const void* module) {
      if (std::find(seen.begin(), seen.end(), module) != seen.end()) return false;
      seen.push_back(module);
      return true;
    };
    if (Led* onBoard = board.defaultLed.Get()) leds.push_back({Arduino::LED_BUILTIN, onBoard, std::nullopt});
    // Starts at -1 because that is a digital index as well, the one where Terminal looks for the
    // serial module.
    for (int pin = -1; pin <= 13; ++pin) {
      IDigitalModule* module = board.GetDigitalModule(pin);
      if (!module) continue;
      if (auto* led = dynamic_cast<Led*>(module); led && once(led)) leds.push_back({pin, led, std::nullopt});
      if (auto* pinOfRgb = dynamic_cast<RgbLedPin*>(module); pinOfRgb && pinOfRgb->led && once(pinOfRgb->led.Get()))
        rgbs.push_back({pin, pinOfRgb->led.Get(), std::nullopt});
      if (auto* matrix = dynamic_cast<DotMatrix*>(module); matrix && once(matrix)) {
        matrices.push_back({pin, matrix});
      }
      if (auto* servo = dynamic_cast<ServoMotor*>(module); servo && once(servo)) {
        // Shared and on the heap, because the handler is a const call that may be copied and must
        // still update one common value. It starts at the present target, so the servo's initial
        // position is not traced.
        auto last = std::make_shared<std::optional<float>>(servo->targetZ());
        engine::Ref<ServoMotor> ref(servo);
        Subscribe(servo, [this, pin, ref, last] {
          if (!ref) return;
          const float z = ref->targetZ();
          if (*last == z) return;
          *last = z;
          Emit(fmt::format("servo {} z={}", pin, CommandFrame::Real(z)));
        });
      }
      if (auto* buzzer = dynamic_cast<PiezoBuzzer*>(module); buzzer && once(buzzer)) {
        auto wasOn = std::make_shared<bool>(buzzer->IsOn());
        engine::Ref<PiezoBuzzer> ref(buzzer);
        Subscribe(buzzer, [this, pin, ref, wasOn] {
          if (!ref) return;
          // Only the change from on to off is traced here; the start of a tone already has its
          // line from the pin operation.
          if (*wasOn && !ref->IsOn()) Emit(fmt::format("buzzer {} off", pin));
          *wasOn = ref->IsOn();
        });
      }
      if (auto* strip = dynamic_cast<NeoPixel*>(module); strip && once(strip)) {
        engine::Ref<NeoPixel> ref(strip);
        Subscribe(strip, [this, pin, ref] {
          if (!ref) return;
          // Each change event prints the whole strip, with no comparison to the line before. A
          // missing pixel, or one that shows no colour, counts as #000000.
          std::string line = fmt::format("neopixel {} show b={}", pin, CommandFrame::Real(ref->brightness()));
          for (const auto& pixel : ref->pixels)
            line += " " + (pixel && pixel->shownColor() ? Hex(*pixel->shownColor()) : std::string("#000000"));
          Emit(line);
        });
      }
    }
    // Reads the present state as the baseline before subscribing, so the handler reports only
    // later changes.
    for (MatrixState& state : matrices) {
      state.powerSave = state.matrix->isPowerSaveMode();
      state.intensity = state.matrix->intensity();
      for (int row = 0; row < 8; ++row) state.rows[static_cast<size_t>(row)] = state.matrix->Row(row);
      state.known = true;
      // The handler keeps the index and not a reference, which would dangle if the vector ever
      // moved its elements.
      const size_t index = static_cast<size_t>(&state - matrices.data());
      Subscribe(state.matrix.Get(), [this, index] { OnMatrix(matrices[index]); });
    }
    for (int index = 0; index < 6; ++index) {
      auto* lcd = dynamic_cast<Lcd*>(board.GetAnalogModule(index));
      if (!lcd || !once(lcd)) continue;
      engine::Ref<Lcd> ref(lcd);
      auto backlight = std::make_shared<std::optional<bool>>(lcd->isBacklightOn());
      Subscribe(lcd, [this, ref, backlight] {
        if (!ref) return;
        // A backlight change uses up the event: its line replaces the text line, which is printed
        // only for events that leave the backlight as it was.
        if (ref->isBacklightOn() != *backlight) {
          *backlight = ref->isBacklightOn();
          // Asks whether the backlight state is known, not whether it is on; the double star reads
          // the value itself.
          if (*backlight) Emit(fmt::format("lcd backlight {}", **backlight ? "on" : "off"));
          return;
        }
        Emit("lcd text \"" + Escaped(ref->text()) + "\"");
      });
    }
    if (IDigitalModule* shield = board.GetDigitalModule(1111)) {
      SimulationBot* bot = nullptr;
      // Either shield type can supply the robot. Without one no step handler is added and no robot
      // lines appear.
      if (auto* af = dynamic_cast<AFMotor*>(shield)) bot = af->bot.Get();
      if (auto* nine = dynamic_cast<NineOneShield*>(shield)) bot = nine->bot.Get();
      if (bot) {
        engine::Ref<SimulationBot> ref(bot);
        auto describe = [](const SimulationBot& robot) {
          const engine::Vector3 p = robot.position();
          return fmt::format("robot x={} y={} heading={} left={} right={}", CommandFrame::Real(p.x), CommandFrame::Real(p.y),
                             CommandFrame::Real(robot.heading()), robot.left, robot.right);
        };
        // The pose before any step, unreported: the first step that moves the robot is traced.
        lastRobot = std::make_tuple(describe(*bot));
        stepHandler = engine::Loop::AddPhaseHandler(engine::FramePhase::FIXED_STEP, engine::phase_order::PHYSICS + 50, [this, ref, describe] {
          if (!ref) return;
          std::string line = describe(*ref.Get());
          if (std::get<0>(*lastRobot) == line) return;
          lastRobot = std::make_tuple(line);
          Emit(line);
        });
      }
    }
    PollLeds();  // the LEDs' first states, unreported
    for (LedState& state : leds) state.last.reset();
    // Takes the baseline from the LEDs as they are now, so the next PollLeds reports only what
    // differs from this moment.
    for (LedState& state : leds)
      if (state.led) state.last = std::make_pair(state.led->isLedOn(), state.led->emissionFactor());
    for (RgbState& state : rgbs)
      if (state.led) state.last = std::make_tuple(state.led->isLedOn(), state.led->ledColor().r, state.led->ledColor().g, state.led->ledColor().b);
  }
};

SketchRunner::SketchRunner(Output output) : output_(std::move(output)) {}
// Defined here because destroying the unique_ptr needs the complete Tracer, which the header only
// declares.
SketchRunner::~SketchRunner() = default;

void SketchRunner::Trace(const std::string& event) const {
  if (output_.trace) output_.trace(event);
}

// Gets a template, instantiates it, sets up the input panels, starts the components and then
// attaches the listeners. On failure it returns false with the reason in error; when the template
// has no Arduino, board_ is null and Check refuses every action.
bool SketchRunner::LoadBoard(const std::string& templateFile, std::string& error) {
  KIVO::RegisterBoardComponents();
  std::shared_ptr<engine::Template> model;
  if (templateFile.empty()) {
    model = std::static_pointer_cast<engine::Template>(
        engine::Assets::LoadSync(TEST_BOARD_ADDRESS, "", typeid(engine::Template)));
    if (!model) return error = std::string("the test board ") + TEST_BOARD_ADDRESS + " cannot be loaded", false;
  } else {
    // Binary mode, so that the template text reaches the parser without line-end translation.
    std::ifstream file(templateFile, std::ios::binary);
    if (!file) return error = templateFile + ": cannot read the file", false;
    std::ostringstream text;
    text << file.rdbuf();
    // The file name without folder and extension goes along as the second argument:
    // "boards/demo.txt" gives "demo".
    model = engine::Template::Parse(text.str(), std::filesystem::path(templateFile).stem().string());
    if (!model) return error = templateFile + ": not a board template", false;
  }
  root_ = engine::Instantiate(*model);
  board_ = root_ ? root_->GetComponent<Arduino>() : nullptr;
  if (!board_) return error = (templateFile.empty() ? std::string(TEST_BOARD_ADDRESS) : templateFile) +
                              ": the template's root carries no Simulation.Arduino", false;
  engine::Transform* panels = engine::GameObject::Create("InputPanels")->transform();
  panels_ = SetUpBoard(board_, panels, [](Arduino* board) { StartSimulation::SimulationBase::InitArduino(board); });
  // The board's components start now, as on a screen that shows the board before its run: the first
  // frame's physics step already drives a robot that the sketch's setup sets going.
  engine::Loop::Tick(0);
  HookSerial();
  // After the zero-length tick, so that what the components do while starting is not traced and
  // the baselines show a started board.
  if (output_.trace) {
    tracer_ = std::make_unique<Tracer>(*this);
    tracer_->Hook(*board_);
  }
  return true;
}

// Prefers the source of a serial module on the board and falls back to the first terminal in the
// serial monitor's panel. It is looked up anew on each call; null means the board offers neither.
BluetoothSource* SketchRunner::Terminal() const {
  if (!board_) return nullptr;
  auto* pin = dynamic_cast<DigitalPin*>(board_->GetDigitalModule(-1));
  auto* serial = pin ? dynamic_cast<Bluetooth*>(pin->module()) : nullptr;
  if (serial && serial->source()) return serial->source();
  if (InputSourceContainer* monitor = FindSerialMonitor(panels_))
    for (const auto& source : monitor->sources)
      if (auto* terminal = dynamic_cast<BluetoothSource*>(source.Get())) return terminal;
  return nullptr;
}

// Listens to the terminal found at this moment, so the panels must be set up already. Without a
// terminal there is simply no serial output.
void SketchRunner::HookSerial() {
  if (BluetoothSource* terminal = Terminal())
    terminal->onTextShown.AddListener([this](const std::string& text, bool startsNewLine) { WriteSerial(text, startsNewLine); });
}

// Joins prints and whole lines into one stream. After the print "ab", the line "x" goes out as
// "\nx\n"; a following line "y" is just "y\n", because the stream is then at a line start.
void SketchRunner::WriteSerial(const std::string& text, bool startsNewLine) {
  if (!output_.serial) return;
  if (!startsNewLine) {  // a print: its bytes as they are
    // An empty print leaves the flag as it was; back() must not be called on an empty string.
    if (!text.empty()) atLineStart_ = text.back() == '\n';
    output_.serial(text);
    return;
  }
  std::string bytes;
  if (!atLineStart_) bytes += "\n";
  bytes += text + "\n";
  atLineStart_ = true;
  output_.serial(bytes);
}

// Changes nothing on the board, so actions can be tested before the run. The reason quotes the
// action's text.
bool SketchRunner::Check(const RunAction& action, std::string& error) const {
  if (!board_) return error = "no board", false;
  auto fail = [&](const std::string& what) {
    error = "\"" + action.text + "\": " + what;
    return false;
  };
  switch (action.kind) {
    case RunAction::Kind::PRESS:
    case RunAction::Kind::RELEASE:
      if (!FindSource<ButtonSource>(InputModuleOf(ModuleOnPin(*board_, action.pin))))
        return fail("no module with a button on pin " + std::to_string(action.pin));
      return true;
    case RunAction::Kind::KNOB: {
      auto* knob = FindSource<KnobSource>(InputModuleOf(ModuleOnPin(*board_, action.pin)));
      // Apply uses rotater without a test, so a knob without one has to be refused here.
      if (!knob || !knob->rotater) return fail("no module with a knob on pin " + std::to_string(action.pin));
      return true;
    }
    case RunAction::Kind::SLIDER:
      if (!SliderOf(InputModuleOf(ModuleOnPin(*board_, action.pin)), action.source))
        return fail("no module with slider " + std::to_string(action.source) + " on pin " + std::to_string(action.pin));
      return true;
    case RunAction::Kind::TYPE:
      if (!Terminal()) return fail("the board has no serial terminal");
      return true;
    case RunAction::Kind::PAUSE: return true;
  }
  return true;
}

// An action that does not fit the board is dropped without a trace line. Passing Check is also
// what lets the cases below use the sources they find without testing for null.
void SketchRunner::Apply(const RunAction& action) {
  std::string error;
  if (!Check(action, error)) return;
  // Traced before the action takes effect, so the input line stands ahead of the lines it causes.
  Trace(action.kind == RunAction::Kind::PAUSE ? "pause" : "input " + action.text);
  // Pause and type name no pin; theirs is still the default 0 and must not be looked up.
  InputModule* module = action.kind == RunAction::Kind::PAUSE || action.kind == RunAction::Kind::TYPE
                            ? nullptr
                            : InputModuleOf(ModuleOnPin(*board_, action.pin));
  switch (action.kind) {
    case RunAction::Kind::PRESS: FindSource<ButtonSource>(module)->OnClickDownButton(); break;
    case RunAction::Kind::RELEASE: FindSource<ButtonSource>(module)->OnClickUpButton(); break;
    case RunAction::Kind::KNOB:
      FindSource<KnobSource>(module)->rotater->RotateImage(engine::Quaternion::Euler(0, 0, action.value));
      break;
    case RunAction::Kind::SLIDER:
      static_cast<SliderSource*>(SliderOf(module, action.source))->slider->SetValue(action.value);
      break;
    case RunAction::Kind::TYPE: Submit(action.typed); break;
    case RunAction::Kind::PAUSE:
      StartSimulation::SimulationBase::Pause();
      // A pause may change LEDs without any pin operation, which is what otherwise triggers the
      // comparison.
      if (tracer_) tracer_->PollLeds();
      break;
  }
}

void SketchRunner::Submit(const std::string& line) {
  BluetoothSource* terminal = Terminal();
  if (!terminal || !terminal->inputField_input) return;
  // The text must be in the field before OnSubmit, which is handed the field and not the line.
  terminal->inputField_input->SetText(line);
  terminal->OnSubmit(terminal->inputField_input.Get());
}

// Returns while the sketch may still be running. No board is passed: LoadBoard has handed it over
// through InitArduino, so it must come first. The poll afterwards picks up LEDs that have already
// changed.
void SketchRunner::Start(std::u16string sketch) {
  StartSimulation::SimulationBase::Run(std::move(sketch)).Forget();
  if (tracer_) tracer_->PollLeds();
}

}  // namespace Simulation
