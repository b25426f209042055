// The strip and the mood-lamp plate with the palette's greys: main and emission colours by brightness,
// the dark rule, the plate's gradient stops and layer powers, and the destroy hooks that put the shared
// materials back.
#include "board/modules/neopixel/NeoPixel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/core/Arduino.h"
#include "board/core/BoardFailure.h"
#include "board/core/BoardModelBuilder.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"

namespace Simulation {
namespace {

using engine::Color;

// 0xC6, 0x77 and 0x59 are 198, 119 and 89, the strip's own grays. They are repeated here because
// the strip's constants are private to its source file.
const Color GRAY_200 = Color::FromBytes(0xC6, 0xC6, 0xC6);
const Color GRAY_500 = Color::FromBytes(0x77, 0x77, 0x77);
const Color GRAY_600 = Color::FromBytes(0x59, 0x59, 0x59);

// Formats the four channels for failure messages, since a bare colour comparison only reports true
// or false.
std::string Show(Color c) { return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " " + std::to_string(c.a); }

// The strip has five pixels, one more than the plate has gradient stops, so a test can tell
// whether a fifth colour wrongly reaches the plate.
class NeoPixels : public ::testing::Test {
 protected:
  // Pixels and plate are connected before the board is built. Initialising the board then resets
  // the strip and raises its brightness from 0 to 1, which the tests that never set a brightness
  // depend on.
  void SetUp() override {
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
    model = std::make_unique<BoardModelBuilder>("Board");
    engine::GameObject* object = model->AddObject("Strip");
    strip = object->AddComponent<NeoPixel>();
    for (int i = 0; i < 5; ++i) {
      auto* pixel = engine::GameObject::Create("Pixel" + std::to_string(i), object)->AddComponent<NeoPixelLed>();
      // Every pixel gets its own material; with a shared one, the colour of the last pixel shown
      // would replace the others.
      pixel->mat_ledLight = std::make_shared<engine::Material>();
      strip->pixels.emplace_back(pixel);
    }
    plane = model->AddObject("Plate")->AddComponent<MoodLampAcrylPlane>();
    plane->mat_emission = emission;
    plane->mat_transparent = transparent;
    strip->moodLampAcrylPlane = plane;
    model->WireDigital(6, object).Build();
    model->arduino()->Initialize();
  }
  void TearDown() override { engine::Loop::Reset(); }

  NeoPixelLed* Pixel(int i) const { return strip->pixels[i].Get(); }
  static Color Main(const NeoPixelLed& pixel) { return pixel.mat_ledLight->color(); }
  static Color Emission(const NeoPixelLed& pixel) { return pixel.mat_ledLight->GetColor(NeoPixelLed::EMISSION_COLOR); }
  // The vector is temporary and the strip receives only a view of it, which is enough because the
  // colours are used before the call returns.
  void ShowAll(Color color) { strip->ShowPixelColor(std::vector<Color>(5, color)); }

