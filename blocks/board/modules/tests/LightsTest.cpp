// The light views: the LED's curve, the on-board light, the RGB LED and the NeoPixel strip.
#include <gtest/gtest.h>

#include <vector>

#include "blocks/board/tests/BlocksFixture.h"

namespace KIVO::testing {
namespace {

using State = Enum::CIRCUIT_STATE;

// Checks the light views by calling their write methods and reading the colour, scale or active
// state of their pictures. Loaded views start out assembled; Unassemble then shows which calls are
// gated and which still act. The LED, RGB LED and strip are each taken through an off step, whose
// effect differs from view to view, and the last case uses views that have no pictures at all.
class LightsTest : public BlocksTest {};

// Changes the circuit item on the view's own object; from then on, gated calls leave the pictures
// as they are.
void Unassemble(Module* view) { view->GetComponent<CircuitItem>()->currentCircuitState = State::NOT_ASSEMBLED; }

TEST_F(LightsTest, TheLedCurveFollowsTheAnalogValueModulo256) {
  struct Case {
    int value;
    float alpha, scale;
  };
  // The curve starts well above zero at value 1: alpha is 0.8 + 0.2 / 8 = 0.825 and scale is 0.6 +
  // 0.9 / 8 = 0.7125, whereas value 0 has alpha 0.
  const float a1 = 0.8f + 0.2f * 1.0f / 8.0f, s1 = 0.6f + 0.9f / 8.0f;
  const float a254 = LED::AlphaOf(254), s254 = LED::ScaleOf(254), a44 = LED::AlphaOf(44), s44 = LED::ScaleOf(44);
  // Values wrap at 256, so 256 acts as 0, 511 as 255 and 300 as 44. Negative values match the C++
  // remainder plus 255: -1 acts as 254, and -256, with remainder 0, acts as 255.
  const std::vector<Case> cases = {{0, 0, 0.6f},    {1, a1, s1},       {255, 1, 1.5f},     {256, 0, 0.6f},
                                   {511, 1, 1.5f},  {300, a44, s44},   {-1, a254, s254},   {-256, 1, 1.5f}};
  LED* led = LoadView<LED>("LED");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    led->AnalogWrite(c.value);
    EXPECT_NEAR(led->light_in->color.a, c.alpha, 1e-6);
    EXPECT_NEAR(led->light_out->color.a, c.alpha, 1e-6);
    EXPECT_NEAR(led->light_in->transform()->localScale().x, c.scale, 1e-6);
    EXPECT_NEAR(led->light_out->transform()->localScale().z, c.scale, 1e-6);
    // An analog write leaves isOn false even at full brightness; only a digital write turns it on.
    EXPECT_FALSE(led->isOn);
  }
  EXPECT_NEAR(a1, 0.825f, 1e-6);
}

TEST_F(LightsTest, TheLedKeepsItsColoursAndADigitalLowKeepsTheScale) {
  LED* led = LoadView<LED>("LED");
  const engine::Color inner = led->light_in_color;
  led->AnalogWrite(255);
  led->DigitalWrite(false);
  EXPECT_FALSE(led->isOn);
  EXPECT_FLOAT_EQ(led->light_in->color.a, 0);
  EXPECT_FLOAT_EQ(led->light_in->transform()->localScale().x, 1.5f);
  EXPECT_FLOAT_EQ(led->light_in->color.r, inner.r);
  // Brings the scale down to 0.6 first, so the 1.5 expected below can only come from the digital
  // high.
  led->AnalogWrite(0);
  led->DigitalWrite(true);
  EXPECT_TRUE(led->isOn);
  EXPECT_FLOAT_EQ(led->light_out->color.a, 1);
  EXPECT_FLOAT_EQ(led->light_out->transform()->localScale().y, 1.5f);
  led->OffModule();
  EXPECT_FALSE(led->isOn);
  EXPECT_FLOAT_EQ(led->light_in->color.a, 0);
}

TEST_F(LightsTest, TheOnBoardLightShowsItsPictureWhileHighAndKeepsItOnStop) {
  auto* light = LoadView<ArduinoLight>("ArduinoLight");
  EXPECT_FALSE(light->light_on->activeSelf());
  light->DigitalWrite(true);
  EXPECT_TRUE(light->isOn);
  EXPECT_TRUE(light->light_on->activeSelf());
  light->OffModule();
  // Stopping leaves this light as it was; it takes a digital low to hide the picture.
  EXPECT_TRUE(light->light_on->activeSelf());
  light->DigitalWrite(false);
  EXPECT_FALSE(light->light_on->activeSelf());
}

TEST_F(LightsTest, TheRgbLedColoursWhileAssembledAndItsOffKeepsColoursOfAnUnassembledPart) {
  auto* rgb = LoadView<RGBLED>("RGBLED");
  rgb->SetColor(1, 0, 0.5f, 0.8f);
  EXPECT_EQ(rgb->colorPicture()->color, engine::Color(1, 0, 0.5f, 0.8f));
  EXPECT_EQ(rgb->lightPicture()->color, engine::Color(1, 1, 1, 0.8f));
  rgb->OffModule();
  EXPECT_EQ(rgb->colorPicture()->color, engine::Color(1, 1, 1, 0));
  // An opaque green replaces the clear white left by the off step, so a wrongly applied OffModule
  // would show.
  rgb->SetColor(0, 1, 0, 1);
  Unassemble(rgb);
  rgb->OffModule();
  rgb->SetColor(0, 0, 1, 1);
  EXPECT_EQ(rgb->colorPicture()->color, engine::Color(0, 1, 0, 1));
  EXPECT_EQ(rgb->lightPicture()->color, engine::Color(1, 1, 1, 1));
}

TEST_F(LightsTest, NeoPixelPixelsAreBoundsCheckedGatedAndSwitchedOffRegardless) {
  auto* strip = LoadView<NeoPixel>("NeoPixel");
  ASSERT_EQ(strip->colors.size(), 8u);
  strip->SetColor(7, 0, 0, 1, 0.5f);
  EXPECT_EQ(strip->colors[7]->color, engine::Color(0, 0, 1, 0.5f));
  EXPECT_EQ(strip->lights[7]->color, engine::Color(1, 1, 1, 0.5f));
  // Also the expected colour of pixel 3 further down, so the test relies on both pixels loading
  // with the same colour.
  const engine::Color before = strip->colors[0]->color;
  // Index 8 is the first one past the strip's eight pixels.
  for (int outside : {8, -1, 1000}) strip->SetColor(outside, 1, 0, 0, 1);
  EXPECT_EQ(strip->colors[0]->color, before);
  strip->Black(true);
  EXPECT_EQ(strip->black->color, engine::Color(0, 0, 0, 0.8f));
  strip->Black(false);
  EXPECT_EQ(strip->black->color, engine::Color(0, 0, 0, 0));
  Unassemble(strip);
  strip->SetColor(3, 1, 0, 0, 1);
  EXPECT_EQ(strip->colors[3]->color, before);
  // The part is still unassembled here, and unlike SetColor this call must clear every pixel.
  strip->SetOff();
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(strip->colors[i]->color, engine::Color(1, 1, 1, 0));
    EXPECT_EQ(strip->lights[i]->color, engine::Color(1, 1, 1, 0));
  }
}

