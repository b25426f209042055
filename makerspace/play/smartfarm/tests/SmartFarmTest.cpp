// The smart farm on a test LCD of 32 cells × 40 dots: slider readings, the LCD rows and labels, the
// water surface, the glyph table, the lights and the slider hint.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "makerspace/exploring/catalogue/ExploringContentCard.h"
#include "makerspace/exploring/catalogue/ExploringContentsContainer.h"
#include "makerspace/exploring/catalogue/ExploringMain.h"
#include "makerspace/exploring/project/ExploringContent.h"
#include "makerspace/exploring/kit/KivoKit.h"
#include "makerspace/steps/cards/MakingAssemblyCard.h"
#include "makerspace/steps/cards/MakingAssemblyTray.h"
#include "makerspace/steps/cards/PartModeling.h"
#include "makerspace/steps/targets/TargetPartModeling.h"
#include "makerspace/steps/viewing/ExaminingTarget.h"
#include "makerspace/steps/viewing/Showcase.h"
#include "makerspace/steps/viewing/TouchButtons.h"
#include "makerspace/making/popups/AlertMakerSpace.h"
#include "makerspace/making/popups/AssemblingComplete.h"
#include "makerspace/making/popups/AssemblyParts.h"
#include "makerspace/making/play/MakingContentResult.h"
#include "makerspace/play/base/PlayTarget.h"
#include "makerspace/play/candy/CandyDispenser.h"
#include "makerspace/play/tutorials/Tutorials.h"
#include "makerspace/steps/base/AssembleStep.h"
#include "makerspace/steps/base/MakingContentStep.h"
#include "makerspace/making/progress/MakingLoading.h"
#include "makerspace/making/progress/MakingProgressBar.h"
#include "makerspace/making/assemble/MakingContentAssemble.h"
#include "makerspace/play/props/Props.h"
#include "makerspace/play/smartfarm/SmartFarm.h"
#include "makerspace/making/dialogue/Dialogue.h"
#include "makerspace/play/dice/ElectronicDice.h"
#include "makerspace/play/rsp/RockScissorsPaper.h"
#include "makerspace/play/trashcan/SmartTrashCan.h"
#include "makerspace/exploring/kitcourse/KivoKitContent.h"
#include "makerspace/exploring/parts/PartsView.h"
#include "makerspace/exploring/robot/RovikViews.h"
#include "makerspace/making/pages/MakingContentPages.h"
#include "makerspace/exploring/kitmission/KitCodingMission.h"
#include "makerspace/testing/PlayScene.h"
#include "platform/camera/Camera.h"
#include "platform/core/log/Log.h"
#include "platform/templates/Template.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/ui/testing/UiTestSupport.h"

