// The display and MP3 module nodes: the LCD's two argument layouts and its missing module, the
// NeoPixel pin, brightness and colour rules on strips of 8 and 2 pixels, the MP3 pin checks and its
// timed play that does not hold the program, the dot matrix's pattern, its cache across runs and a
// destroyed cached matrix; and SimulationNeopixel's four operations.
#include <gtest/gtest.h>

#include "blocks/nodes/display/DisplayNodes.h"
#include "blocks/nodes/display/SimulationNeopixel.h"
#include "blocks/nodes/testing/BoardProgramFixture.h"
#include "platform/device/i18n/Localization.h"
#include "platform/device/render/Renderer.h"

namespace KIVO::testing {
namespace {

using namespace xml;

class DisplayNodesTest : public BoardProgramTest {
 protected:
  // The parameters have neutral names because the language decides what each input means: text,
  // column, row in English and column, row, text in Korean.
  static std::string Print(const std::string& a, const std::string& b, const std::string& c) {
    return Block("lcd_print", Num(a) + Num(b) + Num(c));
  }
  // The pin goes in as the second input, where the English layout looks for it; other fills the
  // first input, which that layout ignores.
  static std::string Pixels(const std::string& pin, const std::string& other = "8") {
    return Block("neopixel_init", Num(other) + Num(pin));
  }
  static std::string Brightness(const std::string& pin, const std::string& level) {
    return Block("neopixel_set_brightness", Num(pin) + Num(level));
  }
  static std::string Color(const std::string& pin, const std::string& index, const std::string& colour) {
    return Block("neopixel_set_color", Num(pin) + Num(index) + Field(colour));
  }
  static std::string AllColor(const std::string& pin, const std::string& colour) {
    return Block("neopixel_set_all_color", Num(pin) + Field(colour));
  }
  static std::string Mp3Init(const std::string& a, const std::string& b) { return Block("mp3_init", Num(a) + Num(b)); }
  // These are the three pins in the name of the matrix that the tests look up,
  // "DotMatrix_4_12_14".
  static std::string MatrixInit() { return Block("dotmatrix_init", Num("4") + Num("12") + Num("14")); }
  static std::string MatrixPrint(const std::string& pattern) { return Block("dotmatrix_print", Field(pattern)); }

