// The LED and the RGB LED: what a learner sees (lit or dark, the material shown, the emission) for each
// pin operation, on LEDs from a board template and from BoardModelBuilder.
#include "board/modules/led/Led.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "board/core/Arduino.h"
#include "board/core/BoardFailure.h"
#include "board/core/BoardModelBuilder.h"
#include "board/modules/led/RgbLed.h"
#include "platform/assets/Assets.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/Template.h"

namespace Simulation {
namespace {

using engine::Color;

// The lit material's emission colour in the test models (board/core/tests/models/Materials/Led_On.json).
constexpr Color EMISSION{1, 0.25f, 0.125f, 1};

// Drives LEDs through board pins and by direct calls, then compares lit state, emission and lens
// material with worked values. The fixture loads a board template, instantiates it and initialises
// its board anew for each test, and finds components by the names of child objects. The emission
// is read from the material itself, so a test sees what was written to it and not just what the
// LED remembers. The last two tests build their LEDs in code without the fixture and therefore
// reset the loop themselves.
Color Emission(const engine::Material& material) { return material.GetColor("_EmissionColor"); }

class Leds : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
    // The template name below is looked up under this root, so the root is set before the load.
    engine::Assets::SetRoot(std::string(KIVO_SOURCE_DIR) + "/board/core/tests/models");
    auto model = engine::Assets::LoadSync("Boards/TwoLeds", "", typeid(engine::Template));
    root = engine::Instantiate(*std::static_pointer_cast<engine::Template>(model));
    board = root->GetComponent<Arduino>();
    board->Initialize();
  }
  void TearDown() override { engine::Loop::Reset(); }

  template <class T>
  T* Find(const std::string& name) const {
    // The name must belong to an existing child, since the result of the lookup is dereferenced at
    // once.
    return root->transform()->Find(name)->gameObject()->GetComponent<T>();
  }
  engine::MeshRenderer* LensOf(const std::string& name) const { return Find<engine::MeshRenderer>(name); }

  engine::GameObject* root = nullptr;
  Arduino* board = nullptr;
};

// Each step starts from the opposite state, so a call without effect would show: AnalogWrite(0)
// follows a lit LED, and Reset follows AnalogWrite(9).
TEST_F(Leds, LedReadsTakesWritesAndResetsAsTheCatalogueSays) {
  Led* led = Find<Led>("Led5");
  EXPECT_EQ(led->DigitalRead(), 0);
  led->DigitalWrite(1);
  EXPECT_EQ(led->DigitalRead(), 1);
  led->AnalogWrite(0);
  EXPECT_EQ(led->DigitalRead(), 0);
  led->AnalogWrite(9);
  led->Reset();
  EXPECT_EQ(led->DigitalRead(), 0);
}

// The value -1 separates the digital rule from the analog one: a digital write lights for anything
// but 0, so k is 4, while an analog write needs a value above 0.
TEST_F(Leds, DigitalWritesLightAtFullIntensityForAnyValueButZero) {
  struct Case {
    int value;
    bool lit;
    float k;
  };
  Led* led = Find<Led>("Led5");
  for (const Case& c : {Case{1, true, 4}, Case{0, false, 0}, Case{2, true, 4}, Case{-1, true, 4}}) {
    SCOPED_TRACE(c.value);
    led->DigitalWrite(c.value);
    EXPECT_EQ(led->isLedOn(), c.lit);
    EXPECT_FLOAT_EQ(led->emissionFactor(), c.k);
    EXPECT_TRUE(Emission(*led->mat_turnOnInstance()) == EMISSION * c.k);
    EXPECT_EQ(LensOf("Led5")->sharedMaterial(), c.lit ? led->mat_turnOnInstance() : led->mat_turnOff);
  }
}

// The emission is written whether the LED is lit or not, so -5 leaves it dark with k at about
// -0.078. The writes go through pin 6 of the board, which covers the wiring as well.
TEST_F(Leds, AnalogWritesScaleTheEmissionUnclamped) {
  struct Case {
    int value;
    bool lit;
    float k;
  };
  Led* led = Find<Led>("Led6");
  for (const Case& c : {Case{0, false, 0}, Case{1, true, 4.0f / 255}, Case{128, true, 128 * 4.0f / 255},
                        Case{255, true, 4}, Case{510, true, 8}, Case{-5, false, -5 * 4.0f / 255}}) {
    SCOPED_TRACE(c.value);
    board->AnalogWrite(6, c.value);
    EXPECT_EQ(led->isLedOn(), c.lit);
    EXPECT_FLOAT_EQ(led->emissionFactor(), c.k);
    EXPECT_TRUE(Emission(*led->mat_turnOnInstance()) == EMISSION * c.k);
    EXPECT_EQ(LensOf("Led6")->sharedMaterial(), c.lit ? led->mat_turnOnInstance() : led->mat_turnOff);
  }
}