namespace KIVO {
namespace {

// Rows of a glyph as the table lists them, decoded the way the LCD reads dots (row k / 5, column k % 5).
std::string Dots(std::vector<int> rows) {
  // Each row is a five-bit number whose highest bit, 0x10, is the left column: 0x0E becomes
  // "01110" and 0x11 becomes "10001". Eight rows therefore give the 40 characters of a table
  // entry.
  std::string dots;
  for (int row : rows)
    for (int column = 0; column < 5; ++column) dots += (row & (0x10 >> column)) ? '1' : '0';
  return dots;
}

// The row read back through the glyph table, trailing blanks cut; "?" for a pattern the table lacks.
std::string RowText(const ArduinoLcd& lcd, int row) {
  std::string text;
  for (int c = 0; c < 16; ++c) {
    const LcdCharacter* cell = lcd.lcdCharacters[row][c].Get();
    // An empty cell reference yields an empty pattern, which equals no 40-dot entry, so it reads
    // as "?" instead of crashing the test.
    const std::string dots = cell ? cell->Pattern() : "";
    std::string letter = "?";
    // The table is keyed by character, so the pattern is searched for among its values. The answer
    // is unambiguous because no two glyphs share a pattern, which EveryGlyphIsItsRowsDecoded
    // checks.
    for (const auto& [character, pattern] : ArduinoLcd::charDictionary())
      if (pattern == dots) letter = character;
    text += letter;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Builds a farm by hand, without a template: SetUp wires the LCD, water, sliders and labels but
// leaves the light list and the hint empty. A test adds its lights or hint before it calls
// Initialize, because that call collects the lights and starts the hint. Tests that only exercise
// the LCD call InitLcd themselves and leave the farm uninitialised.
class SmartFarm : public engine::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::GameObject* lcdObject = engine::GameObject::Create("Lcd");
    // Child order decides a cell's place on the display: Cell0 to Cell15 form row 0 and Cell16 to
    // Cell31 row 1, so Cell17 is row 1, column 1.
    for (int c = 0; c < 32; ++c) {
      engine::GameObject* cell = engine::GameObject::Create("Cell" + std::to_string(c));
      cell->transform()->SetParent(lcdObject->transform());
      cell->AddComponent<LcdCharacter>();
      // Dots are placed row by row, five to a row: dot 7 is row 1, column 2.
      for (int d = 0; d < 40; ++d) {
        engine::GameObject* dot = engine::GameObject::Create("Dot");
        dot->transform()->SetParent(cell->transform());
        dot->AddComponent<engine::MeshRenderer>();
      }
    }
    lcd = lcdObject->AddComponent<ArduinoLcd>();
    lcd->mat_off = std::make_shared<engine::Material>();

    engine::GameObject* farmObject = engine::GameObject::Create("PlayTarget_SmartFarm");
    farm = farmObject->AddComponent<PlayTarget_SmartFarm>();
    farm->lcd = lcd;
    engine::GameObject* water = engine::GameObject::Create("Water");
    farm->waterLevel = water->AddComponent<WaterLevel>();
    humidity = SliderIn("HumidityContainer");
    brightness = SliderIn("BrightnessContainer");
    farm->slider_humidity = humidity;
    farm->slider_brightness = brightness;
    farm->text_humidity = Label("text_humidity");
    farm->text_brightness = Label("text_brightness");
  }

  // The container starts inactive and the slider sits inside it, because the farm shows and hides
  // a slider's parent, not the slider itself. A container found active after Initialize was
  // therefore switched on by the farm.
  engine::Slider* SliderIn(const std::string& container) {
    engine::GameObject* parent = engine::GameObject::Create(container);
    parent->transform()->SetParent(root());
    parent->SetActive(false);
    engine::GameObject* go = engine::GameObject::Create("Slider");
    go->transform()->SetParent(parent->transform());
    go->AddComponent<engine::RectTransform>();
    return go->AddComponent<engine::Slider>();
  }
  Typography* Label(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(root());
    return go->AddComponent<Typography>();
  }
  engine::Light* LightNamed(const std::string& name) {
    return engine::GameObject::Create(name)->AddComponent<engine::Light>();
  }
  // Starts inactive, so a visible hint proves that the farm started it. It watches the brightness
  // slider, so humidity changes have no part in ending it.
  SlideTutorial* Hint(float target) {
    engine::GameObject* go = engine::GameObject::Create("Tutorial_Slide");
    go->transform()->SetParent(root());
    go->SetActive(false);
    SlideTutorial* hint = go->AddComponent<SlideTutorial>();
    hint->tutorialKey = "playSmartFarmSlide";
    hint->targetSlider = brightness;
    hint->targetValue = target;
    farm->slideTutorial = hint;
    return hint;
  }
  // The cell's lit dots as the glyph table would write them.
  std::string Cell(int row, int column) const { return lcd->lcdCharacters[row][column]->Pattern(); }
  std::string Row(int row) const { return RowText(*lcd, row); }

  ArduinoLcd* lcd = nullptr;
  PlayTarget_SmartFarm* farm = nullptr;
  engine::Slider* humidity = nullptr;
  engine::Slider* brightness = nullptr;
};

// The inputs land on whole powers of two: 0.1 gives 2^1 − 1 = 1, 0.5 gives 2^5 − 1 = 31 and 1
// gives 2^10 − 1 = 1023.
TEST(SmartFarmReading, IsTheTenBitValueOfTwoToTheTenthPower) {
  for (auto [x, reading] : std::vector<std::pair<float, int>>{{0, 0}, {0.1f, 1}, {0.5f, 31}, {1, 1023}})
    EXPECT_EQ(PlayTarget_SmartFarm::GetLogarithmValue(x), reading) << x;
}

TEST_F(SmartFarm, StartShowsBothReadingsOnTheLcdAndLabelsWithTheSlidersShown) {
  LightNamed("Grow Light");
  // Full brightness reads 0, as the reading is taken from 1 − brightness. The value is set before
  // Initialize, so what appears afterwards comes from its own first update and not from a slider
  // event.
  brightness->SetValueWithoutNotify(1);
  farm->Initialize();
  EXPECT_TRUE(humidity->transform()->parent()->gameObject()->activeSelf());
  EXPECT_TRUE(brightness->transform()->parent()->gameObject()->activeSelf());
  EXPECT_EQ(Row(1), "Humid : 0");
  EXPECT_EQ(Row(0), "Light : 0");
  EXPECT_EQ(farm->text_humidity->text, "0");
  EXPECT_EQ(farm->text_brightness->text, "0");

  // From here on the changes reach the farm through the listeners Initialize added. The two
  // sliders go to opposite ends yet both readings become 1023, which shows that only the
  // brightness is inverted.
  humidity->SetValue(1);
  brightness->SetValue(0);
  EXPECT_EQ(Row(1), "Humid : 1023");
  EXPECT_EQ(Row(0), "Light : 1023");
  EXPECT_EQ(farm->text_humidity->text, "1023");
  EXPECT_EQ(farm->text_brightness->text, "1023");
}

// "1023" fills columns 8 to 11 after the eight-character prefix, while "7" fills column 8 alone.
// Columns 9 to 11 would keep old digits if printing did not darken the rest of the row. The cells
// are checked dot by dot because RowText cuts trailing blanks.
TEST_F(SmartFarm, AShorterReadingLeavesNoTraceOfTheLongerOne) {
  farm->Initialize();
  humidity->SetValue(1);
  ASSERT_EQ(Row(1), "Humid : 1023");
  humidity->SetValue(0.3f);  // 2^3 − 1
  EXPECT_EQ(Row(1), "Humid : 7");
  for (int c = 9; c < 16; ++c) EXPECT_EQ(Cell(1, c), std::string(40, '0')) << c;
}

TEST_F(SmartFarm, TheWaterSurfaceFollowsTheClampedLevel) {
  struct Case {
    float level, z, scale;
  };
  // The levels −0.5 and 1.5 must give the same result as 0 and 1, which pins the clamping at both
  // ends.
  for (Case c : {Case{-0.5f, -0.0024f, 0.85f}, Case{0, -0.0024f, 0.85f}, Case{1, 0, 1}, Case{1.5f, 0, 1}}) {
    // A stray position is set before each case, so the zero x and y below prove that SetWaterLevel
    // writes all three coordinates instead of keeping the old ones.
    farm->waterLevel->transform()->SetLocalPosition({3, 4, 5});
    farm->waterLevel->SetWaterLevel(c.level);
    const engine::Vector3 p = farm->waterLevel->transform()->localPosition();
    const engine::Vector3 s = farm->waterLevel->transform()->localScale();
    EXPECT_FLOAT_EQ(p.x, 0) << c.level;
    EXPECT_FLOAT_EQ(p.y, 0) << c.level;
    EXPECT_NEAR(p.z, c.z, 1e-7) << c.level;
    for (float axis : {s.x, s.y, s.z}) EXPECT_NEAR(axis, c.scale, 1e-6) << c.level;
  }
}

TEST(SmartFarmGlyphs, EveryGlyphIsItsRowsDecoded) {
  const auto& table = ArduinoLcd::charDictionary();
  // 26 small letters, 26 capitals, 10 digits, 31 signs and the space make 94: the printable ASCII
  // characters except the backtick.
  ASSERT_EQ(table.size(), 94u);
  EXPECT_EQ(table.at("A"), Dots({0x00, 0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11}));
  EXPECT_EQ(table.at("g"), Dots({0x00, 0x00, 0x00, 0x0F, 0x11, 0x0F, 0x01, 0x0E}));
  EXPECT_EQ(table.at(":"), Dots({0x00, 0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}));
  EXPECT_EQ(table.at("\\"), Dots({0x00, 0x00, 0x10, 0x08, 0x04, 0x02, 0x01, 0x00}));
  // A space has the same pattern as an unlit cell, which is why RowText reads dark cells as
  // blanks.
  EXPECT_EQ(table.at(" "), std::string(40, '0'));
  std::set<std::string> patterns;
  for (const auto& [character, dots] : table) {
    ASSERT_EQ(dots.size(), 40u) << character;
    EXPECT_EQ(dots.substr(0, 5), "00000") << character << ": the top row of every glyph is dark";
    EXPECT_EQ(dots.find_first_not_of("01"), std::string::npos) << character;
    // A set drops duplicates, so it ends with 94 entries only if all patterns differ.
    patterns.insert(dots);
  }
  EXPECT_EQ(patterns.size(), 94u) << "no two glyphs share a pattern";
  for (char c = 'a'; c <= 'z'; ++c) EXPECT_TRUE(table.contains(std::string(1, c))) << c;
  for (char c = 'A'; c <= 'Z'; ++c) EXPECT_TRUE(table.contains(std::string(1, c))) << c;
  for (char c = '0'; c <= '9'; ++c) EXPECT_TRUE(table.contains(std::string(1, c))) << c;
  for (char c : std::string(".,\"'?!@_*#$%&()+-/:;<=>[\\]^{|}~")) EXPECT_TRUE(table.contains(std::string(1, c))) << c;
}

TEST_F(SmartFarm, ACharacterOutsideTheTableLeavesItsCellDarkAndIsLoggedOnce) {
  engine::LogCapture log;
  lcd->InitLcd();
  // The accented letter is two bytes in UTF-8 but one character. It takes cell 3 and "!" takes
  // cell 4; counting by bytes would push "!" to cell 5.
  lcd->PrintCharacter("caf\xC3\xA9!", 0);
  EXPECT_EQ(Cell(0, 2), ArduinoLcd::charDictionary().at("f"));
  EXPECT_EQ(Cell(0, 3), std::string(40, '0'));
  EXPECT_EQ(Cell(0, 4), ArduinoLcd::charDictionary().at("!")) << "the next cell is the next character";
  // With these two the unknown letter has been printed three times in two calls, yet a single log
  // line may name it. The record of reported characters must thus outlast one PrintCharacter call.
  lcd->PrintCharacter("\xC3\xA9\xC3\xA9", 0);
  int lines = 0;
  for (const std::string& line : log.Texts())
    if (line.find("\xC3\xA9") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
}

TEST_F(SmartFarm, ALongerTextShowsItsFirstSixteenCharacters) {
  lcd->InitLcd();
  // Nineteen characters go in, so "XYZ" falls beyond the last column and is dropped.
  lcd->PrintCharacter("0123456789abcdefXYZ", 0);
  EXPECT_EQ(Row(0), "0123456789abcdef");
}

TEST_F(SmartFarm, ASecondInitLcdDoesNothing) {
  lcd->InitLcd();
  // The text printed between the two calls is the witness: a second initialisation that reset the
  // cells would wipe it.
  lcd->PrintCharacter("Kept", 0);
  lcd->InitLcd();
  EXPECT_EQ(Row(0), "Kept");
}

TEST_F(SmartFarm, ATemplateWithoutLightsDimsEveryLightOfTheScene) {
  engine::Light* a = LightNamed("Directional Light");
  engine::Light* b = LightNamed("Lamp");
  farm->Initialize();
  // The farm's list was empty, so FindLights took both lights of the scene.
  ASSERT_EQ(farm->lights.size(), 2u);
  brightness->SetValue(0.25f);
  EXPECT_FLOAT_EQ(a->intensity, 0.25f);
  EXPECT_FLOAT_EQ(b->intensity, 0.25f);
  // StopPlay sets the intensity to 1 outright and hides the slider containers that Initialize had
  // shown.
  farm->StopPlay();
  EXPECT_FLOAT_EQ(a->intensity, 1);
  EXPECT_FALSE(humidity->transform()->parent()->gameObject()->activeSelf());
}

TEST_F(SmartFarm, ATemplateWithItsOwnLightsDimsOnlyThose) {
  engine::Light* own = LightNamed("Grow Light");
  engine::Light* other = LightNamed("Directional Light");
  // The list must be filled before Initialize: FindLights leaves a list with a living light as it
  // is and never searches the scene.
  farm->lights = {engine::Ref<engine::Light>(own)};
  farm->Initialize();
  brightness->SetValue(0.5f);
  EXPECT_FLOAT_EQ(own->intensity, 0.5f);
  EXPECT_FLOAT_EQ(other->intensity, 1);
}

TEST_F(SmartFarm, TheSlideHintEndsAtItsTargetValueAndDoesNotReturn) {
  SlideTutorial* hint = Hint(0.8f);
  farm->Initialize();
  EXPECT_TRUE(hint->gameObject()->activeSelf());
  // Halfway is short of the 0.8 target, so the hint must stay; reaching exactly 0.8 is enough to
  // end it.
  brightness->SetValue(0.5f);
  EXPECT_TRUE(hint->gameObject()->activeSelf());
  brightness->SetValue(0.8f);
  EXPECT_FALSE(hint->gameObject()->activeSelf());
  EXPECT_TRUE(hint->IsTutorialDone());
  // The expected text is computed with the same float expression, because 1 − 0.8f falls just
  // below 0.2. The power then stays just under 4, and the floor makes the reading 2 where exact
  // arithmetic would give 3.
  EXPECT_EQ(farm->text_brightness->text, std::to_string(PlayTarget_SmartFarm::GetLogarithmValue(1 - 0.8f)));

  hint->StartTutorial(false);
  EXPECT_FALSE(hint->gameObject()->activeSelf()) << "a done hint stays hidden";
}

// The shipped template, placed as the play page places it.
class SmartFarmContent : public engine::testing::UiTest {
 protected:
  // The scene gets a light of its own before the farm is placed. A farm that fell back to
  // searching the scene would pick it up and dim it, which the last check of the test below would
  // catch.
  void SetUp() override {
    UiTest::SetUp();
    testing::MakePlayScene();
    sceneLight = engine::GameObject::Create("Directional Light")->AddComponent<engine::Light>();
    page = engine::testing::MakeBox("Page", root(), {1920, 1080});
    farmTemplate = testing::ShippedPlayTarget("PlayTarget_SmartFarm");
  }
  engine::Light* sceneLight = nullptr;
  engine::Transform* page = nullptr;
  std::shared_ptr<engine::Template> farmTemplate;
};

TEST_F(SmartFarmContent, TheShippedFarmPlaysOnItsOwnLcdAndLightsUntilTheHintsTarget) {
  // The test never calls Initialize itself; the readings checked below must already be there once
  // Place returns.
  PlayTargetPlacement::Placed placed = PlayTargetPlacement::Place(*farmTemplate, page, "exploring_smartFarm");
  auto* farm = dynamic_cast<PlayTarget_SmartFarm*>(placed.target.Get());
  ASSERT_NE(farm, nullptr);
  ASSERT_TRUE(farm->lcd && farm->slider_humidity && farm->slider_brightness && farm->slideTutorial);
  engine::Transform* lcd = farm->lcd->transform();
  // The LCD relies on this exact layout, 32 cells of 40 dots, 1280 in all, so it is checked on the
  // shipped template before any row is read.
  ASSERT_EQ(lcd->childCount(), 32);
  for (int c = 0; c < 32; ++c) ASSERT_EQ(lcd->GetChild(c)->childCount(), 40) << c;
  // Both readings of 0 tell where the template's sliders start: ⌊2^(10·x)⌋ − 1 is 0 for x from 0
  // up to just below 0.1, so brightness starts above 0.9 and humidity below 0.1.
  EXPECT_EQ(RowText(*farm->lcd.Get(), 0), "Light : 0");
  EXPECT_EQ(RowText(*farm->lcd.Get(), 1), "Humid : 0");
  EXPECT_EQ(farm->text_humidity->text, "0");
  EXPECT_EQ(farm->text_brightness->text, "0");
  EXPECT_TRUE(farm->slider_humidity->transform()->parent()->gameObject()->activeInHierarchy());
  EXPECT_TRUE(farm->slider_brightness->transform()->parent()->gameObject()->activeInHierarchy());
  ASSERT_EQ(farm->lights.size(), 2u);
  EXPECT_TRUE(farm->slideTutorial->gameObject()->activeSelf());

  farm->slider_humidity->SetValue(1);
  EXPECT_EQ(RowText(*farm->lcd.Get(), 1), "Humid : 1023");
  EXPECT_NEAR(farm->waterLevel->transform()->localPosition().z, 0, 1e-7);
  EXPECT_TRUE(farm->slideTutorial->gameObject()->activeSelf()) << "the hint is the brightness slider's";

  // The target is read from the template, so the test still holds if that value is tuned.
  farm->slider_brightness->SetValue(farm->slideTutorial->targetValue);
  EXPECT_FALSE(farm->slideTutorial->gameObject()->activeSelf());
  for (const auto& light : farm->lights) EXPECT_FLOAT_EQ(light->intensity, farm->slideTutorial->targetValue);
  EXPECT_FLOAT_EQ(sceneLight->intensity, 1) << "the farm dims its own grow lights";
}

}  // namespace
}  // namespace KIVO
