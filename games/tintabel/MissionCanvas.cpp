/*
 * Passes the target picture's codes from the controller to its view, where an overfull row opens
 * the failure popup; without a view, calls do nothing and the cursor reads 0.
 */
#include "games/tintabel/MissionCanvas.h"

namespace KIVO {

void SubPage_MissionCanvas::SetColor(int code) {
  if (PaintCode(code)) OpenOverGridPopup();
}

void Controller_MissionCanvas::SetColor(int code) {
  if (SubPage_MissionCanvas* canvas = subPage_MissionCanvas.Get()) canvas->SetColor(code);
}

void Controller_MissionCanvas::ResetColor() {
  if (SubPage_MissionCanvas* canvas = subPage_MissionCanvas.Get()) canvas->ResetColor();
}

int Controller_MissionCanvas::GetCursor() const {
  SubPage_MissionCanvas* canvas = subPage_MissionCanvas.Get();
  return canvas ? canvas->Cursor : 0;
}

}  // namespace KIVO
