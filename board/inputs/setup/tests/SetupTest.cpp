// The shared set-up of a board model's inputs: modules with a panel on their own object and from a
// template, every module initialised before the board, the serial-monitor lookup, and the touch routing
// of presses and releases on the model.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "board/core/Pins.h"
#include "board/modules/led/Led.h"
#include "board/modules/led/RgbLed.h"
#include "board/inputs/modules/DhtSensor.h"
#include "board/inputs/modules/JoystickModule.h"
#include "board/inputs/modules/UltrasonicSensor.h"
#include "board/inputs/serial/BluetoothSource.h"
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
#include "board/inputs/modules/SensorModules.h"
#include "board/inputs/modules/tests/PanelFixture.h"
#include "board/inputs/serial/Bluetooth.h"
#include "board/inputs/setup/InputModuleSetup.h"
#include "board/inputs/setup/InputTouchRouting.h"
#include "board/inputs/sources/ButtonSource.h"
#include "platform/core/device/Vibration.h"
#include "platform/camera/Camera.h"
#include "platform/world/driver/WorldDriver.h"
#include "platform/world/physics/Collider.h"

namespace Simulation::testing {
namespace {

using D = KIVO::Enum::INPUT_DEVICE;

// A board model in front of the main camera: a tact switch whose panel (its button) is on its own
// object, a photoresistor, a potentiometer with a probe panel and the serial module, each of the last
// three with a panel template.
class BoardSetup : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    // The tag marks this as the main camera, which FingerHit falls back on because the tests leave
    // rayCamera unset.
    eye->tag = "MainCamera";
    eye->AddComponent<engine::Camera>();
    screen = engine::GameObject::Create("Screen")->transform();

    BoardModelBuilder model("Board");
    switchModule = model.AddModule<TactSwitch>("Switch");
    switchModule->CurrentInputDevice = D::TACT_SWITCH;
    engine::GameObject* switchObject = switchModule->gameObject();
    button = switchObject->AddComponent<ButtonSource>();
    button->CurrentInputDevice = D::TACT_SWITCH;
    button->tr_button = engine::GameObject::Create("Cap", switchObject)->transform();
    button->downPosition = {0, -0.1f, 0};
    // The container sits on the switch's own object and the switch gets no template, so PanelFor
    // takes its GetComponent path here. The other three modules take the copying path.
    switchObject->AddComponent<InputSourceContainer>()->sources.emplace_back(button);
    switchObject->AddComponent<engine::BoxCollider>();
    // Straight ahead of the camera, where the finger test aims. The photoresistor stands two units
    // to the side at the same depth.
    switchObject->transform()->SetLocalPosition({0, 0, 5});

    light = model.AddModule<PhotoresistorSensor>("Light");
    light->CurrentInputDevice = D::PHOTORESISTOR_SENSOR;
    light->inputSourceContainerPrefab = PanelTemplate("Photoresistor");
    light->gameObject()->AddComponent<engine::BoxCollider>();
    light->transform()->SetLocalPosition({2, 0, 5});

    knob = model.AddModule<Potentiometer>("Knob");
    // This small inline panel holds a ProbeSource, whose calls turn up in SourceJournal. It is the
    // only source here that the tests use to see the order of the set-up.
    knob->inputSourceContainerPrefab = engine::Template::Parse(R"({"name": "ProbePanel", "components": [
        {"type": "InputSourceContainer", "fields": {"sources": [{"ref": ""}]}}, {"type": "ProbeSource", "fields": {"CurrentInputDevice": 4}}]})");

    auto* tx = model.AddModule<DigitalPin>("Serial_TX");
    serial = model.AddModule<Bluetooth>("Serial");
    serial->tx = tx;
    serial->inputSourceContainerPrefab = PanelTemplate("Serial");

    // The switch answers on digital pin 2 and the serial module's transmit pin on -1. Analog input
    // 0, the photoresistor, is read in the tests as pin 14.
    model.WireDigital(2, switchObject).WireDigital(-1, tx->gameObject()).WireAnalog(0, light->gameObject())
        .WireAnalog(1, knob->gameObject());
    // This order fixes the panel indexes the tests use: 0 the switch, 1 the photoresistor, 2 the
    // potentiometer, 3 the serial module.
    for (InputModule* m : std::vector<InputModule*>{switchModule, light, knob, serial})
      model.AddInputModuleObject(m->gameObject());
    board = model.Build()->GetComponent<Arduino>();
  }

  // The screens' set-up, with the run loop's InitArduino as a journalling callback.
  InputPanels SetUpInputs() {
    // The entry is written before the board's Initialize runs, so whatever the journal holds ahead
    // of it came from the modules' own set-up, and whatever follows came from the board.
    return SetUpBoard(board, screen, [](Arduino* handed) {
      SourceJournal().push_back("InitArduino");
      handed->Initialize();
    });
  }

  engine::Transform* screen = nullptr;
  Arduino* board = nullptr;
  TactSwitch* switchModule = nullptr;
  ButtonSource* button = nullptr;
  PhotoresistorSensor* light = nullptr;
  Potentiometer* knob = nullptr;
  Bluetooth* serial = nullptr;
};

