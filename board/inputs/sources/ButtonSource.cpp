/*
 * Switches isBtnDown, which GetValue turns into a reading, and moves the cap to match; the flag
 * changes even when tr_button is missing, so a button without a cap still reads its presses, and
 * only the press makes the device vibrate.
 */
#include "board/inputs/sources/ButtonSource.h"

#include "platform/core/device/Vibration.h"
#include "platform/templates/Methods.h"

namespace Simulation {

KIVO_METHOD(ButtonSource, OnClickDownButton);
KIVO_METHOD(ButtonSource, OnClickUpButton);

void ButtonSource::OnClickDownButton() {
  if (tr_button) tr_button->SetLocalPosition(downPosition);
  isBtnDown = true;
  engine::Vibration::Vibrate(VIBRATION_MILLISECONDS);
}

void ButtonSource::OnClickUpButton() {
  if (tr_button) tr_button->SetLocalPosition(engine::Vector3::zero);
  isBtnDown = false;
}

void ButtonSource::Fields(engine::FieldVisitor& v) {
  InputSource::Fields(v);
  v.Field("tr_button", tr_button);
  v.Field("onDownValue", onDownValue);
  v.Field("onUpValue", onUpValue);
  v.Field("downPosition", downPosition);
  v.Field("isBtnDown", isBtnDown);
}

}  // namespace Simulation
