// kivo blocks PROGRAM: runs a block program on the block board, headless, on the virtual clock, and
// prints the board's module views, the variables and the timer at the end. The run starts at
// simulated time 0 with the host's sequence and ends when the root completes (by itself, by a `stop`
// action or after --timeout). Exit 0 when the run ended, 1 when the document cannot be read, 2 for bad
// arguments or an unreadable file or board, 3 when a node failed the run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "app/common/Constants.h"
#include "board/runner/CommandFrame.h"
#include "blocks/BlocksComponents.h"
#include "blocks/board/hub/GlobalStateManager.h"
#include "blocks/nodes/OperatingEnvironment.h"
#include "blocks/program/BlockProgram.h"
#include "platform/assets/Assets.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"
#include "platform/device/i18n/Localization.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/Template.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/graphics/Graphic.h"
#include "tools/kivo/Commands.h"
#include "tools/kivo/FrameOptions.h"
#include "blocks/board/modules/Buttons.h"
#include "blocks/board/modules/LED.h"
#include "blocks/board/modules/RGBLED.h"

#include "blocks/board/modules/Motors.h"
#include "blocks/board/modules/ArduinoLight.h"
#include "blocks/board/modules/Buzzer.h"
#include "blocks/board/modules/ServoMotor.h"

namespace kivo {
namespace {

using namespace KIVO;
using Simulation::CommandFrame;

// A run in which a node failed: it did not end well, though it ended.
constexpr int EXIT_NODE_FAILED = 3;

// The state's reals; non-finite ones in the words of the block evaluator.
std::string Real(double value) {
  // NaN is tested before the sign because NaN compares false with everything: without that test it
  // would fall through to "-Infinity".
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
  return CommandFrame::Real(value);
}

// One --at pair. The action stays as raw text and is split into words twice: by CheckAction before
// the run and by Apply when its time comes.
struct ScheduledAction {
  double ms = 0;
  std::string action;
};

// The command line parser writes straight into these fields, so the object has to outlive the
// parsing and not just the set-up of the command.
struct BlocksOptions {
  std::string program;
  std::string board;
  std::string language = std::string(LANGUAGE::ENGLISH);
  FrameOptions frame;
};

// Bad arguments, an unreadable file or board: exit 2.
struct ArgumentError {
  std::string message;
};

// The hub values that take a single number. Apply has one branch for each name, so a name added
// only here would pass the check and then change nothing. "color" is left out because it takes
// three numbers.
constexpr const char* HUB_NAMES[] = {"light", "ultrasonic", "dust", "moisture", "humidity", "temperature", "ir"};

// Reads at most limit + 1 bytes. A file over the limit comes back one byte too long instead of cut
// to a valid-looking length, so whoever gets the text can still tell that it was too large. With a
// limit of 4, a file of 10 bytes gives 5.
std::string ReadFile(const std::string& path, size_t limit) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw ArgumentError{path + ": cannot read the file"};
  std::string text(limit + 1, '\0');
  // Reading a file shorter than the buffer sets the eof and fail bits, which is the normal case
  // here. Hence only bad() counts as an error, and gcount() gives the real length.
  file.read(text.data(), std::streamsize(text.size()));
  if (file.bad()) throw ArgumentError{path + ": cannot read the file"};
  text.resize(size_t(file.gcount()));
  return text;
}

// Splits at any run of white space, so the words are never empty. A blank text gives an empty
// list, and callers must check for that before they use the first word.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Accepts a text only if the number takes up all of it: "1.5" passes, "1.5x" and "" do not. "inf",
// "nan" and values too large for a float are refused by the finite check. The value is written
// even when the result is false.
bool ReadFloat(const std::string& text, float& value) {
  char* end = nullptr;
  value = std::strtof(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size() && std::isfinite(value);
}

// The pin is written only on success. A number too long for a long is clamped by strtol to its
// limits, so the range check refuses it too, and the cast to int cannot lose digits.
bool ReadPin(const std::string& text, int& pin) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || end != text.c_str() + text.size() || value < 0 || value > 1000) return false;
  pin = int(value);
  return true;
}

