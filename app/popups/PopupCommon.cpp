/*
 * Shared steps for popups: padding positional arguments, adjusting the canvas match in portrait
 * and blurring the canvas behind a popup. A BlurredCanvas carries state from Set to Reset, so the
 * two are called as a pair.
 */
#include "app/popups/PopupCommon.h"

#include "app/common/Constants.h"
#include "platform/camera/Camera.h"
#include "platform/core/device/Screen.h"

namespace KIVO::Popups {

engine::Args Extended(const engine::Args& objects, int length) {
  // Works on a copy and does not shorten it: two entries with length 4 become four, five stay
  // five.
  engine::Args extended = objects;
  while (extended.Size() < length) extended.emplace_back();
  return extended;
}

bool SetPortraitMatch(engine::CanvasScaler* scaler) {
  if (!scaler || engine::Screen::orientation() != engine::ScreenOrientation::PORTRAIT) return false;
  scaler->matchWidthOrHeight = Const::PORTRAIT_MATCH_WIDTH_OR_HEIGHT;
  return true;
}

void ResetPortraitMatch(engine::CanvasScaler* scaler) {
  if (scaler) scaler->matchWidthOrHeight = 0;
}

void BlurredCanvas::Set(engine::Canvas* target, engine::GameObject* popup) {
  // Stored before the null check, so a null target also drops an earlier canvas and Reset then
  // leaves that one alone.
  canvas = engine::Ref<engine::Canvas>(target);
  if (!target) return;
  originRenderMode = target->renderMode;
  target->renderMode = engine::RenderMode::SCREEN_SPACE_CAMERA;
  target->worldCamera = engine::Ref<engine::Camera>(popup ? popup->GetComponentInChildren<engine::Camera>(true) : nullptr);
}

void BlurredCanvas::Reset() {
  engine::Canvas* target = canvas.Get();
  if (!target) return;
  target->worldCamera.Reset();
  target->renderMode = originRenderMode;
}

}  // namespace KIVO::Popups
