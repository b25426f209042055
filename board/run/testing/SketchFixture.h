// The fixture of the run-loop and library tests: the test board (assets/Prefabs/Boards/TestBoard) set up
// as the coding screens set it up and handed to the run loop, 20 ms frames on the virtual clock, a journal
// of the board's pin operations ("digitalWrite(4, 1)") and the serial terminal's text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/core/Arduino.h"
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
#include "board/inputs/sources/ImageRotater.h"
#include "board/inputs/sources/InputSource.h"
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
#include "board/inputs/setup/InputModuleSetup.h"
#include "board/run/SimulationBase.h"
#include "interpreter/lexer/Utf16.h"
#include "platform/assets/Assets.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/Template.h"

namespace StartSimulation::testing {

// Seconds. Longer than the run loop's 10 ms wait, so a frame completes one wait and lets one pass
// run; 50 frames make one second.
inline constexpr double FRAME = 0.02;

// A test starts a sketch with Run, moves time with Frames, then reads what the listeners and the
// capture have gathered.
class SketchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    engine::Loop::Reset();
    auto model = std::static_pointer_cast<engine::Template>(
        engine::Assets::LoadSync("Prefabs/Boards/TestBoard", "", typeid(engine::Template)));
    // A failed assertion ends SetUp and skips the test body, so later lines can dereference what
    // was asserted; TearDown still runs.
    ASSERT_TRUE(model);
    root = engine::Instantiate(*model);
    board = root->GetComponent<Simulation::Arduino>();
    ASSERT_TRUE(board);
    // InitArduino is passed as a callback and stores the board that Run and Pause later work on.
    panels = Simulation::SetUpBoard(board, engine::GameObject::Create("Panels")->transform(),
                                    [](Simulation::Arduino* b) { SimulationBase::InitArduino(b); });
    // Added after the board is initialised, so ops holds nothing from that step. A second Run
    // appends to the same list unless the test clears it.
    board->onPinOperation.AddListener([this](const Simulation::PinOperation& op) { ops.push_back(ToString(op)); });
    // Either cast gives null when the type differs, which the assertion below reports before
    // source() is used.
    auto* serialPin = dynamic_cast<Simulation::DigitalPin*>(board->GetDigitalModule(-1));
    serial = serialPin ? dynamic_cast<Simulation::Bluetooth*>(serialPin->module()) : nullptr;
    ASSERT_TRUE(serial && serial->source());
    serial->source()->onTextShown.AddListener([this](const std::string& text, bool) { shown += text; });
  }
  void TearDown() override {
    // Raises the run's stop flag and stops the board before the loop is reset. Also fine when the
    // test started no run.
    SimulationBase::Pause();
    engine::Loop::Reset();
  }

  // Nothing awaits the task. A sketch that doesn't wait has already run its globals and setup when
  // this returns, before any frame.
  void Run(const std::string& sketch) { SimulationBase::Run(CppInterpreter::ToUtf16(sketch)).Forget(); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Loop::Tick(FRAME);
  }
  // Matches whole entries: "digitalWrite(7, 1)" does not count "digitalWrite(7, 10)".
  size_t Count(const std::string& op) const { return static_cast<size_t>(std::count(ops.begin(), ops.end(), op)); }
  // The shield's digital module, the LED on a pin.
  Simulation::Led* LedOn(int pin) const { return dynamic_cast<Simulation::Led*>(board->GetDigitalModule(pin)); }

  // Collects across runs, so a test with several sketches clears it between them.
  engine::LogCapture log;
  engine::GameObject* root = nullptr;
  Simulation::Arduino* board = nullptr;
  Simulation::InputPanels panels;
  Simulation::Bluetooth* serial = nullptr;
  std::vector<std::string> ops;
  std::string shown;
};

}  // namespace StartSimulation::testing
