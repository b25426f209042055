// AFMotorLibrary: "AFMotor.h", the DC motors of the robot's motor shield on the pseudo-pin 1111. Each
// AF_DCMotor keeps its own motor number; the library keeps the number of the latest construction, which
// an AF_DCMotor declared without arguments takes. Every call looks the shield up anew.
#pragma once

#include <memory>

#include "board/libraries/LibraryBase.h"
#include "platform/core/objects/Ref.h"

namespace CppInterpreter {

class AFMotorLibrary : public LibraryBase {
 public:
  static constexpr int SHIELD_PIN = 1111;

  // One AF_DCMotor object.
  struct AFDCMotorInstance {
    int motorNum = 0;
    int pinNumber = SHIELD_PIN;
    engine::Ref<Simulation::Arduino> arduino;
  };

  // FORWARD, BACKWARD, RELEASE; the class AF_DCMotor and its default object.
  void Initialize() override;

  // The motor number of the most recent construction, 0 before any.
  int motorNum() const { return *motorNum_; }

 private:
  std::shared_ptr<int> motorNum_ = std::make_shared<int>(0);
};

}  // namespace CppInterpreter
