#include "games/tintabel/NewColorBlock.h"

#include <utility>

namespace KIVO {

void NewColorBlock::Execute(Controller_TintabelGame* controller_TintabelGame, Controller_MyCanvas* controller_MyCanvas) {
  Bind(controller_TintabelGame, controller_MyCanvas);
  StartOwnRoutine(PaintStep(colorIndex));
}

engine::Routine NewColorBlock::PaintStep(int code) {
  ShowExecuted();
  if (Controller_MyCanvas* canvas = canvas_.Get()) canvas->SetColor(code, game_.Get());
  co_yield engine::WaitForSeconds(StepTime());
  engine::Routine complete = RaiseComplete();
  co_yield std::move(complete);
}

void NewColorBlock::ExecuteCancel() {
  isExecuteComplete = false;
  StopOwnRoutines();
  ShowNormal();
}

void NewLineBlock::Execute(Controller_TintabelGame* controller_TintabelGame, Controller_MyCanvas* controller_MyCanvas) {
  Bind(controller_TintabelGame, controller_MyCanvas);
  StartOwnRoutine(PaintStep(0));
}

void NewLineBlock::ExecuteCancel() {
  StopOwnRoutines();
  ShowNormal();
  isExecuteComplete = true;
}

}  // namespace KIVO