// Looks among the digital pins only. A free pin and a pin with another kind of module both give
// null, which CheckAction takes as a refusal.
Module* ButtonAt(Arduino& board, int pin) {
  Module* module = board.GetDigitalModuleByPin(pin);
  if (!module) return nullptr;
  return dynamic_cast<ButtonSwitch*>(module) || dynamic_cast<PushButtonSwitch*>(module) ? module : nullptr;
}

// An action is checked before the run starts.
void CheckAction(const std::string& action, Arduino& board) {
  // Apply indexes the words and ignores the results of its number readers, so every form it
  // handles must be checked for length and content here.
  const std::vector<std::string> w = Words(action);
  float number = 0;
  int pin = 0;
  // The lambda is called on the spot and decides at the first keyword that fits. The test for an
  // empty list comes first because the lambda reads w[0] at once.
  const bool ok = !w.empty() && [&] {
    if (w[0] == "pause" || w[0] == "play" || w[0] == "stop") return w.size() == 1;
    // Whether this is valid depends on the board, not only on the text: "press 2" is refused when
    // pin 2 holds no button. The board must therefore be loaded before the actions are checked.
    if (w[0] == "press" || w[0] == "release") return w.size() == 2 && ReadPin(w[1], pin) && ButtonAt(board, pin);
    if (w[0] != "hub" || w.size() < 2) return false;
    if (w[1] == "color")
      return w.size() == 5 && ReadFloat(w[2], number) && ReadFloat(w[3], number) && ReadFloat(w[4], number);
    // Exactly three words, such as "hub light 40". "hub light" lacks the value and "hub light 40
    // 50" has one too many, so both are refused.
    return w.size() == 3 && std::find(std::begin(HUB_NAMES), std::end(HUB_NAMES), w[1]) != std::end(HUB_NAMES) &&
           ReadFloat(w[2], number);
  }();
  if (!ok)
    throw ArgumentError{"unknown action \"" + action +
                        "\" (hub NAME VALUE, hub color R G B, press PIN, release PIN on a button, pause, play, stop)"};
}

// Keeps a value on one output line whatever it holds: a line break inside a variable becomes the
// two characters \n, and quotes and backslashes are escaped so that the end of the text stays
// clear.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  // The bytes are taken as unsigned so that those of UTF-8 letters, 0x80 and above, count as large
  // and pass unchanged. As signed chars they would be negative and fall under the c < 0x20 test.
  for (unsigned char c : text) {
    switch (c) {
      case '"': quoted += "\\\""; break;
      case '\\': quoted += "\\\\"; break;
      case '\n': quoted += "\\n"; break;
      case '\t': quoted += "\\t"; break;
      case '\r': quoted += "\\r"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
          quoted += buffer;
        } else {
          quoted += char(c);
        }
    }
  }
  return quoted + "\"";
}

// Channels outside 0 to 1 are clamped first, so each one fits two hex digits and the text fills
// the buffer exactly: seven characters and the closing null. A channel of 0.5 gives 127.5, rounds
// to 128 and prints as 80.
std::string Hex(const engine::Color& c) {
  auto channel = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b));
  return buffer;
}

std::string OnOff(bool on) { return on ? "on" : "off"; }

