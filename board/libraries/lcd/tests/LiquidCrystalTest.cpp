// "LiquidCrystal_I2C.h" through the LCD module: the 40-cell rows and their wrap, the cursor rules, the
// printed texts, init's binding on analog indexes 4 and 5, clear and the scroll shift, the shared
// buffer, the row-count limits and prints outside the buffer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "board/libraries/lcd/LiquidCrystal_I2CLibrary.h"
#include "board/libraries/testing/LibrarySketchTest.h"

namespace Simulation::testing {
namespace {

using ::testing::HasSubstr;
using CppInterpreter::LiquidCrystal_I2CLibrary;

// Exactly one full row of cells, so the character printed after it from column 0 is the first that
// has to wrap.
const std::string FORTY(40, 'a');

// Run gives an empty string when the sketch code succeeds and the error or failure text otherwise.
// Later Run calls in a test continue the same sketch, so objects, cells and cursor carry over
// between them.
class LcdLibrary : public LibrarySketchTest {
 protected:
  // A sketch with a 2-row LCD named lcd, initialised.
  std::string Start(const std::string& declaration = "LiquidCrystal_I2C lcd(0x27, 16, 2);") {
    // init is appended for the fixed name lcd, so a declaration passed in must use that name.
    return Run("#include <LiquidCrystal_I2C.h>\n" + declaration + "\nlcd.init();");
  }
  const LiquidCrystal_I2CLibrary::State& State() { return Library<LiquidCrystal_I2CLibrary>()->state(); }
  // Column first, then row, the order of setCursor's arguments.
  std::string Cursor() { return std::to_string(State().col) + "," + std::to_string(State().row); }
};

// Puts one LCD on the board before the sketch runs, since init can only bind a module that is
// already there.
class LcdOnTheBoard : public LcdLibrary {
 protected:
  void SetUp() override {
    LcdLibrary::SetUp();
    lcd = AddLcd("Lcd");
  }
  Lcd* lcd = nullptr;
};

TEST_F(LcdOnTheBoard, InitTurnsTheBacklightOnAndPrintShowsTheText) {
  ASSERT_EQ(Start(), "");
  EXPECT_TRUE(lcd->isLcdInitialized());
  EXPECT_EQ(lcd->isBacklightOn(), true);
  // text() ends each row with a newline and leaves out the unused cells after the last character,
  // so the two prints read as "Hello" and "42" without padding.
  ASSERT_EQ(Run("lcd.print(\"Hello\"); lcd.setCursor(0, 1); lcd.print(42); lcd.noBacklight();"), "");
  EXPECT_EQ(lcd->text(), "Hello\n42\n");
  EXPECT_EQ(lcd->isBacklightOn(), false);
  ASSERT_EQ(Run("lcd.backlight();"), "");
  EXPECT_EQ(lcd->isBacklightOn(), true);
}

TEST_F(LcdOnTheBoard, RowsWrapAtFortyCellsWhateverTheDeclaredWidth) {
  ASSERT_EQ(Start(), "");
  // The 40 a's fill row 0 and the ten b's take columns 0 to 9 of row 1, which leaves the cursor at
  // 10,1.
  ASSERT_EQ(Run("lcd.print(\"" + FORTY + "bbbbbbbbbb\");"), "");  // 50 characters
  EXPECT_EQ(lcd->text(), FORTY + "\nbbbbbbbbbb\n");
  EXPECT_EQ(Cursor(), "10,1");
  // clear leaves the cursor at 10,1, so without setCursor the c's would start in the second row.
  ASSERT_EQ(Run("lcd.clear(); lcd.setCursor(0, 0); lcd.print(\"cccccccccccccccccccc\");"), "");  // 20 on a 16-wide LCD
  EXPECT_EQ(lcd->text(), "cccccccccccccccccccc\n\n");
}

TEST_F(LcdOnTheBoard, ACursorAtColumnFortyWrapsAtTheNextCharacter) {
  ASSERT_EQ(Start(), "");
  // The wrap is delayed: the 40th character leaves the column at 40, one past the last cell, and
  // only the next character moves the cursor on.
  ASSERT_EQ(Run("lcd.setCursor(0, 1); lcd.print(\"" + FORTY + "\");"), "");
  EXPECT_EQ(Cursor(), "40,1");
  ASSERT_EQ(Run("lcd.print(\"Y\");"), "");  // after the last row, row 0 again
  EXPECT_EQ(lcd->text(), "Y\n" + FORTY + "\n");
  EXPECT_EQ(Cursor(), "1,0");
}

TEST_F(LcdOnTheBoard, SetCursorIsUncheckedAndAPrintFoldsTheColumnIntoTheRows) {
  ASSERT_EQ(Start(), "");
  // Column 45 is one full row plus 5, so X lands in row 1 at column 5 and the cursor ends one cell
  // further.
  ASSERT_EQ(Run("lcd.setCursor(45, 0); lcd.print(\"X\");"), "");
  EXPECT_EQ(lcd->text(), "\n     X\n");
  EXPECT_EQ(Cursor(), "6,1");
  ASSERT_EQ(Run("lcd.setCursor(125, 1); lcd.print(\"Z\");"), "");  // row (1 + 3) mod 2, column 5
  EXPECT_EQ(lcd->text(), "     Z\n     X\n");
}

TEST_F(LcdOnTheBoard, PrintedTextsOfTheValueKinds) {
  ASSERT_EQ(Start("LiquidCrystal_I2C lcd(0x27, 16, 4);"), "");
  // Only the float zero gets three decimals. The double and the int both print "0", which makes
  // row 1 read "00", and a Boolean prints as a capitalised word.
  ASSERT_EQ(Run("float f = 0; double d = 0; int i = 0; float g = 1.5;\n"
                "lcd.print(f); lcd.setCursor(0, 1); lcd.print(d); lcd.print(i);\n"
                "lcd.setCursor(0, 2); lcd.print(g); lcd.print('c'); lcd.setCursor(0, 3); lcd.print(true);"),
            "");
  EXPECT_EQ(lcd->text(), "0.000\n00\n1.5c\nTrue\n");
}

TEST_F(LcdOnTheBoard, EveryMemberButInitAndClearWaitsForInit) {
  // The calls before init succeed but leave no trace: the cursor and shift stay 0, and the
  // backlight has no value at all rather than off.
  ASSERT_EQ(Run("#include <LiquidCrystal_I2C.h>\nLiquidCrystal_I2C lcd(0x27, 16, 2);\n"
                "lcd.setCursor(3, 1); lcd.print(\"abc\"); lcd.backlight(); lcd.scrollDisplayLeft();"),
            "");
  EXPECT_EQ(Cursor(), "0,0");
  EXPECT_EQ(State().cursorShift, 0);
  EXPECT_FALSE(lcd->isBacklightOn().has_value());
  // Z at the first cell, with no "abc" beside it, shows that the earlier print was dropped and not
  // kept for later.
  ASSERT_EQ(Run("lcd.init(); lcd.print(\"Z\");"), "");
  EXPECT_EQ(lcd->text(), "Z\n\n");
}

TEST_F(LcdOnTheBoard, PrintHasOneFormOnly) {
  ASSERT_EQ(Start(), "");
  // A number base as second argument is refused by the signature, while home fails earlier, as an
  // unknown name.
  EXPECT_EQ(Run("lcd.print(10, 16);"), "error: wrong type of arguments");
  EXPECT_EQ(Run("lcd.setCursor(1);"), "error: wrong type of arguments");
  EXPECT_EQ(Run("lcd.home();"), "error: 'home' was not declared in this scope");
}

TEST_F(LcdOnTheBoard, ClearEmptiesTheCellsAndKeepsTheCursor) {
  ASSERT_EQ(Start(), "");
  // After clear the module's text is empty, without even the row ends; the next print hands over
  // all rows again. The d goes to column 3, where "abc" left the cursor, and the empty cells
  // before it read as spaces.
  ASSERT_EQ(Run("lcd.print(\"abc\"); lcd.clear();"), "");
  EXPECT_EQ(lcd->text(), "");
  ASSERT_EQ(Run("lcd.print(\"d\");"), "");
  EXPECT_EQ(lcd->text(), "   d\n\n");
}

TEST_F(LcdOnTheBoard, ScrollsChangeOnlyTheShift) {
  ASSERT_EQ(Start(), "");
  // The shift runs from 0 to 39: a step right from 0 gives 39, 40 steps left come back to 39, and
  // one more gives 0.
  ASSERT_EQ(Run("lcd.print(\"abc\"); lcd.scrollDisplayRight();"), "");
  EXPECT_EQ(State().cursorShift, 39);
  EXPECT_EQ(lcd->text(), "abc\n\n");
  ASSERT_EQ(Run("for (int i = 0; i < 40; i++) { lcd.scrollDisplayLeft(); }"), "");
  EXPECT_EQ(State().cursorShift, 39);
  ASSERT_EQ(Run("lcd.scrollDisplayLeft();"), "");
  EXPECT_EQ(State().cursorShift, 0);
  EXPECT_EQ(lcd->text(), "abc\n\n");
  EXPECT_EQ(Cursor(), "3,0");
}

TEST_F(LcdOnTheBoard, AllObjectsShareOneBufferAndCursorAndANewOneEmptiesIt) {
  ASSERT_EQ(Start(), "");
  // second prints without an init of its own because the flag is shared, and its c goes to column
  // 2, where "ab" ended.
  ASSERT_EQ(Run("lcd.print(\"ab\"); LiquidCrystal_I2C second(0x3F, 20, 2); second.print(\"c\");"), "");
  EXPECT_EQ(lcd->text(), "  c\n\n");  // the old cells are gone; the cursor and init stayed
  ASSERT_EQ(Run("lcd.print(\"d\");"), "");
  EXPECT_EQ(lcd->text(), "  cd\n\n");
}

// Uses the fixture without an LCD, because one wired to both indexes would bind and hide the case.
// An index of -1 leaves that side unwired.
TEST_F(LcdLibrary, InitBindsOnlyOneLcdOnBothIndexes) {
  struct Case {
    const char* name;
    int index4, index5;
  };
  for (const Case& c : {Case{"only index 4", 4, -1}, Case{"only index 5", -1, 5}}) {
    SCOPED_TRACE(c.name);
    Lcd* single = AddLcd("Single", c.index4, c.index5);
    ASSERT_EQ(Start(), "");
    EXPECT_FALSE(single->isLcdInitialized());
    ASSERT_EQ(Run("lcd.print(\"x\"); lcd.clear();"), "");
    EXPECT_EQ(single->text(), "");
    // The board is rebuilt by hand between the cases; otherwise the LCD on index 4 would still be
    // there when the next one goes on index 5.
    TearDown();
    SetUp();
  }
  // Both indexes are taken here, but by two different LCDs, which must not count as one.
  Lcd* first = AddLcd("First", 4, -1);
  Lcd* second = AddLcd("Second", -1, 5);
  ASSERT_EQ(Start(), "");
  EXPECT_FALSE(first->isLcdInitialized());
  EXPECT_FALSE(second->isLcdInitialized());
}

TEST_F(LcdOnTheBoard, RowCountLimits) {
  EXPECT_THAT(Start("LiquidCrystal_I2C lcd(0x27, 16, 9);"), HasSubstr("LCD rows out of range"));
  // Eight is the largest accepted count, so row 7 is the last row. The print leaves the cursor at
  // column 1, row 7, which the loop below relies on.
  EXPECT_EQ(Run("LiquidCrystal_I2C big(0x27, 16, 8); big.init(); big.setCursor(0, 7); big.print(\"8\");"), "");
  EXPECT_EQ(lcd->text(), "\n\n\n\n\n\n\n8\n");
  for (const char* rows : {"0", "-3"}) {
    SCOPED_TRACE(rows);
    // The sketch continues through both passes, so each needs its own variable name, and a minus
    // sign cannot be part of one.
    const std::string name = std::string("none") + (rows[0] == '-' ? "Negative" : "Zero");
    ASSERT_EQ(Run("LiquidCrystal_I2C " + name + "(0x27, 16, " + rows + "); " + name + ".init();"), "");
    EXPECT_THAT(Run(name + ".print(\"a\");"), HasSubstr("outside the buffer of 0 rows"));
    // Even an empty text fails when there are no rows. The cell named is the cursor left by big,
    // since a constructor does not move it.
    EXPECT_EQ(Run(name + ".print(\"\");"),
              "failure: LiquidCrystal_I2C.print (Simulation.Lcd): cell (column 1, row 7) lies outside the buffer of 0 "
              "rows of 40 cells");
    // Members that write no cell still work with 0 rows. Column 45 then asks the next print to
    // fold into a row count of 0, which has to end in the failure and not in a division.
    EXPECT_EQ(Run(name + ".clear(); " + name + ".scrollDisplayLeft(); " + name + ".setCursor(45, 3);"), "");
    EXPECT_THAT(Run(name + ".print(\"b\");"), HasSubstr("outside the buffer of 0 rows"));
    // Restores the cursor that the exact message above expects in the next pass.
    ASSERT_EQ(Run(name + ".setCursor(1, 7);"), "");
  }
}

TEST_F(LcdOnTheBoard, APrintOutsideTheBufferFailsAndChangesNothing) {
  ASSERT_EQ(Start(), "");
  ASSERT_EQ(Run("lcd.print(\"ab\");"), "");
  // All columns here are below 40, so nothing folds and a row or column outside the buffer stays
  // outside. With folding, the row would be brought back into range.
  for (const char* cursor : {"0, 2", "0, -1", "-1, 0", "39, 5", "-2147483648, 0"}) {
    SCOPED_TRACE(cursor);
    ASSERT_EQ(Run(std::string("lcd.setCursor(") + cursor + ");"), "");
    const std::string before = Cursor();
    EXPECT_THAT(Run("lcd.print(\"xyz\");"), HasSubstr("lies outside the buffer of 2 rows"));
    EXPECT_EQ(Cursor(), before);
    EXPECT_EQ(lcd->text(), "ab\n\n");
  }
  // Columns from 40 on fold into the rows first, without overflow at the largest numbers.
  ASSERT_EQ(Run("lcd.setCursor(80, -2); lcd.print(\"c\");"), "");
  // Column 80 is two rows down, so row -2 becomes 0 and c replaces the a.
  EXPECT_EQ(lcd->text(), "cb\n\n");
  // 2147483647 is 53687091 rows of 40 plus 7. The row sum, 2201170738, no longer fits an int;
  // modulo 2 it is 0, so xyz takes columns 7 to 9 of row 0.
  ASSERT_EQ(Run("lcd.setCursor(2147483647, 2147483647); lcd.print(\"xyz\");"), "");
  EXPECT_EQ(lcd->text(), "cb     xyz\n\n");
  EXPECT_EQ(Cursor(), "10,0");
}

}  // namespace
}  // namespace Simulation::testing
