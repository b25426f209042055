// LiquidCrystal_I2CLibrary: "LiquidCrystal_I2C.h", the character LCD on analog indexes 4 and 5. The
// library keeps the text: rows of 40 cells whatever the declared width, a cursor that wraps at the
// 40th column and after the last row, and a scroll shift; it hands every row to the module after each
// print and scroll. All LiquidCrystal_I2C objects of a sketch share that state.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/libraries/LibraryBase.h"
#include "platform/core/objects/Ref.h"

namespace Simulation {
class Lcd;
}

namespace CppInterpreter {

class LiquidCrystal_I2CLibrary : public LibraryBase {
 public:
  static constexpr int MAX_STRING_LENGTH = 40;
  // More rows than any LCD has: the constructor refuses them rather than allocating.
  static constexpr int MAX_ROWS = 8;

  struct State {
    engine::Ref<Simulation::Arduino> arduino;
    engine::Ref<Simulation::Lcd> lcd;
    bool isLcdInitialized = false;
    int row = 0;
    int col = 0;
    int cursorShift = 0;
    int maxRow = 0;
    // A cell is empty or one UTF-16 unit.
    std::vector<std::vector<std::u16string>> printTextList;
  };

  // The class LiquidCrystal_I2C (no constants, no default object).
  void Initialize() override;

  const State& state() const { return *state_; }

  // The text print writes for a value: its inspection text, "0.000" for a Float that reads "0".
  static std::u16string PrintedText(const Object& value);

 private:
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace CppInterpreter