// INT_MAX ÷ 255 × 4 is about 3.4e7, far inside the range of a float, and INT_MIN gives the same
// size with a minus sign. The value becomes a float before the arithmetic, so no integer can
// overflow.
TEST_F(Leds, ExtremeAnalogValuesGiveFiniteEmission) {
  Led* led = Find<Led>("Led6");
  for (int value : {INT_MAX, INT_MIN}) {
    led->AnalogWrite(value);
    const Color e = Emission(*led->mat_turnOnInstance());
    EXPECT_TRUE(std::isfinite(led->emissionFactor()) && std::isfinite(e.r) && std::isfinite(e.a));
  }
}

// Reset swaps the lens material and leaves the private copy alone, which must still hold k = 128 ÷
// 255 × 4, about 2.008.
TEST_F(Leds, ResetDarkensAndKeepsTheEmissionForTheNextWrite) {
  Led* led = Find<Led>("Led5");
  led->AnalogWrite(128);
  led->Reset();
  EXPECT_FALSE(led->isLedOn());
  EXPECT_EQ(LensOf("Led5")->sharedMaterial(), led->mat_turnOff);
  EXPECT_TRUE(Emission(*led->mat_turnOnInstance()) == EMISSION * (128 * 4.0f / 255));
}

// 51 ÷ 255 × 4 is 0.8, so the two copies must hold 4 and 0.8 times the emission at the same time;
// with one shared material the second write would replace the first. The stored emissionColor
// stays unscaled because each write multiplies it afresh.
TEST_F(Leds, EachLedGlowsThroughItsOwnCopyOfTheSharedLitMaterial) {
  Led* five = Find<Led>("Led5");
  Led* six = Find<Led>("Led6");
  ASSERT_EQ(five->mat_turnOn, six->mat_turnOn);  // one asset for the model
  EXPECT_NE(five->mat_turnOnInstance(), six->mat_turnOnInstance());
  EXPECT_NE(five->mat_turnOnInstance(), five->mat_turnOn);
  board->AnalogWrite(5, 255);
  board->AnalogWrite(6, 51);
  EXPECT_TRUE(Emission(*five->mat_turnOnInstance()) == EMISSION * 4);
  EXPECT_TRUE(Emission(*six->mat_turnOnInstance()) == EMISSION * 0.8f);
  EXPECT_TRUE(Emission(*five->mat_turnOn) == EMISSION);  // the asset is untouched
  EXPECT_TRUE(five->emissionColor() == EMISSION);
}

TEST_F(Leds, RgbPinRefusesDigitalOperations) {
  RgbLedPin* pin = Find<RgbLedPin>("Rgb_R");
  EXPECT_THROW(pin->DigitalRead(), BoardFailure);
  EXPECT_THROW(pin->DigitalWrite(1), BoardFailure);
  board->PinMode(9, KIVO::Enum::PIN_MODE::OUTPUT);
  // A try block gives access to the message, which EXPECT_THROW does not; FAIL covers the case
  // where nothing is thrown.
  try {
    board->DigitalWrite(9, 1);
    FAIL() << "the write should fail";
  } catch (const BoardFailure& failure) {
    EXPECT_EQ(std::string(failure.what()), "DigitalWrite on pin 9 (Simulation.RgbLedPin): the module does not support it");
  }
}

// Pin 10 drives green: 128 ÷ 255 is about 0.502. The whole colour is multiplied by 4 for the
// emission, alpha included, so the expected alpha there is 4 while the base colour keeps 1.
TEST_F(Leds, RgbChannelShowsItsColourAndGlowsFourTimesIt) {
  RgbLed* led = Find<RgbLed>("Rgb");
  EXPECT_FLOAT_EQ(led->ledColor().a, 1);  // set when the LED first became active
  board->AnalogWrite(10, 128);
  EXPECT_TRUE(led->isLedOn());
  EXPECT_EQ(LensOf("Rgb")->sharedMaterial(), led->mat_turnOnInstance());
  EXPECT_TRUE(led->mat_turnOnInstance()->color() == Color(0, 128 / 255.0f, 0, 1));
  EXPECT_TRUE(Emission(*led->mat_turnOnInstance()) == Color(0, 4 * 128 / 255.0f, 0, 4));
  // Red takes 510 ÷ 255 = 2 and blue 1, while green keeps its earlier value: a write to one
  // channel leaves the others alone.
  board->AnalogWrite(9, 510);  // unclamped
  board->AnalogWrite(11, 255);
  EXPECT_TRUE(led->ledColor() == Color(2, 128 / 255.0f, 1, 1));
  EXPECT_TRUE(Emission(*led->mat_turnOn) == EMISSION);
}

