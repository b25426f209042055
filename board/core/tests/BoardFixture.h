// The probe board of the board tests, from its JSON template (models/Boards/ProbeBoard.json) or built in
// code with BoardModelBuilder to the same wiring, so one table can run against both.
//
//   pin −1 Serial_TX and pin 1 Serial_RX (DigitalPins owned by Serial)   pin 0 Pin0 (DigitalPin owned by
//   Owner, which is on no pin and no panel)   pin 2 Digital2 (reads 1)   pin 3 Pwm3 (reads 1)
//   pins 4 and 5 Multi4   pin 6 Led6   pin 7 Digital7   pin 8 Tone8   pin 9 Pulse9 (pulse 1500)
//   pin 10 Digital10   pin 1111 Motor   analog 0 Analog0 (reads 512)   pin 13 nothing (on-board LED only)
//   InputModuleObjects: Input (on no pin), Digital2, Serial
#pragma once

#include <gtest/gtest.h>

#include <string>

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
#include "board/core/Arduino.h"
#include "board/core/BoardModelBuilder.h"
#include "board/core/tests/ProbeModules.h"
#include "platform/assets/Assets.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/Template.h"

namespace Simulation::testing {

enum class ModelSource { TEMPLATE, BUILDER };

inline std::string ModelsRoot() { return std::string(KIVO_SOURCE_DIR) + "/board/core/tests/models"; }

// A board template from the test models, instantiated.
inline engine::GameObject* InstantiateModel(const std::string& address) {
  engine::Assets::SetRoot(ModelsRoot());
  auto model = engine::Assets::LoadSync(address, "", typeid(engine::Template));
  return engine::Instantiate(*std::static_pointer_cast<engine::Template>(model));
}

inline engine::GameObject* BuildProbeBoard() {
  BoardModelBuilder model("Board");
  auto addPin = [&model](const char* name) {
    auto* pin = model.AddModule<DigitalPin>(name);
    pin->isDigitalReadAvailable = pin->isDigitalWriteAvailable = true;
    return pin;
  };
  DigitalPin* tx = addPin("Serial_TX");
  DigitalPin* rx = addPin("Serial_RX");
  DigitalPin* pin0 = addPin("Pin0");
  auto* serial = model.AddModule<ProbeModule>("Serial");
  serial->ownedPin = tx;
  serial->otherPin = rx;
  model.AddModule<ProbeModule>("Owner")->ownedPin = pin0;
  engine::GameObject* input = model.AddModule<ProbeModule>("Input")->gameObject();
  auto* digital2 = model.AddModule<ProbeDigital>("Digital2");
  digital2->readValue = 1;
  model.AddModule<ProbePwm>("Pwm3")->readValue = 1;
  engine::GameObject* multi = model.AddModule<ProbeMultiple>("Multi4")->gameObject();
  model.WireDigital(-1, tx->gameObject())
      .WireDigital(0, pin0->gameObject())
      .WireDigital(1, rx->gameObject())
      .WireDigital(2, digital2->gameObject())
      .WireDigital(3, model.root()->transform()->Find("Pwm3")->gameObject())
      .WireDigital(4, multi)
      .WireDigital(5, multi)
      .WireDigital(6, model.AddLed("Led6")->gameObject())
      .WireDigital(7, model.AddModule<ProbeDigital>("Digital7")->gameObject())
      .WireDigital(8, model.AddModule<ProbeTone>("Tone8")->gameObject());
  auto* pulse = model.AddModule<ProbePulse>("Pulse9");
  pulse->readValue = 1500;
  auto* analog = model.AddModule<ProbeAnalog>("Analog0");
  analog->readValue = 512;
  model.WireDigital(9, pulse->gameObject())
      .WireDigital(10, model.AddModule<ProbeDigital>("Digital10")->gameObject())
      .WireDigital(1111, model.AddModule<ProbeDigital>("Motor")->gameObject())
      .WireAnalog(0, analog->gameObject())
      .AddInputModuleObject(input)
      .AddInputModuleObject(digital2->gameObject())
      .AddInputModuleObject(serial->gameObject());
  return model.Build();
}

inline const char* ToString(ModelSource source) { return source == ModelSource::TEMPLATE ? "Template" : "Builder"; }

// A fresh loop, the probe board from the chosen source, initialised, with an empty journal.
class ProbeBoardTest : public ::testing::TestWithParam<ModelSource> {
 protected:
  void SetUp() override {
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
    root = GetParam() == ModelSource::TEMPLATE ? InstantiateModel("Boards/ProbeBoard") : BuildProbeBoard();
    board = root->GetComponent<Arduino>();
    ASSERT_NE(board, nullptr);
    board->Initialize();
    Journal().clear();
  }
  void TearDown() override {
    engine::Loop::Reset();
    Journal().clear();
  }

  template <class T>
  T* Module(const std::string& name) const {
    return root->transform()->Find(name)->gameObject()->GetComponent<T>();
  }
  Led* OnBoardLed() const { return Module<Led>("Board_LED"); }

  engine::GameObject* root = nullptr;
  Arduino* board = nullptr;
};

}  // namespace Simulation::testing