// The view's state in the words of the trace; "" for views without words (the sensors).
std::string StateWords(Module* module, const std::string& pin) {
  // The casts are tried in turn and the first that fits decides the words. A view whose image is
  // not set still gets a line, with alpha 0 and scale 1.
  if (auto* led = dynamic_cast<LED*>(module)) {
    engine::Image* light = led->light_in.Get();
    return "led " + pin + " " + OnOff(led->isOn) + " alpha=" + Real(light ? light->color.a : 0) +
           " scale=" + Real(light ? light->transform()->localScale().x : 1);
  }
  if (auto* light = dynamic_cast<ArduinoLight*>(module)) return "light " + pin + " " + OnOff(light->isOn);
  if (auto* rgb = dynamic_cast<RGBLED*>(module)) {
    // Without a picture the colour reads as white with alpha 0, that is, invisible.
    engine::Color c = rgb->colorPicture() ? rgb->colorPicture()->color : engine::Color(1, 1, 1, 0);
    return "rgb " + pin + " r=" + Real(c.r) + " g=" + Real(c.g) + " b=" + Real(c.b) +
           " a=" + Real(c.a);
  }
  if (auto* strip = dynamic_cast<NeoPixel*>(module)) {
    // Only pixels with an alpha above 0 are listed, each with its index, so gaps in the numbering
    // are dark or missing pixels. If none is lit the line says "off".
    std::string lit;
    for (size_t i = 0; i < strip->colors.size(); ++i)
      if (engine::Image* pixel = strip->colors[i].Get(); pixel && pixel->color.a > 0)
        lit += " i=" + std::to_string(i) + " " + Hex(pixel->color) + " a=" + Real(pixel->color.a);
    return "neopixel " + pin + (lit.empty() ? " off" : lit);
  }
  if (auto* buzzer = dynamic_cast<Buzzer*>(module))
    return buzzer->IsOn() ? "buzzer " + pin + " on pitch=" + Real(buzzer->Player()->pitch) : "buzzer " + pin + " off";
  if (auto* mp3 = dynamic_cast<MP3*>(module)) {
    engine::AudioSource* player = mp3->Player();
    // The player knows its clip but not the track number, so the number is found by looking for
    // the same clip in the list. A clip listed twice gives the lower index; a player that is
    // silent, or plays a clip not in the list, reads as "stop".
    for (size_t i = 0; player && player->isPlaying() && i < mp3->audioClips.size(); ++i)
      if (mp3->audioClips[i] && mp3->audioClips[i] == player->clip()) return "mp3 " + pin + " play " + std::to_string(i);
    return "mp3 " + pin + " stop";
  }
  if (auto* lcd = dynamic_cast<LCD*>(module)) return "lcd " + pin + " " + Quoted(lcd->displayText());
  if (auto* matrix = dynamic_cast<DotMatrix*>(module)) {
    std::string bits;
    // One digit for each dot in the order of the list: 1 if its colour equals the matrix's current
    // onColor, 0 if it differs or the dot is missing. The "-" below stands for a matrix without
    // dots, so the line keeps its field.
    for (const auto& dot : matrix->dots()) bits += dot.Get() && dot.Get()->color == matrix->onColor ? '1' : '0';
    return "matrix " + pin + " " + (bits.empty() ? "-" : bits);
  }
  if (auto* servo = dynamic_cast<ServoMotor*>(module)) {
    const float z = servo->head.Get() ? servo->head.Get()->localEulerAngles().z : 0;
    return "servo " + pin + " z=" + Real(z);
  }
  // The fan reports its speed setting, while the pump below counts as on when its drops object
  // exists and is active.
  if (auto* fan = dynamic_cast<MotorFan*>(module)) return "fan " + pin + " speed=" + Real(fan->speed);
  if (auto* pump = dynamic_cast<WaterPumpMotor*>(module))
    return "pump " + pin + " " + OnOff(pump->drops() && pump->drops()->activeSelf());
  if (auto* button = dynamic_cast<ButtonSwitch*>(module)) return "button " + pin + " " + OnOff(button->IsOn());
  if (auto* button = dynamic_cast<PushButtonSwitch*>(module)) return "button " + pin + " " + OnOff(button->IsOn());
  // Callers print no line for an empty text.
  return "";
}

