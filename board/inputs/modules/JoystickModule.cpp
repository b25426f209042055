/*
 * Both operations of the joystick's digital pin throw BoardFailure, while each axis takes its
 * joystick and its choice of X or Y from fields.
 */
#include "board/inputs/modules/JoystickModule.h"

#include "board/core/BoardFailure.h"

namespace Simulation {

int Joystick::DigitalRead() { throw BoardFailure::Unsupported("DigitalRead", *this); }

void Joystick::DigitalWrite(int) { throw BoardFailure::Unsupported("DigitalWrite", *this); }

void JoystickAxis::Fields(engine::FieldVisitor& v) {
  v.Field("joystick", joystick);
  v.Field("isAxisY", isAxisY);
}

}  // namespace Simulation