TEST_F(LightsTest, AViewWithoutItsPicturesLogsTheFaultOnceAndDoesNothing) {
  // Opened before the views exist, so it also counts whatever they log while being added.
  engine::LogCapture log;
  engine::GameObject* bare = engine::GameObject::Create("BareViews");
  auto* rgb = bare->AddComponent<RGBLED>();
  auto* led = bare->AddComponent<LED>();
  // Three rounds of the same calls show that repeats add no log entries, since the counts below
  // are exact.
  for (int i = 0; i < 3; ++i) {
    // The missing children are reported by Bind, which SetColor reaches only after its assembled
    // check, so a view without a circuit picture passes that check.
    rgb->SetColor(1, 0, 0, 1);
    led->DigitalWrite(true);
  }
  // Without pictures the write is dropped as a whole, and isOn does not change either.
  EXPECT_FALSE(led->isOn);
  // Two missing children of the RGB LED, the LED's missing pictures, and the missing circuit picture.
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 3u);
  EXPECT_TRUE(log.Contains("Not Found Child : LinkComponent, Option/Color at BareViews"));
  EXPECT_EQ(log.Count(engine::LogLevel::WARNING), 1u);
  EXPECT_TRUE(log.Contains("has no circuit picture above it"));
}

}  // namespace
}  // namespace KIVO::testing
