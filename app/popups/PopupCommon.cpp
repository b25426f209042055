#include "app/popups/PopupCommon.h"

#include "app/common/Constants.h"
#include "app/framework/UIManager.h"
#include "platform/core/device/Screen.h"

namespace KIVO::Popups {

engine::Args Extended(const engine::Args& objects, int length) {
  engine::Args extended = objects;
  while (extended.Size() < length) extended.emplace_back();
  return extended;
}

Action CloseAction() {
  return [] { UIManager::Instance()->CloseFrame(false); };
}

bool SetPortraitMatch(engine::CanvasScaler* scaler) {
  if (!scaler || engine::Screen::orientation() != engine::ScreenOrientation::PORTRAIT) return false;
  scaler->matchWidthOrHeight = Const::PORTRAIT_MATCH_WIDTH_OR_HEIGHT;
  return true;
}

void ResetPortraitMatch(engine::CanvasScaler* scaler) {
  if (scaler) scaler->matchWidthOrHeight = 0;
}

}  // namespace KIVO::Popups
