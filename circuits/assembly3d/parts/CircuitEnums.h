// The 3D assembly view's enumerations: which part a model is, how it is placed, and the input state
// that decides what a tap does.
#pragma once

namespace Circuit::Core {

enum class COMPONENT_ENUM {
  TACTSWITCH = 0,
  BREADBOARD = 1,
  ARDUINO = 2,
  PIEZOBUZZER = 3,
  ULTRASONICSENSOR = 4,
  COLOR_SELECT_TEN = 5,  // a wire whose colour is chosen from ten
  COLOR_SELECT_SIX = 6,  // a wire whose colour is chosen from six
  RESISTANCE = 7,
  POTENTIOMETER = 8,
  PHOTORESISTORSENSOR = 9,
};

enum class COMPONENT_TYPE {
  DYNAMIC = 0,  // moved with handles
  STATIC = 1,   // laid between two pins
};

enum class CIRCUIT_STATE {
  ASSEMBLE = 0,        // taps select parts
  CREATE_STATIC = 1,   // taps choose pins
  CREATE_DYNAMIC = 2,  // taps do nothing
};

}  // namespace Circuit::Core