// One change as a trace event: the view's own description says what changed where the state alone
// cannot (a single pixel, a turn that starts, the black cover, an MP3 volume).
std::string ChangeWords(Module* module, const std::string& pin, const std::string& what) {
  // The description is split by position, and each branch checks the number of words before it
  // reads one. Forms not handled here end in a default for their module or in StateWords.
  const std::vector<std::string> w = Words(what);
  if (auto* strip = dynamic_cast<NeoPixel*>(module)) {
    if (w.size() >= 2 && w[0] == "pixel") {
      // The index is checked against the list before use. A negative number turns into a huge
      // size_t and fails that check as well, and the pixel is then described as white with alpha
      // 0.
      const size_t i = size_t(std::atoi(w[1].c_str()));
      engine::Image* pixel = i < strip->colors.size() ? strip->colors[i].Get() : nullptr;
      const engine::Color c = pixel ? pixel->color : engine::Color(1, 1, 1, 0);
      return "neopixel " + pin + " i=" + w[1] + " " + Hex(c) + " a=" + Real(c.a);
    }
    if (w.size() == 2 && w[0] == "black") return "neopixel " + pin + " black " + OnOff(w[1] == "true");
    // Any other change of the strip is traced as "off".
    return "neopixel " + pin + " off";
  }
  if (auto* mp3 = dynamic_cast<MP3*>(module)) {
    if (w.size() >= 3 && w[0] == "play") return "mp3 " + pin + " play " + w[2];
    // The player's volume is a fraction, so it is multiplied by MAX_VOLUME and rounded to give
    // back the whole step.
    if (!w.empty() && w[0] == "volume")
      return "mp3 " + pin + " volume " + Real(std::round(mp3->Player()->volume * MP3::MAX_VOLUME));
    return "mp3 " + pin + " stop";
  }
  // The angle comes from the description and not from the head, whose own angle at this moment may
  // still be the one before the turn.
  if (dynamic_cast<ServoMotor*>(module) && w.size() == 2) return "servo " + pin + " z=" + w[1];
  // For the remaining modules the state after the change says enough. Sensors give an empty text
  // here, so their changes are not traced.
  return StateWords(module, pin);
}

// Holds one run from reading the options to printing the result. LoadBoard and Run fill the
// pointers in order and the helpers use them without a check, so Apply, Listen and the print
// methods may be called only after those steps.
class BlocksRun {
 public:
  explicit BlocksRun(const BlocksOptions& options)
      : options_(options), frame_({options.frame.frameMs, options.frame.timeoutMs, false, true}, std::cerr) {}

  // Everything that can be a bad argument is read first and leaves by ArgumentError, so such a run
  // stops before the program starts and prints no state.
  int Run() {
    KIVO::RegisterBlocksComponents();
    // The built-in asset folder is used only when neither environment variable is set and the
    // working directory has no "assets" folder. It has to be settled before LoadBoard, which
    // builds the default board's path from the asset root.
    if (!std::getenv("KIVO_ASSETS") && !std::getenv("KIVO_SOURCE_DIR") && !std::filesystem::exists("assets"))
      engine::Assets::SetRoot(KIVO_DEFAULT_ASSETS);
    // Only the times are checked here; the action texts have to wait until the board is there.
    const std::vector<ScheduledAction> actions = ReadActions();
    SetLanguage();
    const std::string document = ReadFile(options_.program, BlockReader::MAX_DOCUMENT_BYTES);
    LoadBoard();
    for (const ScheduledAction& action : actions) CheckAction(action.action, *board_);

    engine::GameObject* host = engine::GameObject::Create("SimulationHost");
    courseState_ = host->AddComponent<CourseState>();
    environment_ = host->AddComponent<OperatingEnvironment>();
    BlockProgram program(*environment_, reader_);
    // Must come before Start, so that what the program changes while starting is traced too.
    Listen(program);

    (void)program.Start(document, board_);
    // No board state is printed for a document that could not be read; the log is flushed so that
    // its messages still appear.
    if (program.outcome() == BlockProgram::Outcome::READ_FAILED) {
      frame_.FlushLog();
      return 1;
    }
    // The run ends with the program: by itself, by a stop action or stopped at the time-out.
    auto endWithProgram = [this, &program] {
      if (!program.IsRunning()) frame_.Finish(0);
    };
    // A program may already be over when Start returns. This call ends the run for that case
    // before any frame is asked for.
    endWithProgram();
    // Each callback keeps its own copy of the action but refers to the program and endWithProgram,
    // which are locals of this method. They stay valid because the callbacks run inside
    // frame_.Run() below.
    for (const ScheduledAction& action : actions)
      frame_.At(action.ms, [this, &program, &endWithProgram, action] {
        Apply(action.action, program);
        endWithProgram();
      });
    // At the time-out the program is stopped and has one frame to wind down; whatever is still pending
    // then (a long wait) does not hold the run.
    bool timedOut = false;
    frame_.OnTimeout([&] {
      program.Stop();
      endWithProgram();
      timedOut = true;
    });
    // When a stopped program still has a wait pending, the frames up to its end are skipped. The
    // target is an absolute time in ms: with the wait ending at 2,500,000 µs, the clock at
    // 1,000,000 µs and ExactMs at 1000, it is 1500 + 1000 = 2500.
    frame_.AfterFrame([&] {
      // Comes before the end check so that a brightness changed in the last frame is still traced.
      TraceMatrixBrightness();
      endWithProgram();
      if (timedOut) frame_.Finish(0);
      // A stopped program does nothing more until its wait is over: those frames go by at once.
      if (program.IsRunning() && !environment_->IsOperating())
        if (const std::optional<int64_t> end = environment_->PendingWaitEnd())
          frame_.LeapBefore(double(*end - engine::Time::timeMicros()) / 1000.0 + CommandFrame::ExactMs());
    });
    (void)frame_.Run();
    // The state is printed after a failed node as well; only the exit status tells the two endings
    // apart.
    Trace("end");
    PrintFinalState();
    return program.outcome() == BlockProgram::Outcome::FAILED ? EXIT_NODE_FAILED : 0;
  }