TEST_F(BoardSetup, EveryModuleIsInitialisedWithItsPanelBeforeTheBoardsInitialize) {
  const InputPanels panels = SetUpInputs();
  // The probe starts while its module is given the panel, and is reset only by the board's
  // Initialize after the callback's entry. Handing the board on before the loop had finished would
  // change this order.
  EXPECT_EQ(SourceJournal(), (std::vector<std::string>{"ProbePanel(Clone).StartWithDefaultValue", "InitArduino",
                                                       "ProbePanel(Clone).Reset"}));
  ASSERT_EQ(panels.size(), 4u);
  EXPECT_EQ(panels[0]->gameObject(), switchModule->gameObject());
  // Each module must hold the very panel returned at its index, not merely one of the same kind.
  for (auto [module, panel] : {std::pair<InputModule*, size_t>{switchModule, 0}, {light, 1}, {knob, 2}, {serial, 3}})
    EXPECT_EQ(module->inputSourceContainer.Get(), panels[panel].Get()) << module->gameObject()->name;

  // A panel template is copied under the given parent and hidden.
  engine::GameObject* lightPanel = panels[1]->gameObject();
  EXPECT_EQ(lightPanel->name, "Panel_Photoresistor(Clone)");
  EXPECT_EQ(lightPanel->transform()->parent(), screen);
  EXPECT_FALSE(lightPanel->activeSelf());
  EXPECT_FALSE(panels[3]->gameObject()->activeSelf());

  // The board's Initialize reset modules that already had their sources.
  EXPECT_EQ(board->AnalogRead(14), 0);
  // The switch has not been pressed, so its pin reads 0.
  EXPECT_EQ(board->DigitalRead(2), 0);
  EXPECT_EQ(board->GetDigitalModule(-1), serial->tx.Get());
  EXPECT_EQ(serial->tx->module(), serial);
}

TEST_F(BoardSetup, SerialMonitorLookupFindsTheTerminalsPanel) {
  const InputPanels panels = SetUpInputs();
  InputSourceContainer* monitor = FindSerialMonitor(panels);
  ASSERT_NE(monitor, nullptr);
  EXPECT_EQ(monitor, panels[3].Get());
  EXPECT_EQ(monitor->Source(0), serial->source());
  // With the serial panel left out, the lookup goes through the other three and comes back empty.
  EXPECT_EQ(FindSerialMonitor({panels[0], panels[1], panels[2]}), nullptr);
}

TEST_F(BoardSetup, WithoutACallbackTheBoardInitialisesItself) {
  SetUpBoard(board, screen);
  // The same two probe entries as with a callback, only without the one the callback writes:
  // SetUpBoard calls the board's Initialize itself when the function is empty.
  EXPECT_EQ(SourceJournal(), (std::vector<std::string>{"ProbePanel(Clone).StartWithDefaultValue", "ProbePanel(Clone).Reset"}));
}

TEST_F(BoardSetup, ObjectWithoutAnInputModuleIsLoggedAndSkipped) {
  engine::LogCapture log;
  // Put at the front, the plain object is met before any module, so the four panels counted below
  // also show that the loop carries on after logging it.
  board->InputModuleObjects.insert(board->InputModuleObjects.begin(), engine::GameObject::Create("Decoration"));
  const InputPanels panels = SetUpInputs();
  EXPECT_TRUE(log.Contains("\"Decoration\" carries no input module"));
  EXPECT_EQ(panels.size(), 4u);
}

TEST_F(BoardSetup, PressAndReleaseOnTheSwitchReachItsButtonSource) {
  SetUpInputs();
  // Adding the component is enough to have it listen for fingers; the test never calls its
  // handlers for this press directly.
  auto* routing = engine::GameObject::Create("Touch")->AddComponent<InputTouchRouting>();
  routing->boardModel = board->gameObject();
  std::vector<D> opened;
  routing->showInputSourceModal = [&opened](D device) { opened.push_back(device); };
  // Requests made earlier may already be in the list, so the press is measured as a difference of
  // one from this count.
  const size_t buzzes = engine::Vibration::requests().size();

  // The whole path is exercised: finger, ray from the main camera, the switch's collider, the
  // check against the board model and then the button source on the object that was hit.
  ASSERT_TRUE(engine::ui::Fingers("down 0 960 540\nframe"));  // the switch is straight ahead
  EXPECT_TRUE(button->isBtnDown);
  EXPECT_EQ(routing->pressedButton(), button);
  EXPECT_EQ(board->DigitalRead(2), 1);
  EXPECT_EQ(engine::Vibration::requests().size(), buzzes + 1);
  // The cap has moved to the downPosition given in SetUp; after the release it is back at zero.
  EXPECT_EQ(button->tr_button->localPosition(), (engine::Vector3{0, -0.1f, 0}));

  ASSERT_TRUE(engine::ui::Fingers("up 0\nframe"));
  EXPECT_FALSE(button->isBtnDown);
  EXPECT_EQ(board->DigitalRead(2), 0);
  EXPECT_EQ(button->tr_button->localPosition(), engine::Vector3::zero);
  EXPECT_EQ(opened, std::vector<D>{});  // a button press opens no panel
}

