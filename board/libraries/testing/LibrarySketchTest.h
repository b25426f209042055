// Shared fixture of the library tests: a board model built in code with the modules a test adds, then
// one run on it (tokenizer, evaluator, the include linker, global scope) in which sketch text is parsed
// and evaluated on the virtual clock. Run gives "" for a clean evaluation, "error: MESSAGE" for an Error
// value and "failure: TEXT" for a failing call; Global reads a global as "KIND value".
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/core/Pins.h"
#include "board/modules/led/Led.h"
#include "board/modules/led/RgbLed.h"
#include "board/inputs/modules/DhtSensor.h"
#include "board/inputs/modules/JoystickModule.h"
#include "board/inputs/modules/SensorModules.h"
#include "board/inputs/modules/UltrasonicSensor.h"
#include "board/inputs/serial/Bluetooth.h"
#include "board/inputs/serial/BluetoothSource.h"
#include "board/inputs/setup/InputTouchRouting.h"
#include "board/inputs/sources/ButtonSource.h"
#include "board/inputs/sources/DragTargetSources.h"
#include "board/inputs/sources/Joystick.h"
#include "board/inputs/sources/RotarySources.h"
#include "board/inputs/sources/SliderSources.h"
#include "board/inputs/sources/SoilMoistureSource.h"
#include "board/modules/buzzer/PiezoBuzzer.h"
#include "board/modules/lcd/Lcd.h"
#include "board/modules/matrix/DotMatrix.h"
#include "board/modules/motors/Motors.h"
#include "board/modules/neopixel/NeoPixel.h"
#include "board/robot/Shields.h"
#include "board/robot/SimulationBot.h"
#include "board/core/Arduino.h"
#include "board/core/BoardModelBuilder.h"
#include "board/inputs/sources/InputSource.h"
#include "board/libraries/Linker.h"
#include "interpreter/ast/Ast.h"
#include "interpreter/environment/Environment.h"
#include "interpreter/evaluator/Evaluator.h"
#include "interpreter/lexer/Tokenizer.h"
#include "platform/device/render/Material.h"

namespace Simulation::testing {

// An input source with a value the test sets.
class SetValueSource : public InputSource {
 public:
  float value = 0;
  float GetValue() override { return value; }
  void Reset() override {}
  void StartWithDefaultValue() override {}
};

class LibrarySketchTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Modules, added before the first Run. Each is wired when its pin (analog index) is 0 or more.
  Lcd* AddLcd(const std::string& name, int analogIndex4 = 4, int analogIndex5 = 5);
  NeoPixel* AddStrip(const std::string& name, int pin, int pixelCount);
  DotMatrix* AddMatrix(const std::string& name, int pin);
  // Matrices named M0, M1, … chained in order, the first on pin.
  std::vector<DotMatrix*> AddChain(int count, int pin);
  ServoMotor* AddServo(const std::string& name, int pin);
  Led* AddLed(const std::string& name, int pin);
  // A sensor whose panel's sources read humidity and temperature.
  DhtSensor* AddDht(const std::string& name, int pin, float temperature, float humidity);
  SetValueSource* DhtSource(DhtSensor* sensor, int k) const;
  // The serial module with its shipped terminal panel; TX and RX wired to the pins given (-2: unwired).
  Bluetooth* AddSerial(int txPin, int rxPin, int serialPin = -1);
  BoardModelBuilder& model() { return *model_; }

  // Builds and initialises the board on the first call, then parses and evaluates the text.
  std::string Run(const std::string& text, int frameBudget = 200);
  std::string Global(const std::u16string& name);
  Arduino* board();
  // The library of that class the run linked, none before its include.
  template <class L>
  L* Library() const {
    if (!run_) return nullptr;
    for (const auto& library : run_->linker.linked())
      if (auto* found = dynamic_cast<L*>(library.get())) return found;
    return nullptr;
  }
  // What the user types into the terminal of the serial module.
  void Type(Bluetooth* serial, const std::string& text);

  std::shared_ptr<engine::Material> on = std::make_shared<engine::Material>();
  std::shared_ptr<engine::Material> off = std::make_shared<engine::Material>();

 private:
  struct SketchRun {
    explicit SketchRun(Arduino* board) : linker(evaluator, tokenizer, board) {}
    CppInterpreter::Tokenizer tokenizer;
    CppInterpreter::Evaluator evaluator;
    Linker linker;
    std::shared_ptr<CppInterpreter::Environment> global = std::make_shared<CppInterpreter::Environment>();
    std::vector<std::shared_ptr<CppInterpreter::Program>> programs;
  };

  std::unique_ptr<BoardModelBuilder> model_;
  std::vector<std::pair<InputModule*, InputSourceContainer*>> panels_;
  std::unique_ptr<SketchRun> run_;
  bool built_ = false;
};

}  // namespace Simulation::testing