 private:
  // The --at actions; a bad time is a bad argument.
  std::vector<ScheduledAction> ReadActions() const {
    std::vector<ScheduledAction> actions;
    const std::vector<std::string>& at = options_.frame.at;
    // The list is flat, with a time and an action in turn: "100", "press 2", "300", "release 2"
    // gives two actions. The i + 1 in the condition keeps at[i + 1] inside the list.
    for (size_t i = 0; i + 1 < at.size(); i += 2) {
      ScheduledAction action{0, at[i + 1]};
      if (!ReadActionMs(at[i], action.ms)) throw ArgumentError{"--at needs a time in ms, not \"" + at[i] + "\""};
      actions.push_back(std::move(action));
    }
    return actions;
  }

  // "t=MS EVENT" on standard error when tracing (the log written before it comes first).
  void Trace(const std::string& event) {
    // The flush happens whether or not tracing is on, so log lines also come out at these points
    // in a plain run.
    frame_.FlushLog();
    if (options_.frame.trace) std::cerr << "t=" << Real(CommandFrame::ExactMs()) << " " << event << "\n";
  }

  // Imports a table that has a heading row and no texts: the languages become known by their
  // columns, and a name that is not among them is refused with exit 2.
  void SetLanguage() {
    std::string header = "Key";
    for (std::string_view name : {LANGUAGE::ENGLISH, LANGUAGE::KOREAN, LANGUAGE::RUSSIAN, LANGUAGE::SPANISH,
                                  LANGUAGE::CHINESE, LANGUAGE::VIETNAMESE, LANGUAGE::JAPANESE, LANGUAGE::MALAYSIAN,
                                  LANGUAGE::INDONESIAN, LANGUAGE::HINDI, LANGUAGE::GERMAN, LANGUAGE::FRENCH,
                                  LANGUAGE::PORTUGUESE})
      header += "," + std::string(name);
    engine::Localization::ImportCsv(header + "\n");
    if (!engine::Localization::SetCurrentLanguage(options_.language))
      throw ArgumentError{"unknown language \"" + options_.language + "\""};
  }

