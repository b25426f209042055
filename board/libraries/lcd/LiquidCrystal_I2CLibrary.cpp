/*
 * Emulates a character LCD for sketches by keeping the text in a buffer of rows and cells and
 * having the LCD module redraw from it. The constructor sizes the buffer, init looks for the LCD
 * on the board, and until that succeeds the drawing and cursor members silently do nothing. The
 * object's members share the library's single State: setCursor and print move its cursor, the
 * scroll members change only its shift, and print and scrolling end in Redraw.
 */
#include "board/libraries/lcd/LiquidCrystal_I2CLibrary.h"

#include <fmt/format.h>

#include <cstdint>

#include "board/libraries/LibraryMembers.h"
#include "board/modules/lcd/Lcd.h"

namespace CppInterpreter {

namespace {

using State = LiquidCrystal_I2CLibrary::State;
// Cells per buffer row, and the point where text wraps, whatever width the sketch gives.
constexpr int COLUMNS = LiquidCrystal_I2CLibrary::MAX_STRING_LENGTH;
constexpr const char* LCD_KIND = "Simulation.Lcd";

// Also gives newly made, still empty rows their cells, so it must run before anything indexes
// them.
void ClearText(State& state) {
  for (auto& row : state.printTextList) row.assign(COLUMNS, u"");
}

// The LCD may have gone since init; the buffer is then kept up to date and the drawing is skipped.
void Redraw(State& state, bool shouldClear) {
  if (Simulation::Lcd* lcd = state.lcd.Get()) lcd->PrintCharacter(state.printTextList, state.cursorShift, shouldClear);
}

// The LCD counts as connected when analog indexes 4 and 5 hold one and the same LCD.
Simulation::Lcd* ConnectedLcd(const State& state) {
  Simulation::Arduino* board = state.arduino.Get();
  if (!board) return nullptr;
  auto* lcd = dynamic_cast<Simulation::Lcd*>(board->GetAnalogModule(4));
  // The null test comes first, as two empty indexes would otherwise compare equal and count as
  // connected.
  if (!lcd || lcd != dynamic_cast<Simulation::Lcd*>(board->GetAnalogModule(5))) return nullptr;
  return lcd;
}

// Writes the text at the cursor. A cell outside the buffer fails the call: what was written before it
// stays, the cursor stays and nothing is drawn. 64-bit row sums cannot overflow.
void Print(State& state, const std::u16string& text) {
  const int64_t rows = state.maxRow;
  auto outside = [&](int64_t r, int64_t c) {
    FailCall("LiquidCrystal_I2C.print", LCD_KIND,
             fmt::format("cell (column {}, row {}) lies outside the buffer of {} rows of {} cells", c, r,
                         state.printTextList.size(), COLUMNS));
  };
  int64_t r = state.row;
  int64_t c = state.col;
  // Must come before the remainders below, since a buffer of zero rows would make them divide by
  // zero.
  if (state.printTextList.empty()) outside(r, c);
  if (c >= COLUMNS) {
    // A column past the end carries whole rows and wraps at the bottom: with two rows, row 0 and
    // column 2 * COLUMNS + 3 become row 0, column 3.
    r = (r + c / COLUMNS) % rows;
    c %= COLUMNS;
  }
  for (char16_t unit : text) {
    // Wraps before writing, not after, so text that exactly fills a row leaves the column at
    // COLUMNS, and the next print carries it to the following row.
    if (c >= COLUMNS) {
      c = 0;
      r = (r + 1) % rows;
    }
    // Catches negative positions and rows past the end from setCursor; a remainder keeps the sign
    // of a negative row. The test runs per character, so printing empty text from such a position
    // does not fail.
    if (r < 0 || r >= rows || c < 0) outside(r, c);
    // One cell holds one UTF-16 unit, so a character outside the BMP takes two cells.
    state.printTextList[static_cast<size_t>(r)][static_cast<size_t>(c)] = std::u16string(1, unit);
    ++c;
  }
  state.row = static_cast<int>(r);
  state.col = static_cast<int>(c);
  Redraw(state, false);
}

// A member that acts only once init has found the LCD.
template <class F>
Object WhenInitialized(std::string operation, const std::shared_ptr<State>& state, F member, Signatures signatures) {
  // Before init the call returns an empty value without an error, so a sketch that forgets init
  // runs on with a blank display. The closure shares ownership of the state.
  return AtOnce(
      std::move(operation),
      [state, member](const Arguments& a) {
        if (state->isLcdInitialized) member(*state, a);
        return Object();
      },
      std::move(signatures));
}

Object MakeLcd(const std::shared_ptr<State>& state) {
  return MakeLibraryObject({
      {u"init", AtOnce("LiquidCrystal_I2C.init",
                       [state](const Arguments&) {
                         // Finding no LCD is not an error: init returns normally and leaves the
                         // earlier binding and flag as they were.
                         if (Simulation::Lcd* lcd = ConnectedLcd(*state)) {
                           state->lcd = lcd;
                           lcd->InitLcd();
                           state->isLcdInitialized = true;
                         }
                         return Object();
                       },
                       {{}})},
      {u"backlight", WhenInitialized("LiquidCrystal_I2C.backlight", state,
                                     [](State& s, const Arguments&) {
                                       if (Simulation::Lcd* lcd = s.lcd.Get()) lcd->Backlight();
                                     },
                                     {{}})},
      {u"noBacklight", WhenInitialized("LiquidCrystal_I2C.noBacklight", state,
                                       [](State& s, const Arguments&) {
                                         if (Simulation::Lcd* lcd = s.lcd.Get()) lcd->NoBacklight();
                                       },
                                       {{}})},
      // Unchecked: a print then wraps or fails from there.
      {u"setCursor", WhenInitialized("LiquidCrystal_I2C.setCursor", state,
                                     [](State& s, const Arguments& a) {
                                       s.col = a[0].AsInt();
                                       s.row = a[1].AsInt();
                                     },
                                     {{INT, INT}})},
      {u"print", WhenInitialized("LiquidCrystal_I2C.print", state,
                                 [](State& s, const Arguments& a) {
                                   Print(s, LiquidCrystal_I2CLibrary::PrintedText(a[0]));
                                 },
                                 {{ObjectType::ANY_OBJ}})},
      // The cursor and the shift stay.
      {u"clear", AtOnce("LiquidCrystal_I2C.clear",
                        [state](const Arguments&) {
                          // The buffer is emptied even before init; only the call to the LCD waits
                          // for it.
                          ClearText(*state);
                          if (state->isLcdInitialized)
                            if (Simulation::Lcd* lcd = state->lcd.Get()) lcd->Clear();
                          return Object();
                        },
                        {{}})},
      {u"scrollDisplayLeft", WhenInitialized("LiquidCrystal_I2C.scrollDisplayLeft", state,
                                             [](State& s, const Arguments&) {
                                               // Moves the view and not the text: the shift steps
                                               // from COLUMNS - 1 back to 0, and scrollDisplayRight
                                               // is its exact inverse.
                                               s.cursorShift = s.cursorShift + 1 == COLUMNS ? 0 : s.cursorShift + 1;
                                               Redraw(s, true);
                                             },
                                             {{}})},
      {u"scrollDisplayRight", WhenInitialized("LiquidCrystal_I2C.scrollDisplayRight", state,
                                              [](State& s, const Arguments&) {
                                                s.cursorShift = s.cursorShift == 0 ? COLUMNS - 1 : s.cursorShift - 1;
                                                Redraw(s, true);
                                              },
                                              {{}})},
  });
}

}  // namespace

// A float zero is shown with three decimals, while an int 0 stays 0 and other floats keep their
// Inspect text.
std::u16string LiquidCrystal_I2CLibrary::PrintedText(const Object& value) {
  std::u16string text = value.Inspect();
  if (value.GetType() == ObjectType::FLOAT_OBJ && text == u"0") return u"0.000";
  return text;
}

void LiquidCrystal_I2CLibrary::Initialize() {
  state_->arduino = arduino;
  // One state serves every object the constructor makes, so a second one replaces the buffer of
  // the first and shares its cursor.
  const std::shared_ptr<State> state = state_;
  // The address and the width are not used. A new buffer each time; the cursor and binding stay.
  header_[u"LiquidCrystal_I2C"] = AtOnce(
      "LiquidCrystal_I2C",
      [state](const Arguments& a) {
        const int rows = a[2].AsInt();
        // Checked before anything changes, so a refused constructor leaves the existing buffer
        // usable.
        if (rows > MAX_ROWS)
          FailCall("LiquidCrystal_I2C", LCD_KIND, fmt::format("LCD rows out of range: {} (at most {})", rows, MAX_ROWS));
        state->maxRow = rows;
        // Zero or negative rows are accepted and give an empty buffer, on which each print after
        // init fails.
        state->printTextList.assign(static_cast<size_t>(std::max(rows, 0)), {});
        ClearText(*state);
        return MakeLcd(state);
      },
      {{INT, INT, INT}});
}

}  // namespace CppInterpreter
