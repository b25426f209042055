#include "board/inputs/modules/JoystickModule.h"

#include "board/core/BoardFailure.h"

namespace Simulation {

void Joystick::Initialize(InputSourceContainer* controllerContainer) {
  InputModule::Initialize(controllerContainer);
  x_ = KeepSource(0);
  y_ = KeepSource(1);
}

void Joystick::Reset() {
  if (!x_ || !y_) return;
  x_->Reset();
  y_->Reset();
}

int Joystick::DigitalRead() { throw BoardFailure::Unsupported("DigitalRead", *this); }

void Joystick::DigitalWrite(int) { throw BoardFailure::Unsupported("DigitalWrite", *this); }

int Joystick::GetValue(bool isAxisY) { return Truncate(ValueOf(isAxisY ? y_.Get() : x_.Get())); }

void JoystickAxis::Fields(engine::FieldVisitor& v) {
  v.Field("joystick", joystick);
  v.Field("isAxisY", isAxisY);
}

}  // namespace Simulation