  void LoadBoard() {
    const std::string path =
        options_.board.empty() ? (engine::Assets::root() / "boards/block-test-board.json").string() : options_.board;
    // The parsed template, the created object and its Arduino component may each be missing; null
    // is passed along so that one message covers all three.
    std::shared_ptr<engine::Template> board = engine::Template::Parse(ReadFile(path, 16 * 1024 * 1024), path);
    engine::GameObject* object = board ? engine::Instantiate(*board) : nullptr;
    board_ = object ? object->GetComponent<Arduino>() : nullptr;
    if (!board_) throw ArgumentError{path + ": not a block board template"};
    // Messages from loading the board are written out now, ahead of the first trace line.
    frame_.FlushLog();
  }

  void Listen(BlockProgram& program) {
    if (!options_.frame.trace) return;
    // Ahead of the board's own listener, so the status stands before the views it switches off.
    CourseState::ExecutionStatusChanged.AddPersistentListener([this](CourseState*, const ExecutionStatusChangedEventArgs& e) {
      // Indexed by the numeric value of the status, so the order of the names must follow the
      // enum. The remainder keeps the index within the three names.
      const char* names[] = {"stop", "play", "pause"};
      Trace(std::string("status ") + names[int(e.ExecutionStatus) % 3]);
    });
    board_->moduleChanged.AddListener([this](const ModuleChange& change) {
      const std::string words = ChangeWords(change.module, PinOf(change.module), change.what);
      if (!words.empty()) Trace(words);
    });
    environment_->variableChanged.AddListener(
        [this](const std::string& name, const std::string& value) { Trace("var " + name + " " + Quoted(value)); });
    environment_->timerChanged.AddListener([this](const std::string& what) { Trace("timer " + what); });
    program.failed.AddListener([this](const std::string& what) { Trace("error " + what); });
  }

  // Relies on CheckAction having accepted this same text: the word counts, the numbers and the
  // button on the pin are not checked again.
  void Apply(const std::string& action, BlockProgram& program) {
    // Traced before the action takes effect, so the input line stands above the changes it causes.
    Trace("input " + action);
    const std::vector<std::string> w = Words(action);
    GlobalStateManager& hub = GlobalStateManager::Instance();
    float v = 0;
    if (w[0] == "stop") return program.Stop();
    if (w[0] == "pause") return courseState_->SetCurrentExecutionStatus(CourseState::ExecutionStatus::Pause);
    if (w[0] == "play") return courseState_->SetCurrentExecutionStatus(CourseState::ExecutionStatus::Play);
    if (w[0] == "press" || w[0] == "release") {
      int pin = 0;
      ReadPin(w[1], pin);
      engine::PointerEventData pointer;
      Module* button = ButtonAt(*board_, pin);
      // Modules are not pointer handlers by type, so the button is cast across to each interface.
      // A cast that fails gives null and that event is left out.
      auto* down = dynamic_cast<engine::IPointerDown*>(button);
      auto* up = dynamic_cast<engine::IPointerUp*>(button);
      if (w[0] == "press" && down) down->OnPointerDown(pointer);
      if (w[0] == "release" && up) up->OnPointerUp(pointer);
      return;
    }
    if (w[1] == "color") {
      // The same variable serves all three channels, so each value must be handed on before the
      // next one is read.
      ReadFloat(w[2], v), hub.SetColorSensorValueR(v);
      ReadFloat(w[3], v), hub.SetColorSensorValueG(v);
      ReadFloat(w[4], v), hub.SetColorSensorValueB(v);
      return;
    }
    ReadFloat(w[2], v);
    if (w[1] == "light") hub.SetLightSensorValue(v);
    else if (w[1] == "ultrasonic") hub.SetUltraSensorValue(v);
    else if (w[1] == "dust") hub.SetDustSensorValue(v);
    else if (w[1] == "moisture") hub.SetMoistureSensorValue(v);
    else if (w[1] == "humidity") hub.SetHumiditySensorValue(v);
    else if (w[1] == "temperature") hub.SetTemperatureSensorValue(v);
    else if (w[1] == "ir") hub.SetIRSensorValue(v);
  }

