// The two painting blocks: the colour block paints the next cell in its colour, the new-line block
// starts a new row (code 0). Each takes one step time, then raises its flag for one frame.
#pragma once

#include "games/tintabel/NewBlock.h"
#include "games/tintabel/TintabelCanvas.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace KIVO {

class NewColorBlock : public NewBlock {
 public:
  int colorIndex = static_cast<int>(TINTABEL_BLOCK_COLOR::RED);  // a colour code 1..12

  void Execute(Controller_TintabelGame* controller_TintabelGame, Controller_MyCanvas* controller_MyCanvas) override;
  // Flag down, routines stopped, normal look.
  void ExecuteCancel() override;
  void Fields(engine::FieldVisitor& v) override {
    NewBlock::Fields(v);
    v.Field("colorIndex", colorIndex);
  }
};

// A kind of its own, not a colour block: the chapter rules look for colour blocks by class.
class NewLineBlock : public NewBlock {
 public:
  void Execute(Controller_TintabelGame* controller_TintabelGame, Controller_MyCanvas* controller_MyCanvas) override;
  // Routines stopped and normal look, but the flag stays up: the next run's runner goes on at its
  // first test.
  void ExecuteCancel() override;
};

KIVO_COMPONENT(NewColorBlock);
KIVO_COMPONENT(NewLineBlock);

}  // namespace KIVO