  // Each pixel's colour as "#RRGGBB/a", or "-" for a transparent one.
  static std::string PixelWords(NeoPixel* strip) {
    // Each pixel adds its word and a space, so the expected strings end in a space as well.
    std::string words;
    for (const auto& pixel : strip->colors) {
      const engine::Color c = pixel->color;
      char buffer[40];
      // A pixel with alpha 0 prints as "-" whatever its colour, so one painted before any
      // brightness was set looks the same as one never painted. Otherwise %g prints a whole alpha
      // without decimals, as in "/1" or "/2".
      if (c.a == 0) std::snprintf(buffer, sizeof buffer, "- ");
      else std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X/%g ", int(c.r * 255), int(c.g * 255), int(c.b * 255), c.a);
      words += buffer;
    }
    return words;
  }
  static std::string Dots(DotMatrix* matrix) {
    std::string bits;
    // A dot counts as lit only when its colour equals the matrix's present on colour, including
    // the alpha that the brightness block changes.
    for (const auto& dot : matrix->dots()) bits += dot->color == matrix->onColor ? '1' : '0';
    return bits;
  }
  void Korean() {
    // The imported table has a Korean column, which gives the language something to select. The
    // tests switch after their English cases, because the change holds for the runs that follow.
    engine::Localization::ImportCsv("Key,English,Korean\nhello,Hello,Annyeong\n");
    engine::Localization::SetCurrentLanguage("Korean");
  }
};

// The table pairs each block type with the typeid of its node class, so a factory that returned a
// base class or a neighbouring node would not match.
TEST_F(DisplayNodesTest, TheFactoryMakesTheDisplayNodes) {
  ExpectMadeAs({
      {"lcd_init", &typeid(LCDInitializeNode)},
      {"lcd_print", &typeid(LCDWriteNode)},
      {"lcd_clear", &typeid(LCDClearNode)},
      {"neopixel_init", &typeid(NeoPixelInitializeNode)},
      {"neopixel_set_brightness", &typeid(NeoPixelSetBrightnessNode)},
      {"neopixel_set_color", &typeid(NeoPixelSetColorNode)},
      {"neopixel_set_all_color", &typeid(NeoPixelSetAllColorNode)},
      {"neopixel_clear", &typeid(NeoPixelClearNode)},
      {"mp3_init", &typeid(MP3InitializeNode)},
      {"mp3_play", &typeid(MP3PlayNode)},
      {"mp3_play_duration", &typeid(MP3PlayDurationNode)},
      {"mp3_set_volume", &typeid(MP3SetVolumeNode)},
      {"dotmatrix_init", &typeid(DotMatrixInitializeNode)},
      {"dotmatrix_set_brightness", &typeid(DotMatrixBrightNode)},
      {"dotmatrix_print", &typeid(DotMatrixPrintNode)},
  });
}

TEST_F(DisplayNodesTest, AnLcdPrintNeedsAnLcdSetUpOnTheBoard) {
  ASSERT_TRUE(UseBoard("block-test-board"));
  LCD* lcd = View<LCD>("LCD_A4_A5");
  // The print finds no LCD kept and returns before reading its inputs, which is not an error.
  RunSetUp({Print("Hi", "3", "1")});
  EXPECT_EQ(lcd->displayText(), "") << "no lcd_init yet";
  RunSetUp({Block("lcd_init"), Print("Hi", "3", "1")});
  // The display text ends every row with a line break: row 0 is empty and row 1 has three blanks
  // for column 3, then the text.
  EXPECT_EQ(lcd->displayText(), "\n   Hi\n") << "English: text, column, row";
  RunSetUp({Block("lcd_init"), Print("Hello", "0", "0"), Block("lcd_clear"), Print("ok", "1", "0")});
  // "Hello" is gone because of the clear between the two prints, and the second print still works,
  // so clearing does not drop the kept LCD.
  EXPECT_EQ(lcd->displayText(), " ok\n\n");
  // An absent text (an action block plugged into the input yields none) prints nothing.
  RunSetUp({Block("lcd_init"), Block("lcd_clear"), Print("ab", "0", "0"),
            Block("lcd_print", Value(Block("neopixel_clear", Num("0"))) + Num("0") + Num("0"))});
  // The clear block yields no value, so the second print has no text and must leave "ab" standing.
  EXPECT_EQ(lcd->displayText(), "ab\n\n");

  Korean();
  RunSetUp({Block("lcd_init"), Block("lcd_clear"), Print("2", "1", "Hi")});
  // Column 2 gives two blanks and row 1 puts the text after the first line break.
  EXPECT_EQ(lcd->displayText(), "\n  Hi\n") << "Korean: column, row, text";
}

TEST_F(DisplayNodesTest, AnLcdSetUpOnABoardWithoutOneFindsNone) {
  ASSERT_TRUE(UseBoard("block-modules-board"));
  RunSetUp({Block("lcd_init"), Print("Hi", "0", "0"), Block("lcd_clear")});
  // The set-up ran and stored no LCD; the print and the clear after it then do nothing, and the
  // run must not count as failed.
  EXPECT_EQ(environment->CachedLCD(), nullptr);
  EXPECT_FALSE(program->outcome() == BlockProgram::Outcome::FAILED);
}

// Each case is a whole run on the same strip of eight pixels. The cases cover a wrong pin in the
// colour, brightness or clear block, a level above 255, colour texts that do not parse, a pin with
// another module and a run without set-up.
TEST_F(DisplayNodesTest, NeoPixelBlocksActOnTheSetUpPinAtTheBrightnessSetBefore) {
  ASSERT_TRUE(UseBoard("block-modules-board"));
  NeoPixel* strip = View<NeoPixel>("NeoPixel_6");
  struct Case {
    std::vector<std::string> blocks;
    std::string pixels;
  };
  for (const Case& c : std::vector<Case>{
           {{Pixels("6"), Brightness("6", "255"), Color("7", "0", "#FF0000")}, "- - - - - - - - "},
           {{Pixels("6"), Brightness("6", "255"), Color("6", "0", "#FF0000")}, "#FF0000/1 - - - - - - - "},
           {{Pixels("6"), Brightness("7", "255"), Color("6", "1", "#00FF00")}, "- - - - - - - - "},
           {{Pixels("6"), Color("6", "1", "#00FF00")}, "- - - - - - - - "},  // alpha 0 before any brightness
           {{Pixels("6"), Brightness("6", "510"), Color("6", "2", "#0000ff")}, "- - #0000FF/2 - - - - - "},
           {{Pixels("6"), Brightness("6", "255"), AllColor("6", "#FFFFFF")},
            "#FFFFFF/1 #FFFFFF/1 #FFFFFF/1 #FFFFFF/1 - - - - "},
           {{Pixels("6"), Brightness("6", "255"), AllColor("6", "red")}, "#000000/1 #000000/1 #000000/1 #000000/1 - - - - "},
           {{Pixels("6"), Brightness("6", "255"), Color("6", "3", "#12345")}, "- - - #000000/1 - - - - "},
           {{Pixels("6"), Brightness("6", "255"), AllColor("6", "#FFFFFF"), Block("neopixel_clear", Num("7"))},
            "#FFFFFF/1 #FFFFFF/1 #FFFFFF/1 #FFFFFF/1 - - - - "},
           {{Pixels("6"), Brightness("6", "255"), AllColor("6", "#FFFFFF"), Block("neopixel_clear", Num("6"))},
            "- - - - - - - - "},
           {{Pixels("5"), Brightness("5", "255"), AllColor("5", "#FFFFFF")}, "- - - - - - - - "},  // a fan at 5
           {{Brightness("0", "255"), Color("0", "0", "#FFFFFF")}, "- - - - - - - - "},  // no set-up
       }) {
    // The last block names the case in a failure message, as it is the one whose effect is being
    // judged.
    SCOPED_TRACE(c.blocks.back());
    RunSetUp(c.blocks);
    EXPECT_EQ(PixelWords(strip), c.pixels);
    // The strip is darkened by hand so that pixels lit in one case cannot show up in the expected
    // words of the next.
    strip->SetOff();
  }
  // 255 ÷ 255 = 1 is what the last case leaves, although it had no strip to paint.
  EXPECT_FLOAT_EQ(environment->NeopixelBrightness(), 1.0f);
}

TEST_F(DisplayNodesTest, TheNeoPixelPinIsTheSecondInputOrTheFirstInKorean) {
  ASSERT_TRUE(UseBoard("block-modules-board"));
  NeoPixel* strip = View<NeoPixel>("NeoPixel_6");
  // The helper writes 3 first and 6 second, so the English layout takes 6. The Korean run below
  // swaps the two inputs and must reach the same strip.
  RunSetUp({Pixels("6", "3"), Brightness("6", "255"), Color("6", "0", "#FF0000")});
  EXPECT_EQ(environment->NeopixelIndex(), 6);
  EXPECT_EQ(PixelWords(strip), "#FF0000/1 - - - - - - - ");
  Korean();
  RunSetUp({Block("neopixel_init", Num("6") + Num("3")), Brightness("6", "255"), Color("6", "1", "#FF0000")});
  EXPECT_EQ(environment->NeopixelIndex(), 6);
  // The kept strip is checked as well as the number, since the set-up stores the pin even where it
  // finds no strip.
  EXPECT_EQ(environment->CachedNeoPixel(), strip);
  EXPECT_EQ(PixelWords(strip), "- #FF0000/1 - - - - - - ") << "the new run's Stop cleared pixel 0";
}

// Painting all runs over indices 0 to 3, so on this strip the indices 2 and 3 have no pixel. They
// must be passed over without failing the run.
TEST_F(DisplayNodesTest, SetAllColoursOnlyThePixelsAShortStripHas) {
  BuildBoard({{"Strip", "NeoPixel", {6}, {}}});
  NeoPixel* strip = View<NeoPixel>("Strip");
  // The colours and the lights are cut to the same length so that the two lists still match pixel
  // for pixel.
  strip->colors.resize(2);
  strip->lights.resize(2);
  RunSetUp({Pixels("6"), Brightness("6", "255"), AllColor("6", "#00FF00")});
  EXPECT_EQ(PixelWords(strip), "#00FF00/1 #00FF00/1 ");
  EXPECT_NE(program->outcome(), BlockProgram::Outcome::FAILED);
}

// The order of the pins does not matter, but a pin with another module or no module spoils the
// set-up. The single failing cases expect none kept although the case before them kept one, so a
// new run starts empty; the last case shows that within one run a failed set-up leaves the earlier
// module.
TEST_F(DisplayNodesTest, Mp3SetUpWantsAModuleAtBothPinsAndKeepsTheOldOneOtherwise) {
  ASSERT_TRUE(UseBoard("block-modules-board"));
  MP3* mp3 = View<MP3>("MP3_10_11");
  struct Case {
    std::vector<std::string> blocks;
    MP3* kept;
  };
  for (const Case& c : std::vector<Case>{
           {{Mp3Init("10", "11")}, mp3},
           {{Mp3Init("11", "10")}, mp3},
           {{Mp3Init("10", "9")}, nullptr},
           {{Mp3Init("9", "10")}, nullptr},
           {{Mp3Init("10", "99")}, nullptr},
           {{Mp3Init("10", "11"), Mp3Init("10", "9")}, mp3},
       }) {
    SCOPED_TRACE(c.blocks.back());
    RunSetUp(c.blocks);
    EXPECT_EQ(environment->CachedMP3(), c.kept);
  }
  // Volume 15 on the scale to 30 gives the player 0.5, and file 2 selects the clip "mp3_2".
  RunSetUp({Mp3Init("10", "11"), Block("mp3_set_volume", Num("15")), Block("mp3_play", Num("2"))});
  EXPECT_TRUE(mp3->Player()->isPlaying());
  EXPECT_EQ(mp3->Player()->clip()->name, "mp3_2");
  EXPECT_FLOAT_EQ(mp3->Player()->volume, 0.5f);
  // This run has no set-up, so its play block finds no module. The track of the run before must
  // not be sounding any more either.
  RunSetUp({Block("mp3_play", Num("1"))});
  EXPECT_FALSE(mp3->Player()->isPlaying()) << "a new run starts without an MP3 set up";
}

TEST_F(DisplayNodesTest, ATimedPlayDoesNotHoldTheProgramAndStopsOnTime) {
  ASSERT_TRUE(UseBoard("block-modules-board"));
  MP3* mp3 = View<MP3>("MP3_10_11");
  // The changes recorded so far are taken out first, so the comparison at the end sees just this
  // run's play and stop.
  TakeChanges();
  const int64_t start = NowMs();
  // Only the wait may count towards the length of the run. Had the play block held the program for
  // its 3 s, the result would be 4000.
  const int64_t took = RunSetUp({Mp3Init("10", "11"), Block("mp3_play_duration", Num("1") + Num("3")), Wait("1")});
  EXPECT_EQ(took, 1000) << "the wait of 1 s starts at once";
  EXPECT_TRUE(mp3->Player()->isPlaying());
  // 210 frames of 10 ms are 2100 ms. With the 1000 ms already spent that makes 3100, just past the
  // 3000 ms at which the track stops.
  for (int i = 0; i < 210; ++i) Frame(10);
  EXPECT_FALSE(mp3->Player()->isPlaying());
  // The log must hold exactly two entries, and their times lie 3000 ms apart, which is the length
  // given to the block.
  EXPECT_EQ(TakeChanges(), (std::vector<std::string>{"t=" + std::to_string(start) + " MP3_10_11 play file 1 volume 1",
                                                     "t=" + std::to_string(start + 3000) + " MP3_10_11 stop"}));
}

TEST_F(DisplayNodesTest, TheDotMatrixLightsThePatternKeepsItsCacheAcrossRunsAndForgetsADestroyedOne) {
  ASSERT_TRUE(UseBoard("block-modules-board"));
  DotMatrix* matrix = View<DotMatrix>("DotMatrix_4_12_14");
  std::string pattern(64, '0');
  // These indices are multiples of 9, so on eight dots to a row they form the diagonal, and a slip
  // in the order of the dots would show.
  for (size_t i : {0u, 9u, 18u, 27u, 36u, 45u, 54u, 63u}) pattern[i] = '1';
  RunSetUp({MatrixPrint(pattern)});
  EXPECT_EQ(Dots(matrix), std::string(64, '0')) << "never set up";
  // Pins 4 and 12 do hold the matrix, so this run shows that a single wrong pin is enough to keep
  // nothing.
  RunSetUp({Block("dotmatrix_init", Num("4") + Num("12") + Num("13")), MatrixPrint(pattern)});
  EXPECT_EQ(Dots(matrix), std::string(64, '0')) << "a light at 13: the pins do not check out";
  // Level 4 gives the on colour an alpha of 0.5, and the pattern printed afterwards must use that
  // colour, since Dots compares against it.
  RunSetUp({MatrixInit(), Block("dotmatrix_set_brightness", Num("4")), MatrixPrint(pattern)});
  EXPECT_EQ(Dots(matrix), pattern);
  EXPECT_FLOAT_EQ(matrix->onColor.a, 0.5f);
  // A second run without a set-up block; characters past the 64th dot are ignored.
  RunSetUp({MatrixPrint(std::string(64, '1') + "0000x")});
  EXPECT_EQ(Dots(matrix), std::string(64, '1'));
  // Three characters set three dots, with 'x' counting as unlit like '0'. The other 61 stay lit
  // from the run before, which makes 64 in all.
  RunSetUp({MatrixPrint("0x0")});
  EXPECT_EQ(Dots(matrix), "000" + std::string(61, '1')) << "dots beyond the text keep their state";

  // The frame after Destroy lets the destruction take effect before the next run. The local
  // pointer must not be used from here on.
  engine::Object::Destroy(matrix->gameObject());
  Frame();
  // Both blocks look up the kept matrix, get none and do nothing, so the run ends without failing.
  RunSetUp({MatrixPrint(pattern), Block("dotmatrix_set_brightness", Num("8"))});
  EXPECT_EQ(environment->CachedDotMatrix(), nullptr);
  EXPECT_NE(program->outcome(), BlockProgram::Outcome::FAILED);
}

// The flag falls while the program is inside its 10 ms wait. The blocks behind the wait are still
// reached, but each tests the flag first, so no LCD is kept and nothing is written.
TEST_F(DisplayNodesTest, NothingActsOnceTheFlagHasFallen) {
  ASSERT_TRUE(UseBoard("block-test-board"));
  // Run starts the program and hands control back while it is waiting, which the test needs in
  // order to drop the flag in the middle.
  Run(Program(Chain({Wait("0.01"), Block("lcd_init"), Print("Hi", "0", "0")})));
  Frame();
  environment->SetIsOperating(false);
  UntilEnd();
  EXPECT_EQ(environment->CachedLCD(), nullptr);
  EXPECT_EQ(View<LCD>("LCD_A4_A5")->displayText(), "");
}

// No board or program is used; the fixture is taken for the engine objects that the test creates.
class SimulationNeopixelTest : public BoardProgramTest {};

TEST_F(SimulationNeopixelTest, TheFourOperationsSetTheLights) {
  engine::GameObject* root = engine::GameObject::Create("Neopixels");
  auto* simulation = root->AddComponent<SimulationNeopixel>();
  // The list has its four entries from construction, so the loop below can assign by index without
  // resizing.
  ASSERT_EQ(simulation->neopixels.size(), 4u);
  std::vector<engine::Light*> lights;
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* child = engine::GameObject::Create("Light_" + std::to_string(i));
    child->transform()->SetParent(root->transform());
    // The Light sits on the child object and not on the root, because the component looks for it
    // on each listed object.
    lights.push_back(child->AddComponent<engine::Light>());
    simulation->neopixels[size_t(i)] = child;
  }
  // onOffAll is used as the intensity itself, so 3 gives 3 and not merely "on".
  simulation->onOffAll = 3;
  simulation->TurnOnOffLightAll();
  for (engine::Light* light : lights) EXPECT_EQ(light->intensity, 3);
  // Three entries for four lights: the fourth must keep the 3 from the step before.
  simulation->brightness = {1, 2, 5};
  simulation->ControlBrightnessEach();
  EXPECT_EQ(lights[0]->intensity, 1);
  EXPECT_EQ(lights[1]->intensity, 2);
  EXPECT_EQ(lights[2]->intensity, 5);
  EXPECT_EQ(lights[3]->intensity, 3) << "no brightness entry for the fourth";
  simulation->ControlColorAll(1, 0, 1);
  for (engine::Light* light : lights) EXPECT_EQ(light->color, engine::Color(1, 0, 1, 1));
  // Only the first light turns green. The second is checked to be still in the earlier colour,
  // which would reveal an index that is off by one.
  simulation->ControlColorEach(1, 0, 1, 0);
  EXPECT_EQ(lights[0]->color, engine::Color(0, 1, 0, 1)) << "lights count from 1";
  EXPECT_EQ(lights[1]->color, engine::Color(1, 0, 1, 1));
  // 0 is refused before the index is shifted, while 5 becomes entry 4, beyond the last of the
  // four.
  simulation->ControlColorEach(0, 0, 0, 0);
  simulation->ControlColorEach(5, 0, 0, 0);
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(lights[i]->color, engine::Color(1, 0, 1, 1)) << "0 and 5 name no light";
  // Two entries more than there are lights: the fourth light now gets its 4, and the 5 and 6 find
  // no light.
  simulation->brightness = {1, 2, 3, 4, 5, 6};
  simulation->ControlBrightnessEach();
  EXPECT_EQ(lights[3]->intensity, 4) << "entries past the lights are ignored";
}

}  // namespace
}  // namespace KIVO::testing
