/*
 * Gives sketches AF_DCMotor objects whose run and setSpeed go to the motor shield, or do nothing
 * when its pin holds none. Initialize registers two ways to declare one, and both build the object
 * in MakeMotor, which fixes its motor number. The constructor also stores that number in a shared
 * value, which the form without arguments reads.
 */
#include "board/libraries/motor/AFMotorLibrary.h"

#include "board/libraries/LibraryMembers.h"
#include "board/robot/Shields.h"

namespace CppInterpreter {

namespace {

using Board = engine::Ref<Simulation::Arduino>;

Object MakeMotor(const Board& board, int motorNum) {
  using Instance = AFMotorLibrary::AFDCMotorInstance;
  auto instance = std::make_shared<Instance>(Instance{motorNum, AFMotorLibrary::SHIELD_PIN, board});
  auto shield = [instance] { return DigitalModuleAs<Simulation::AFMotor>(instance->arduino, instance->pinNumber); };
  return MakeLibraryObject({
      {u"run", AtOnce("AF_DCMotor.run",
                      [instance, shield](const Arguments& a) {
                        if (Simulation::AFMotor* motor = shield()) motor->Run(a[0].AsInt(), instance->motorNum);
                        return Object(Null{});
                      },
                      {{INT}})},
      // No motor number: the shield speeds up the wheel of its most recent Run.
      {u"setSpeed", AtOnce("AF_DCMotor.setSpeed",
                           [shield](const Arguments& a) {
                             if (Simulation::AFMotor* motor = shield()) motor->SetSpeed(a[0].AsInt());
                             return Object(Null{});
                           },
                           {{INT}})},
  });
}

}  // namespace

// Members hold the library's state, never the library: the evaluator may outlive it.
void AFMotorLibrary::Initialize() {
  const Board board = arduino;
  const std::shared_ptr<int> last = motorNum_;
  // run passes its argument on unchanged, so these values are the directions the shield itself
  // works with.
  fields_[u"FORWARD"] = Int{1};
  fields_[u"BACKWARD"] = Int{-1};
  fields_[u"RELEASE"] = Int{0};
  header_[u"AF_DCMotor"] = AtOnce(
      "AF_DCMotor",
      [board, last](const Arguments& a) {
        *last = a[0].AsInt();
        return MakeMotor(board, *last);
      },
      {{INT}});
  // The number is read at each declaration, not here: after AF_DCMotor three(3) a plain AF_DCMotor
  // gets 3.
  defaultValues_[u"AF_DCMotor"] = [board, last] { return MakeMotor(board, *last); };
}

}  // namespace CppInterpreter