TEST_F(BoardSetup, PressOnAnInputModuleOpensItsPanelByItsDevice) {
  SetUpInputs();
  auto* routing = engine::GameObject::Create("Touch")->AddComponent<InputTouchRouting>();
  routing->boardModel = board->gameObject();
  std::vector<D> opened;
  routing->showInputSourceModal = [&opened](D device) { opened.push_back(device); };
  // The photoresistor's object has a collider but no ButtonSource, so the press falls through to
  // its input module. The callback gets that module's device, and no button is remembered.
  ASSERT_TRUE(engine::ui::TapWorld("Board/Light"));
  EXPECT_EQ(opened, std::vector<D>{D::PHOTORESISTOR_SENSOR});
  EXPECT_EQ(routing->pressedButton(), nullptr);

  // Presses on objects outside the board model are not the board's.
  engine::GameObject* other = engine::GameObject::Create("Other");
  other->AddComponent<TactSwitch>()->CurrentInputDevice = D::TACT_SWITCH;
  // Called directly, without a finger or a collider. The object does carry an input module, so
  // only its place outside the board's hierarchy keeps the callback from running, and the count
  // stays at the one panel opened before.
  routing->OnPressObject(other);
  EXPECT_EQ(opened.size(), 1u);
}

// A board template whose modules name the shipped panel templates, set up as the screens do.
TEST_F(InputTest, BoardTemplateWithEveryPanelKindSetsUpAndRuns) {
  // Capturing starts before the template is parsed, so errors from parsing, instantiating and
  // setting up all count in the check below.
  engine::LogCapture log;
  std::ifstream file(std::string(KIVO_SOURCE_DIR) + "/board/inputs/setup/tests/models/InputBoard.json");
  std::stringstream text;
  text << file.rdbuf();
  // The asset root has to be set before the board is instantiated and set up, because its modules
  // refer to the shipped panel templates.
  engine::Assets::SetRoot(std::string(KIVO_SOURCE_DIR) + "/assets");
  auto model = engine::Template::Parse(text.str(), "InputBoard");
  ASSERT_NE(model, nullptr);
  engine::GameObject* root = engine::Instantiate(*model);
  auto* board = root->GetComponent<Arduino>();
  engine::Transform* screen = engine::GameObject::Create("Screen")->transform();
  const InputPanels panels = SetUpBoard(board, screen);
  // A listed object without a module, or a module without a panel, is logged as an error by the
  // set-up, so a count of zero rules out both. The captured texts are printed if the check fails.
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u) << ::testing::PrintToString(log.Texts());
  ASSERT_EQ(panels.size(), 6u);
  // Being parented to the screen shows that each panel is a copy made from a template, not one on
  // a module's own object.
  for (const auto& panel : panels) EXPECT_EQ(panel->transform()->parent(), screen);

  EXPECT_EQ(board->DigitalRead(2), 0);
  EXPECT_EQ(board->AnalogRead(14), 0);
  EXPECT_EQ(board->AnalogRead(15), 511);  // the stick at rest
  EXPECT_EQ(board->AnalogRead(16), 511);
  // No pulse is reported until pin 9 has been made an output and driven high; the same call on pin
  // 10 then returns 5800.
  EXPECT_EQ(board->PulseIn(10, 1), 0);
  board->PinMode(9, KIVO::Enum::PIN_MODE::OUTPUT);
  board->DigitalWrite(9, 1);
  EXPECT_FLOAT_EQ(board->PulseIn(10, 1), 5800);
  EXPECT_FLOAT_EQ(root->transform()->Find("Dht")->gameObject()->GetComponent<DhtSensor>()->GetTemperature(), 25);

  auto* serial = root->transform()->Find("Serial")->gameObject()->GetComponent<Bluetooth>();
  ASSERT_EQ(FindSerialMonitor(panels), serial->inputSourceContainer.Get());
  // The transmit pin leads back to the serial module, a link made while the board is being set up.
  EXPECT_EQ(dynamic_cast<DigitalPin*>(board->GetDigitalModule(-1))->module(), serial);
  serial->Println("ready");
  EXPECT_EQ(serial->source()->ShownLines(), std::vector<std::string>{"ready\n"});
  // Stop is called on the board alone, yet the line printed above disappears: the board's stop
  // reaches the terminal through its module.
  board->Stop(false);
  EXPECT_EQ(serial->source()->ShownLines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace Simulation::testing
