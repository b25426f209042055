// The display views: the LCD's rows and the dot matrix's dots and brightness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks/board/tests/BlocksFixture.h"

namespace KIVO::testing {
namespace {

// Checks the display views by writing to a loaded view and reading back its texts or dot colours.
// The LCD cases cover writes at a position, which land in two stored rows, and the whole-text
// form, which changes only what is displayed. The matrix cases cover partial patterns, brightness
// and the binding of its 64 dots. Many steps rely on the state left by the step before, so their
// order matters.
class DisplaysTest : public BlocksTest {};

TEST_F(DisplaysTest, LcdWritesPadOverwriteAndKeepWhatLiesBeyond) {
  struct Step {
    int row, column;
    const char* text;
    const char* row0;
    const char* row1;
  };
  // Each step starts from the rows the last one left: "abcdef" at column 1 gives " abcdef", and
  // "XY" at column 3 then replaces c and d. Rows 5 and -1 and column -2 change nothing.
  const std::vector<Step> steps = {
      {0, 3, "Hi", "   Hi", ""},
      {0, 1, "abcdef", " abcdef", ""},
      {0, 3, "XY", " abXYef", ""},
      {1, 0, "long row that never wraps", " abXYef", "long row that never wraps"},
      {5, 0, "ignored", " abXYef", "long row that never wraps"},
      {-1, 0, "ignored", " abXYef", "long row that never wraps"},
      {0, -2, "ignored", " abXYef", "long row that never wraps"},
      {1, 0, "가나", " abXYef", "가나ng row that never wraps"},
      {1, 1, "X", " abXYef", "가Xng row that never wraps"},
  };
  auto* lcd = LoadView<LCD>("LCD");
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.text) + " at " + std::to_string(s.row) + "," + std::to_string(s.column));
    // Columns count characters, not UTF-8 bytes: the two Hangul syllables replace the two letters
    // "lo", and X at column 1 then replaces the second syllable whole.
    lcd->Write(s.row, s.column, s.text);
    ASSERT_EQ(lcd->lineTexts.size(), 2u);
    EXPECT_EQ(lcd->lineTexts[0], s.row0);
    EXPECT_EQ(lcd->lineTexts[1], s.row1);
    EXPECT_EQ(lcd->displayText(), std::string(s.row0) + "\n" + s.row1 + "\n");
  }
}

TEST_F(DisplaysTest, LcdTextFormShowsTextWithoutTouchingRowsAndOffClearsBoth) {
  auto* lcd = LoadView<LCD>("LCD");
  lcd->Write(0, 0, "row");
  lcd->Write("whole text");
  EXPECT_EQ(lcd->displayText(), "whole text");
  EXPECT_EQ(lcd->lineTexts[0], "row");
  lcd->OffModule();
  EXPECT_EQ(lcd->displayText(), "");
  EXPECT_EQ(lcd->lineTexts, (std::vector<std::string>{"", ""}));
  // Invoked by name with a single string, the call must reach the whole-text form rather than the
  // one with row and column.
  EXPECT_TRUE(engine::MethodRegistry::Invoke(lcd, "Write", std::string("bound")));
  EXPECT_EQ(lcd->displayText(), "bound");
}

TEST_F(DisplaysTest, DotMatrixColoursOnlyTheDotsItIsGiven) {
  auto* matrix = LoadView<DotMatrix>("DotMatrix");
  const auto& dots = matrix->dots();
  ASSERT_EQ(dots.size(), 64u);
  // Lights every dot first, so the eight-character pattern that follows can show dots 8 to 63
  // being left alone.
  matrix->SetDotMatrix(std::string(64, '1'));
  matrix->SetDotMatrix("10100000");
  EXPECT_EQ(dots[0]->color, matrix->onColor);
  EXPECT_EQ(dots[1]->color, matrix->offColor);
  EXPECT_EQ(dots[2]->color, matrix->onColor);
  EXPECT_EQ(dots[7]->color, matrix->offColor);
  for (size_t i = 8; i < 64; ++i) EXPECT_EQ(dots[i]->color, matrix->onColor) << i;
  matrix->SetDotMatrix(std::string(100, '0'));  // characters beyond the last dot do nothing
  EXPECT_EQ(dots[63]->color, matrix->offColor);
  // Dot 0 is off from the pattern before, and a character other than 1 does not light it.
  matrix->SetDotMatrix("x");
  EXPECT_EQ(dots[0]->color, matrix->offColor);
}

TEST_F(DisplaysTest, DotMatrixBrightnessAppliesFromTheNextPattern) {
  auto* matrix = LoadView<DotMatrix>("DotMatrix");
  matrix->SetDotMatrix("1");
  matrix->SetDotMatrixBright(4);
  // Brightness 4 stands for alpha 0.5, but the dot keeps alpha 1 until the next pattern is
  // written.
  EXPECT_FLOAT_EQ(matrix->dots()[0]->color.a, 1);
  matrix->SetDotMatrix("11");
  EXPECT_FLOAT_EQ(matrix->dots()[0]->color.a, 0.5f);
  EXPECT_FLOAT_EQ(matrix->dots()[1]->color.a, 0.5f);
  matrix->SetDotMatrixBright(8);
  matrix->SetDotMatrix("1");
  EXPECT_FLOAT_EQ(matrix->dots()[0]->color.a, 1);
  matrix->OffModule();  // keeps its dots
  EXPECT_EQ(matrix->dots()[0]->color, matrix->onColor);
}

TEST_F(DisplaysTest, TheDotGridIncludesInactiveDotsInHierarchyOrder) {
  auto* matrix = LoadView<DotMatrix>("DotMatrix");
  engine::Transform* grid = matrix->transform()->Find("Option/Dot matrix grid");
  // Switched off before the matrix binds: a search that skipped inactive objects would find 63
  // dots and put the wrong one at index 5.
  grid->GetChild(5)->gameObject()->SetActive(false);
  engine::Loop::RunFrames(1);  // binds at start
  ASSERT_EQ(matrix->dots().size(), 64u);
  EXPECT_EQ(matrix->dots()[5]->gameObject(), grid->GetChild(5)->gameObject());
}

}  // namespace
}  // namespace KIVO::testing