// Writing 255 and then 0 to red brings all three channels back to zero. The letter 'x' matches no
// channel, but the zero check and the redraw still run, so the LED stays lit by blue's -3 ÷ 255.
TEST_F(Leds, RgbLedGoesDarkOnlyWhenAllChannelsAreZero) {
  RgbLed* led = Find<RgbLed>("Rgb");
  board->AnalogWrite(9, 255);
  board->AnalogWrite(9, 0);
  EXPECT_FALSE(led->isLedOn());
  EXPECT_EQ(LensOf("Rgb")->sharedMaterial(), led->mat_turnOff);
  board->AnalogWrite(11, -3);  // a negative channel is not 0: lit
  EXPECT_TRUE(led->isLedOn());
  led->SetColor('x', 99);  // no channel changes, the LED redraws
  EXPECT_TRUE(led->ledColor() == Color(0, 0, -3 / 255.0f, 1));
}

// Resetting the blue pin also clears red and green, because the pins refer to one RgbLed. Alpha
// stays 1, since Clear sets just the three colour channels.
TEST_F(Leds, ResetOfAnyRgbPinClearsTheWholeLed) {
  RgbLed* led = Find<RgbLed>("Rgb");
  board->AnalogWrite(9, 10);
  board->AnalogWrite(10, 20);
  Find<RgbLedPin>("Rgb_B")->Reset();
  EXPECT_FALSE(led->isLedOn());
  EXPECT_TRUE(led->ledColor() == Color(0, 0, 0, 1));
  board->AnalogWrite(11, 30);
  board->Stop(false);  // each of the three pins clears it again
  EXPECT_FALSE(led->isLedOn());
}

// Repeats the values of the template tests with the builder's LED_EMISSION as the base colour.
// Only green of the RGB LED is wired, so its other channels stay 0.
TEST(LedModels, CodeBuiltLedsMatchTheTemplateOnes) {
  engine::Loop::Reset();
  BoardModelBuilder model;
  Led* five = model.AddLed("Led5");
  Led* six = model.AddLed("Led6");
  RgbLed* rgb = model.AddRgbLed("Rgb");
  model.WireDigital(5, five->gameObject()).WireDigital(6, six->gameObject());
  model.WireDigital(10, model.AddRgbLedPin("Rgb_G", rgb, 'g')->gameObject());
  auto* board = model.Build()->GetComponent<Arduino>();
  board->Initialize();
  board->AnalogWrite(5, 255);
  board->AnalogWrite(6, 51);
  board->AnalogWrite(10, 128);
  EXPECT_NE(five->mat_turnOnInstance(), six->mat_turnOnInstance());
  EXPECT_TRUE(Emission(*five->mat_turnOnInstance()) == BoardModelBuilder::LED_EMISSION * 4);
  EXPECT_TRUE(Emission(*six->mat_turnOnInstance()) == BoardModelBuilder::LED_EMISSION * 0.8f);
  EXPECT_TRUE(Emission(*rgb->mat_turnOnInstance()) == Color(0, 4 * 128 / 255.0f, 0, 4));
  engine::Loop::Reset();
}

TEST(LedModels, LedWithoutMaterialsIsLoggedAndStillWorks) {
  engine::Loop::Reset();
  // The capture must exist before the components are added, because the errors are logged while
  // they become active.
  engine::LogCapture log;
  engine::GameObject* object = engine::GameObject::Create("Bare");
  Led* led = object->AddComponent<Led>();
  RgbLed* rgb = object->AddComponent<RgbLed>();
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 2u);
  // With no private copy, both classes skip the colour calls but still record the lit state.
  led->AnalogWrite(100);
  rgb->SetColor('r', 100);
  EXPECT_TRUE(led->isLedOn());
  EXPECT_TRUE(rgb->isLedOn());
  engine::Loop::Reset();
}

}  // namespace
}  // namespace Simulation
