// The input views: both buttons (also across a Stop) and the sensor texts from the hub; and the
// emissive on-board light.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "blocks/board/tests/BlocksFixture.h"
#include "platform/ui/driver/UiDriver.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/events/EventSystem.h"

namespace KIVO::testing {
namespace {

using Status = CourseState::ExecutionStatus;

// Checks what a block program reads from the input views. Buttons are driven by direct handler
// calls or by simulated pointer input and read back through the board's pins; sensors are read
// after values are written to the shared hub, so each expected text depends on the latest setter
// call. The last case covers an output instead, the emissive board light, which needs neither
// board nor hub.
class InputsTest : public BlocksTest {};

TEST_F(InputsTest, TheButtonReadsTrueWhileHeldAndAStopReleasesIt) {
  // The Stop reaches the buttons through this object's status; the test never calls the views' own
  // off methods.
  auto* state = engine::GameObject::Create("CourseState")->AddComponent<CourseState>();
  Wiring w;
  w.views = {{"Button", "ButtonSwitch"}, {"Push", "PushButtonSwitch"}};
  // Pins 2 and 4 are tied to the views by name, so the digital reads below go through the board to
  // the right button.
  w.digital = {{2, "Button"}, {4, "Push"}};
  Arduino* board = BuildBoard(w);
  auto* button = ViewNamed<ButtonSwitch>(board, "Button");
  auto* push = ViewNamed<PushButtonSwitch>(board, "Push");
  engine::PointerEventData pointer;
  state->SetCurrentExecutionStatus(Status::Play);

  button->OnPointerDown(pointer);
  push->OnPointerDown(pointer);
  EXPECT_EQ(board->DigitalRead(2, false), "true");
  EXPECT_EQ(board->DigitalRead(4, false), "true");
  state->SetCurrentExecutionStatus(Status::Stop);
  EXPECT_EQ(board->DigitalRead(2, false), "false");  // released
  EXPECT_EQ(board->DigitalRead(4, false), "true");   // keeps its state
  // The push button flips on each press. It stayed on across the Stop, so this press turns it off.
  push->OnPointerDown(pointer);
  EXPECT_EQ(board->DigitalRead(4, false), "false");

  button->OnPointerDown(pointer);
  // Leaving the button while it is held releases it, just as lifting the pointer does further
  // down.
  button->OnPointerExit(pointer);
  EXPECT_FALSE(button->IsOn());
  button->OnPointerDown(pointer);
  button->OnPointerUp(pointer);
  EXPECT_FALSE(button->IsOn());
  button->SetButton(true);
  EXPECT_EQ(button->DigitalRead(), "true");
}

TEST_F(InputsTest, ALearnersPointerPressesTheButtonsOfTheModulesBoard) {
  // The presses below name objects by path instead of calling handlers, so the scene is given an
  // event system first.
  engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  Arduino* board = Load("boards/block-modules-board")->GetComponent<Arduino>();
  ASSERT_TRUE(engine::ui::Press("Modules/ButtonSwitch_0"));
  EXPECT_EQ(board->DigitalRead(0, false), "true");
  ASSERT_TRUE(engine::ui::Release("Modules/ButtonSwitch_0"));
  EXPECT_EQ(board->DigitalRead(0, false), "false");
  // A click includes the release, after which the push button still reads true; it takes a second
  // click to turn it off.
  ASSERT_TRUE(engine::ui::Click("Modules/PushButtonSwitch_1"));
  EXPECT_EQ(board->DigitalRead(1, false), "true");
  ASSERT_TRUE(engine::ui::Click("Modules/PushButtonSwitch_1"));
  EXPECT_EQ(board->DigitalRead(1, false), "false");
}

TEST_F(InputsTest, SensorsAnswerTheHubsReadingsAsBlockTexts) {
  Arduino* board = Load("boards/block-modules-board")->GetComponent<Arduino>();
  GlobalStateManager& hub = GlobalStateManager::Instance();
  EXPECT_EQ(board->AnalogRead(0), "0");
  hub.SetMoistureSensorValue(23.5f);
  hub.SetIRSensorValue(512);
  // Negative zero must read as "0", without a sign.
  hub.SetDustSensorValue(-0.0f);
  hub.SetUltraSensorValue(127.6246f);
  hub.SetTemperatureSensorValue(21);
  // Large enough for the exponent form: 1e7 becomes "1E+07", while 127.6246 above keeps all its
  // digits.
  hub.SetHumiditySensorValue(1e7f);
  EXPECT_EQ(board->AnalogRead(0), "23.5");
  EXPECT_EQ(board->AnalogRead(1), "512");
  EXPECT_EQ(board->GetModule<DustSensor>()->GetSensorValue(), "0");
  EXPECT_EQ(board->GetDigitalModuleByPin(7)->CustomRead(), "127.6246");
  // Pins 7 and 8 both lead to the ultrasonic reading.
  EXPECT_EQ(board->GetDigitalModuleByPin(8)->CustomRead(), "127.6246");
  auto* th = board->GetModule<THSensor>(2);
  EXPECT_EQ(th->GetSensorValue("temp"), "21");
  EXPECT_EQ(th->GetSensorValue("humidity"), "1E+07");
  // Only the exact text "temp" selects the temperature; an empty text and "Temp" with a capital
  // both give the humidity.
  EXPECT_EQ(th->GetSensorValue(""), "1E+07");
  EXPECT_EQ(th->GetSensorValue("Temp"), "1E+07");
  // A module without a custom reading answers with no value, which differs from an empty text.
  EXPECT_EQ(board->GetDigitalModuleByPin(2)->CustomRead(), std::nullopt);
  EXPECT_NE(board->GetModule<NonContactThermometer>(), nullptr);

  // German number format uses a decimal comma, but block texts must keep the point whatever the
  // current culture.
  engine::Culture::SetCurrent("de-DE");
  EXPECT_EQ(board->AnalogRead(0), "23.5");
  hub.SetLightSensorValue(std::numeric_limits<float>::infinity());
  // This view is loaded apart from the board and still sees the value, because sensors read the
  // one hub instance.
  auto* light = LoadView<PhotoresistorSensor>("PhotoresistorSensor");
  EXPECT_EQ(light->AnalogRead(), "Infinity");
}

TEST_F(InputsTest, TheEmissiveBoardLightSwitchesItsKeywordAndObject) {
  engine::GameObject* root = engine::GameObject::Create("BoardModel");
  engine::GameObject* glow = engine::GameObject::Create("Glow", root);
  auto* led = root->AddComponent<ArduinoLed>();
  led->arduinoLedMaterial = std::make_shared<engine::Material>();
  led->light = glow;
  EXPECT_TRUE(engine::MethodRegistry::Invoke(led, "TurnOnArduinoLed"));
  EXPECT_TRUE(led->arduinoLedMaterial->IsKeywordEnabled("_EMISSION"));
  EXPECT_TRUE(glow->activeSelf());
  led->TurnOffArduinoLed();
  EXPECT_FALSE(led->arduinoLedMaterial->IsKeywordEnabled("_EMISSION"));
  EXPECT_FALSE(glow->activeSelf());
}

}  // namespace
}  // namespace KIVO::testing
