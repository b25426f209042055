// The repeat block: runs the blocks under its "Content" loopNum times, each child followed by one
// step time, then one more step time before its flag goes up. It shows its executed look for the
// whole run, also for a count of 0.
#pragma once

#include "games/tintabel/NewBlock.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace KIVO {

class NewLoopBlock : public NewContainerBlock {
 public:
  int loopNum = 1;  // passes, 0..99
  bool isIterateComplete = false;  // the end-of-pass flag

  void Execute(Controller_TintabelGame* controller_TintabelGame, Controller_MyCanvas* controller_MyCanvas) override;
  // Flag down, routines stopped, the body cancelled and the normal look.
  void ExecuteCancel() override;
  void Fields(engine::FieldVisitor& v) override {
    NewBlock::Fields(v);
    v.Field("loopNum", loopNum);
  }

  std::vector<engine::Ref<NewBlock>> GetAllBlocks() const { return GatherBlocks("Content"); }

 private:
  engine::Routine RunLoop(int passes);
  engine::Routine RunPass();
};

KIVO_COMPONENT(NewLoopBlock);

}  // namespace KIVO
