/*
 * Paints the codes sent by the running blocks and keeps them in the model for judging; clearing
 * resets picture and record together.
 */
#include "games/tintabel/MyCanvas.h"

namespace KIVO {

void SubPage_MyCanvas::SetColor(int code, Controller_TintabelGame* controller_TintabelGame) {
  if (!PaintCode(code)) return;
  // OnClickPlay also starts runs, so this relies on one being in progress; it is called before the
  // popup opens.
  if (controller_TintabelGame) controller_TintabelGame->OnClickPlay();
  OpenOverGridPopup();
}

void Controller_MyCanvas::SetColor(int code, Controller_TintabelGame* controller_TintabelGame) {
  if (SubPage_MyCanvas* canvas = subPage_MyCanvas.Get()) canvas->SetColor(code, controller_TintabelGame);
  if (Model_MyCanvas* model = model_MyCanvas.Get()) model->SetMyMap(code);
}

void Controller_MyCanvas::ResetColor() {
  if (SubPage_MyCanvas* canvas = subPage_MyCanvas.Get()) canvas->ResetColor();
  if (Model_MyCanvas* model = model_MyCanvas.Get()) model->ResetMyMap();
}

int Controller_MyCanvas::GetCursor() const {
  SubPage_MyCanvas* canvas = subPage_MyCanvas.Get();
  return canvas ? canvas->Cursor : 0;
}

// Returns a copy, so a later ResetColor does not change the caller's list.
std::vector<int> Controller_MyCanvas::GetMyMap() const {
  Model_MyCanvas* model = model_MyCanvas.Get();
  return model ? model->GetMyMap() : std::vector<int>{};
}

bool Controller_MyCanvas::GetIsGridOver() const {
  SubPage_MyCanvas* canvas = subPage_MyCanvas.Get();
  return canvas && canvas->isGridOver;
}

}  // namespace KIVO