  std::unique_ptr<BoardModelBuilder> model;
  // The fixture keeps its own hold on the plate's materials, so they can still be read after the
  // plate has been destroyed.
  std::shared_ptr<engine::Material> emission = std::make_shared<engine::Material>();
  std::shared_ptr<engine::Material> transparent = std::make_shared<engine::Material>();
  NeoPixel* strip = nullptr;
  MoodLampAcrylPlane* plane = nullptr;
};

// Red at 51 has the factor 0.2: its emission is 50 × 0.2 = 10, and its main colour is a fifth of
// the way from gray to white. At 510 the main colour stops at white while the emission doubles to
// 100.
TEST_F(NeoPixels, BrightnessScalesEmissionAndMovesTheMainColourToWhite) {
  struct Case {
    int brightness;
    Color color;
    Color main;
    Color emission;
  };
  const Color red = Color::red;
  for (const Case& c : {Case{255, red, Color::white, Color(50, 0, 0, 50)},
                        Case{0, red, GRAY_200, Color(0, 0, 0, 0)},
                        Case{51, red, Color::Lerp(GRAY_200, Color::white, 0.2f), Color(10, 0, 0, 10)},
                        Case{510, red, Color::white, Color(100, 0, 0, 100)},  // unclamped factor
                        // a dark colour emits no light; only its alpha is scaled like any other
                        Case{255, Color(0, 0, 0, 1), GRAY_200, Color(0, 0, 0, 50)},
                        Case{0, Color(0, 0, 0, 1), GRAY_200, Color(0, 0, 0, 0)},
                        Case{128, Color(0, 0, 0, 0), GRAY_200, Color(0, 0, 0, 0)},
                        Case{510, Color(0, 0, 0, 1), GRAY_200, Color(0, 0, 0, 100)}}) {
    SCOPED_TRACE(std::to_string(c.brightness) + " " + Show(c.color));
    strip->SetBrightness(c.brightness);
    ShowAll(c.color);
    // The main colour is read from the first pixel and the emission from the last, so both ends of
    // the strip must have been reached.
    EXPECT_TRUE(Main(*Pixel(0)) == c.main) << Show(Main(*Pixel(0)));
    EXPECT_TRUE(Emission(*Pixel(4)) == c.emission) << Show(Emission(*Pixel(4)));
  }
}

// The brightness is applied at the moment of a show. Neither SetBrightness(0) nor the reset
// touches the blue already on the pixels, and the colour last shown is remembered as well.
TEST_F(NeoPixels, BrightnessIsAFactorUntilTheNextShowAndResetsToOne) {
  EXPECT_FLOAT_EQ(strip->brightness(), 1) << "the board's initialisation reset it";
  ShowAll(Color::blue);
  strip->SetBrightness(0);
  EXPECT_TRUE(Emission(*Pixel(0)) == Color(0, 0, 50, 50)) << "nothing redrawn before show";
  model->arduino()->Stop(false);
  EXPECT_FLOAT_EQ(strip->brightness(), 1);
  EXPECT_TRUE(Emission(*Pixel(0)) == Color(0, 0, 50, 50)) << "the pixels keep their colours";
  EXPECT_TRUE(Pixel(0)->shownColor() == Color::blue);
}

// The share of the full colour is 40 × brightness ÷ 255, at most 1: 5 gives 0.78, and 7 would give
// 1.1 and is held at 1.
TEST_F(NeoPixels, PlateStopsReachFullColoursFromBrightnessSeven) {
  struct Case {
    int brightness;
    float t;
  };
  // Hue and saturation are kept, the value raised to 1: (0.5, 0.25, 0) shows as (1, 0.5, 0).
  const std::vector<Color> colors{Color::red, Color(0.5f, 0.25f, 0, 1), Color(0, 0, 0.2f, 1), Color(0.3f, 0.6f, 0.6f, 1),
                                  Color::white};
  // Only four colours are expected although five are shown, as the white fifth one has no stop.
  // (0.3, 0.6, 0.6) is scaled by its largest channel to (0.5, 1, 1).
  const std::vector<Color> full{Color::red, Color(1, 0.5f, 0, 1), Color::blue, Color(0.5f, 1, 1, 1)};
  for (Case c : {Case{5, 200 / 255.0f}, Case{7, 1}, Case{255, 1}, Case{1, 40 / 255.0f}, Case{0, 0}}) {
    SCOPED_TRACE(c.brightness);
    strip->SetBrightness(c.brightness);
    strip->ShowPixelColor(colors);
    for (int i = 0; i < 4; ++i) {
      const Color target(full[i].r, full[i].g, full[i].b, MoodLampAcrylPlane::GRADIENT_ALPHS[i]);
      // Alpha is blended like the colour, from the opaque gray towards the gradient's value. At
      // brightness 0 each stop is therefore the plain gray with alpha 1.
      const Color expected = GRAY_600 + (target - GRAY_600) * c.t;
      for (const auto& material : {emission, transparent}) {
        const Color stop = material->GetColor("Color" + std::to_string(i));
        EXPECT_TRUE(stop == expected) << i << ": " << Show(stop) << " for " << Show(expected);
      }
    }
    EXPECT_EQ(emission->GetInt("colorsLength"), 4);
    EXPECT_EQ(transparent->GetInt("colorsLength"), 4);
  }
}

// Transparent black counts as dark just like opaque black. The red fifth pixel is lit but lies
// outside the gradient, so it must not colour a stop.
TEST_F(NeoPixels, FourDarkPixelsGiveGrayStopsWithTheGradientAlphas) {
  strip->SetBrightness(255);
  strip->ShowPixelColor(std::vector<Color>{Color::black, Color::clear, Color::black, Color::black, Color::red});
  const float alphas[] = {0.25f, 0.43f, 0.57f, 0.75f};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // Dark stops use the lighter GRAY_500, not the GRAY_600 that lit stops start from, and full
    // brightness does not change them.
    const Color expected(GRAY_500.r, GRAY_500.g, GRAY_500.b, alphas[i]);
    EXPECT_TRUE(emission->GetColor("Color" + std::to_string(i)) == expected);
    EXPECT_TRUE(transparent->GetColor("Color" + std::to_string(i)) == expected);
  }
}

// At 51 the factor is 0.2, giving 0.2 × 0.7 + 0.1 = 0.24, 1 − 0.2 = 0.8 and 0.2 × 2.5 + 0.5 = 1.
// At −255 the factor is −1: two powers treat it as 0, while the fresnel power becomes 2.
TEST_F(NeoPixels, LayerPowersFollowTheBrightnessAfterTheStops) {
  struct Case {
    int brightness;
    float emissionPower, fresnelPower, transparentPower;
  };
  // A dark stop writes 0, 1 and 0 first; the brightness powers always come last.
  for (Case c : {Case{255, 0.8f, 0, 3}, Case{0, 0.1f, 1, 0.5f}, Case{51, 0.24f, 0.8f, 1},
                 Case{510, 0.8f, -1, 3}, Case{-255, 0.1f, 2, 0.5f}}) {
    SCOPED_TRACE(c.brightness);
    strip->SetBrightness(c.brightness);
    // With black everywhere, all four stops write the resting powers first, so the values read
    // below can only come from the final brightness step.
    ShowAll(Color::black);
    EXPECT_NEAR(emission->GetFloat("acrlyEmissionPower"), c.emissionPower, 1e-6);
    EXPECT_NEAR(emission->GetFloat("acrlyFresnelPower"), c.fresnelPower, 1e-6);
    EXPECT_NEAR(transparent->GetFloat("acrylTransparentPower"), c.transparentPower, 1e-6);
  }
}

// The materials outlive the objects that used them, so the destroy hooks have to undo the green
// show.
TEST_F(NeoPixels, DestroyingPixelAndPlateRestoresTheSharedMaterials) {
  strip->SetBrightness(255);
  ShowAll(Color::green);
  // The pointer is copied while the pixel still exists, which keeps the material alive and
  // readable after the destruction.
  auto pixelMaterial = Pixel(2)->mat_ledLight;
  engine::Object::Destroy(model->root());
  // Destruction is carried out by the loop, so one tick is needed before the hooks have run and
  // the materials can be checked.
  engine::Loop::Tick(0.02f);
  EXPECT_TRUE(pixelMaterial->GetColor("_EmissionColor") == GRAY_200 * 0.005f);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(emission->GetColor("Color" + std::to_string(i)) == GRAY_500);
    EXPECT_TRUE(transparent->GetColor("Color" + std::to_string(i)) == GRAY_500);
  }
  EXPECT_FLOAT_EQ(emission->GetFloat("acrlyEmissionPower"), 0);
  EXPECT_FLOAT_EQ(emission->GetFloat("acrlyFresnelPower"), 1);
  EXPECT_FLOAT_EQ(transparent->GetFloat("acrylTransparentPower"), 0);
}

// One show raises one event, not one per pixel. The write is refused through the board's pin and
// the read directly on the strip.
TEST_F(NeoPixels, ShowRaisesTheEventAndPinReadsAndWritesFail) {
  int raised = 0;
  strip->onChanged.AddListener([&] { ++raised; });
  ShowAll(Color::red);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(strip->GetPixelCount(), 5);
  Arduino* board = model->arduino();
  board->PinMode(6, Arduino::PIN_MODE::OUTPUT);
  EXPECT_THROW(board->DigitalWrite(6, 1), BoardFailure);
  EXPECT_THROW(strip->DigitalRead(), BoardFailure);
}

}  // namespace
}  // namespace Simulation
