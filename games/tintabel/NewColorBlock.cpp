#include "games/tintabel/NewColorBlock.h"

namespace KIVO {

void NewColorBlock::Execute(Controller_TintabelGame* controller_TintabelGame, Controller_MyCanvas* controller_MyCanvas) {
  Bind(controller_TintabelGame, controller_MyCanvas);
  StartOwnRoutine(PaintStep(colorIndex));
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