  // A dot matrix reports no brightness change of its own: its level is compared after every frame.
  void TraceMatrixBrightness() {
    if (!options_.frame.trace) return;
    // A matrix on several pins turns up more than once in these tables. The first visit stores the
    // new level, so the later ones find no difference and the change is traced once.
    for (const auto* table : {&board_->modules, &board_->analogModules})
      for (const auto& entry : *table)
        if (auto* matrix = dynamic_cast<DotMatrix*>(entry.Get())) {
          const int level = int(std::lround(matrix->onColor.a * DotMatrix::MAX_BRIGHT_LEVEL));
          // The first sight of a matrix only records its level. After that a line appears when the
          // level differs from the stored one: 8, 8, 3 over three frames gives a single "bright
          // 3".
          auto [seen, added] = matrixLevels_.try_emplace(matrix, level);
          if (!added && seen->second != level) Trace("matrix " + PinOf(matrix) + " bright " + std::to_string(level));
          seen->second = level;
        }
  }

  // The view's first pin: digital pins first, then A0…A5.
  std::string PinOf(Module* module) const {
    // A module can occupy several pins; the lowest digital one names it, so a module on pins 3 and
    // 5 is always "3". One found in neither table gets "?".
    for (size_t pin = 0; pin < board_->modules.size(); ++pin)
      if (board_->modules[pin].Get() == module) return std::to_string(pin);
    for (size_t pin = 0; pin < board_->analogModules.size(); ++pin)
      if (board_->analogModules[pin].Get() == module) return "A" + std::to_string(pin);
    return "?";
  }

  void PrintFinalState() {
    // Modules already handled, so that one on several pins is printed once, at its first pin.
    // Sensors are entered too, though they give no line.
    std::vector<Module*> printed;
    auto print = [&](Module* module) {
      if (!module || std::find(printed.begin(), printed.end(), module) != printed.end()) return;
      printed.push_back(module);
      const std::string words = StateWords(module, PinOf(module));
      if (!words.empty()) std::cout << words << "\n";
    };
    // The same order as in PinOf, digital before analog, so the lines follow the pin names they
    // show. This goes to standard output, while the trace goes to standard error.
    for (const auto& entry : board_->modules) print(entry.Get());
    for (const auto& entry : board_->analogModules) print(entry.Get());
    for (const auto& [name, value] : environment_->Variables())
      std::cout << "var " << name << " " << environment_->GetVariableType(name) << " " << Quoted(value) << "\n";
    std::cout << "timer " << Real(environment_->GetTimerTime()) << "\n";
  }

  // A reference, not a copy: the options must live as long as the run.
  const BlocksOptions& options_;
  CommandFrame frame_;
  BlockReader reader_;
  // Set by LoadBoard, which throws instead of leaving it null.
  Arduino* board_ = nullptr;
  CourseState* courseState_ = nullptr;
  OperatingEnvironment* environment_ = nullptr;
  // The level last seen for each matrix, kept from frame to frame by TraceMatrixBrightness.
  std::map<DotMatrix*, int> matrixLevels_;
};

}  // namespace

void AddBlocksCommand(CLI::App& app, CommandResult& result) {
  // Shared because the callback runs after this function has returned: its copy of the pointer
  // keeps the fields alive that the options below are bound to.
  auto options = std::make_shared<BlocksOptions>();
  auto* cmd = app.add_subcommand("blocks", "Run a block program on the block board and print its final state");
  cmd->add_option("PROGRAM", options->program, "Block program (the block editor's XML, UTF-8)")->required();
  cmd->add_option("--board", options->board, "Block board template (default assets/boards/block-test-board.json)");
  cmd->add_option("--language", options->language, "App language (default English; Korean switches argument order)");
  AddFrameOptions(*cmd, options->frame, "Apply ACTION after the last frame at or before MS");
  // The result is held by reference, so it must still exist when the command line is parsed. Only
  // ArgumentError is turned into an exit status here; other exceptions pass through.
  cmd->callback([&result, options] {
    try {
      result.exitCode = BlocksRun(*options).Run();
    } catch (const ArgumentError& e) {
      std::cerr << "kivo blocks: " << e.message << "\n";
      result.exitCode = 2;
    }
  });
}

}  // namespace kivo
