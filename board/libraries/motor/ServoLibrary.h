// ServoLibrary: "Servo.h", a servo on the pin given to attach. Each Servo object keeps its own pin (0
// until attach); write looks the servo up at that pin at every call.
#pragma once

#include "board/libraries/LibraryBase.h"
#include "platform/core/objects/Ref.h"

namespace CppInterpreter {

class ServoLibrary : public LibraryBase {
 public:
  // One Servo object.
  struct ServoInstance {
    int pinNumber = 0;
    engine::Ref<Simulation::Arduino> arduino;
  };

  // The class Servo (four ignored numbers) and its default object.
  void Initialize() override;
};

}  // namespace CppInterpreter
