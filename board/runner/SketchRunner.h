// The sketch runner behind `kivo run`: a board model (the test board or a template file) set up as the
// coding screens set it up, the sketch run on it by the run loop, its serial output as a stream of
// bytes, its board events as trace lines, and the `--at` actions (press, release, knob, slider, type,
// pause) resolved against the board before the run starts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/inputs/setup/InputModuleSetup.h"
#include "platform/core/objects/GameObject.h"

namespace Simulation {

class Arduino;
class BluetoothSource;

// One `--at` action as given ("press 2", "knob 14 90", "slider 11 40 1", "type hello", "pause").
struct RunAction {
  enum class Kind { PRESS, RELEASE, KNOB, SLIDER, TYPE, PAUSE };
  int64_t atMs = 0;
  std::string text;
  Kind kind = Kind::PAUSE;
  int pin = 0;
  float value = 0;
  int source = 0;
  std::string typed;
};

// The action, or none with the reason in error.
std::optional<RunAction> ParseRunAction(int64_t atMs, const std::string& text, std::string& error);

class SketchRunner {
 public:
  static constexpr const char* TEST_BOARD_ADDRESS = "Prefabs/Boards/TestBoard";

  struct Output {
    std::function<void(const std::string&)> serial;  // bytes as the terminal gets them
    std::function<void(const std::string&)> trace;   // one event, without stamp or line end; none: no trace
  };

  explicit SketchRunner(Output output);
  ~SketchRunner();
  SketchRunner(const SketchRunner&) = delete;
  SketchRunner& operator=(const SketchRunner&) = delete;

  // Instantiates the test board (empty file) or the template file and sets up its input modules and
  // the run loop's board. False with the reason when it cannot.
  bool LoadBoard(const std::string& templateFile, std::string& error);
  // Whether the action fits the board (a module of the right kind on its pin); the reason when not.
  bool Check(const RunAction& action, std::string& error) const;
  // Applies the action (traced as "input TEXT"; a pause as "pause").
  void Apply(const RunAction& action);
  // Submits a line in the serial terminal, as "type" does.
  void Submit(const std::string& line);
  // Starts the sketch (not awaited).
  void Start(std::u16string sketch);

  Arduino* board() const { return board_; }

 private:
  struct Tracer;
  void HookSerial();
  void Trace(const std::string& event) const;
  void WriteSerial(const std::string& text, bool startsNewLine);
  BluetoothSource* Terminal() const;

  Output output_;
  engine::GameObject* root_ = nullptr;
  Arduino* board_ = nullptr;
  InputPanels panels_;
  bool atLineStart_ = true;
  std::unique_ptr<Tracer> tracer_;
};

}  // namespace Simulation
