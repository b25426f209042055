// ButtonSwitch and PushButtonSwitch.
#include "blocks/board/modules/Buttons.h"

namespace KIVO {

// Calls ReportChange even when the state is unchanged, as when the pointer exits after a release.
void ButtonSwitch::SetButton(bool on) {
  isOn_ = on;
  ReportChange(on ? "pressed" : "released");
}

void PushButtonSwitch::OnPointerDown(engine::PointerEventData&) {
  isOn_ = !isOn_;
  ReportChange(isOn_ ? "on" : "off");
}

}  // namespace KIVO
