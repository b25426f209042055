// Hex colours, the soft colours, the colour codes of a paint block and its dropdown's swatches.
#include "games/gridpaint/HexToColor32Converter.h"
#include "games/gridpaint/PaintBlocks.h"
#include "games/gridpaint/tests/GridPaintTestSupport.h"
#include "platform/ui/widgets/Dropdown.h"

namespace KIVO::testing {
namespace {

using engine::Color32;

// The converter is tested on plain strings, then a paint block and its dropdown on the loaded
// scene. Convert returns a colour but also leaves isWrongChar behind, a static flag shared by all
// conversions, so the tests check it after good and bad input alike. Each pair of digits makes one
// byte: "2962FF" gives 2 * 16 + 9 = 41, 6 * 16 + 2 = 98 and 15 * 16 + 15 = 255. The block tests go
// through colour codes and dropdown choices and read the result from the block's target image.
TEST(HexToColor32Converter, ConvertsSixHexDigitsOfEitherCaseToOpaqueColours) {
  const struct {
    const char* text;
    Color32 colour;
  } cases[] = {{"2962FF", {41, 98, 255, 255}}, {"D50000", {213, 0, 0, 255}}, {"d50000", {213, 0, 0, 255}},
               {"00C853", {0, 200, 83, 255}},  {"000000", {0, 0, 0, 255}},    {"fFfFfF", {255, 255, 255, 255}},
               {"0a1B2c", {10, 27, 44, 255}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HexToColor32Converter::Convert(c.text), c.colour);
    EXPECT_FALSE(HexToColor32Converter::isWrongChar);
  }
}

TEST(HexToColor32Converter, TheSoftColoursAreConvertedAtEveryRead) {
  // The parentheses around the braces keep their commas from splitting the macro's arguments.
  EXPECT_EQ(HexToColor32Converter::SoftR(), (Color32{213, 0, 0, 255}));
  EXPECT_EQ(HexToColor32Converter::SoftG(), (Color32{0, 200, 83, 255}));
  EXPECT_EQ(HexToColor32Converter::SoftB(), (Color32{41, 98, 255, 255}));
}

TEST(HexToColor32Converter, AWrongLengthOrAWrongCharacterGivesWhiteWithItsWarningAndFailsOnlyItsOwnConversion) {
  engine::Log::SetConsoleEnabled(false);
  // The last text is seven bytes but six characters, as its final letter takes two bytes in UTF-8.
  // It gets the warning for a wrong character, not for a wrong length, so the length is counted in
  // characters.
  const struct {
    const char* text;
    const char* warning;
  } cases[] = {{"12345", "Hex input error : Input 6-long string"},
               {"1234567", "Hex input error : Input 6-long string"},
               {"", "Hex input error : Input 6-long string"},
               {"GG0000", "Hex input error : Wrong hexcode"},
               {"12 456", "Hex input error : Wrong hexcode"},
               {"#12345", "Hex input error : Wrong hexcode"},
               {"D5000\xC3\xA9", "Hex input error : Wrong hexcode"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A new capture for each case, so that it holds only this conversion's single warning.
    engine::LogCapture log;
    EXPECT_EQ(HexToColor32Converter::Convert(c.text), HexToColor32Converter::WHITE);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{c.warning});
    EXPECT_EQ(log.Count(engine::LogLevel::WARNING), 1u);
    EXPECT_EQ(HexToColor32Converter::Convert("D50000"), (Color32{213, 0, 0, 255}));
    EXPECT_FALSE(HexToColor32Converter::isWrongChar);
  }
  HexToColor32Converter::Convert("GG0000");
  EXPECT_TRUE(HexToColor32Converter::isWrongChar);
  // A wrong length does not raise the flag itself, yet it must still clear the one left by the
  // text before it.
  HexToColor32Converter::Convert("12345");
  EXPECT_FALSE(HexToColor32Converter::isWrongChar) << "every conversion starts afresh";
}

TEST(HexToColor32Converter, HexToDecReadsDigitsAndGivesSixteenForAnythingElse) {
  const struct {
    char32_t character;
    int value;
  } cases[] = {{U'0', 0}, {U'9', 9}, {U'A', 10}, {U'F', 15}, {U'a', 10}, {U'f', 15}, {U'G', 16}, {U'g', 16}, {U'-', 16}, {U'é', 16}};
  for (const auto& c : cases) {
    // Cleared by hand, so that the flag read below comes from this call alone. The value 16 cannot
    // be mistaken for a digit, the highest being 15.
    HexToColor32Converter::isWrongChar = false;
    EXPECT_EQ(HexToColor32Converter::HexToDec(c.character), c.value) << static_cast<int>(c.character);
    EXPECT_EQ(HexToColor32Converter::isWrongChar, c.value == 16);
  }
}

// Each test works on a fresh copy of the palette's paint block, so changes to it leave the
// original available for comparison.
class PaintColours : public GridPaintTest {
 protected:
  void SetUp() override {
    GridPaintTest::SetUp();
    LoadScene();
    paint = Put("BlockPaintColor")->GetComponent<BlockPaintColor>();
  }
  BlockPaintColor* paint = nullptr;
};

TEST_F(PaintColours, EveryColourCodeReadsBackAsItselfAndAnUnlistedCodeSetsRed) {
  // Reading back each code as itself also shows that the fifteen colours differ, since two equal
  // ones could not both return their own code.
  for (int code = 0; code <= 14; ++code) {
    paint->SetColorInfo(code);
    EXPECT_EQ(paint->GetColorInfo(), code);
  }
  paint->SetColorInfo(1);
  EXPECT_EQ(paint->target->color, engine::Color(1, 127 / 255.0f, 0, 1));
  paint->SetColorInfo(12);
  EXPECT_EQ(paint->target->color, engine::Color::FromBytes(213, 0, 0));
  // 15 is just past the last code and -1 just before the first. Both fall back to red, which reads
  // back as code 0.
  for (int unlisted : {20, 15, -1}) {
    paint->SetColorInfo(unlisted);
    EXPECT_EQ(paint->target->color, engine::Color::red) << unlisted;
    EXPECT_EQ(paint->GetColorInfo(), 0);
  }
  // A colour outside the table also reads as 0, so a result of 0 does not prove that the block is
  // red.
  paint->target->color = engine::Color(0.3f, 0.3f, 0.3f, 1);
  EXPECT_EQ(paint->GetColorInfo(), 0) << "a colour of no row";
  paint->target->color = engine::Color(1, 1, 1, 0.5f);
  EXPECT_EQ(paint->GetColorInfo(), 0) << "alpha counts";
}

TEST_F(PaintColours, TheDropdownChoiceColoursTheBlockAndItsSwatchesTakeTheSoftColours) {
  auto* choice = paint->target->GetComponent<engine::Dropdown>();
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(paint->target->color, engine::Color::FromBytes(213, 0, 0));
  // Choices 0, 1 and 2 stand for soft red, green and blue, and setting one recolours the target
  // image at once.
  choice->SetValue(2);
  EXPECT_EQ(paint->target->color, engine::Color::FromBytes(41, 98, 255));
  choice->SetValue(1);
  EXPECT_EQ(paint->target->color, engine::Color::FromBytes(0, 200, 83));
  auto* original = Find("Palette/BlockPaintColor/Block")->GetComponent<BlockPaintColor>();
  EXPECT_EQ(original->target->color, engine::Color::FromBytes(213, 0, 0)) << "the palette's block keeps its colour";

  choice->Show();
  engine::Loop::Tick(FRAME);
  engine::Transform* list = paint->target->transform()->Find("Dropdown List");
  ASSERT_NE(list, nullptr);
  // Three choices but four children: positions 1 to 3 show choices 0 to 2, hence expected[i - 1]
  // below.
  ASSERT_EQ(list->childCount(), 4);
  const engine::Color expected[] = {engine::Color::FromBytes(213, 0, 0), engine::Color::FromBytes(0, 200, 83),
                                    engine::Color::FromBytes(41, 98, 255)};
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(list->GetChild(i)->gameObject()->GetComponent<BlockDropdownColor>()->image->color, expected[i - 1]) << i;
  EXPECT_EQ(list->GetChild(0)->gameObject()->GetComponent<BlockDropdownColor>()->image->color, engine::Color::white)
      << "the item at position 0 keeps its look";
  // Activating the item at position 0 must not colour it either.
  list->GetChild(0)->gameObject()->SetActive(true);
  EXPECT_EQ(list->GetChild(0)->gameObject()->GetComponent<BlockDropdownColor>()->image->color, engine::Color::white);
}

}  // namespace
}  // namespace KIVO::testing
