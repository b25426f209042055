#include "games/tintabel/NewLoopBlock.h"

#include <utility>

namespace KIVO {

void NewLoopBlock::Execute(Controller_TintabelGame* controller_TintabelGame, Controller_MyCanvas* controller_MyCanvas) {
  Bind(controller_TintabelGame, controller_MyCanvas);
  Blocks = GetAllBlocks();
  StartOwnRoutine(RunLoop(loopNum));
  ShowExecuted();
}

engine::Routine NewLoopBlock::RunLoop(int passes) {
  for (int done = 0; done < passes; ++done) {
    isIterateComplete = false;
    engine::Routine pass = RunPass();
    co_yield std::move(pass);
    co_yield engine::Routine::WaitUntil([this] { return isIterateComplete; });
  }
  co_yield engine::WaitForSeconds(StepTime());
  engine::Routine complete = RaiseComplete();
  co_yield std::move(complete);
}

engine::Routine NewLoopBlock::RunPass() {
  engine::Routine list = ExecuteBlocks();
  co_yield std::move(list);
  isIterateComplete = true;
}

// The normal look comes back also for a loop with an empty body, which would otherwise keep showing
// that it runs.
void NewLoopBlock::ExecuteCancel() {
  isExecuteComplete = false;
  StopOwnRoutines();
  CancelBlocks();
  ShowNormal();
}

}  // namespace KIVO
