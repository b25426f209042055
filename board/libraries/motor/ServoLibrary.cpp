/*
 * Lets a sketch turn servos by pin number. Initialize registers a form with four numbers and one
 * without arguments, and both build the object in MakeServo. attach only stores the pin,
 * unchecked; write looks for a servo there and does nothing if it finds none.
 */
#include "board/libraries/motor/ServoLibrary.h"

#include <memory>

#include "board/libraries/LibraryMembers.h"
#include "board/modules/motors/Motors.h"

namespace CppInterpreter {

namespace {

Object MakeServo(const engine::Ref<Simulation::Arduino>& board) {
  // Made anew for each object and shared by its two members, so attach reaches write but leaves
  // other Servo objects alone.
  auto instance = std::make_shared<ServoLibrary::ServoInstance>(ServoLibrary::ServoInstance{0, board});
  return MakeLibraryObject({
      {u"attach", AtOnce("Servo.attach",
                         [instance](const Arguments& a) {
                           instance->pinNumber = a[0].AsInt();
                           return Object(Null{});
                         },
                         {{INT}})},
      {u"write", AtOnce("Servo.write",
                        [instance](const Arguments& a) {
                          auto* servo = DigitalModuleAs<Simulation::ServoMotor>(instance->arduino, instance->pinNumber);
                          if (servo) servo->Write(a[0].AsInt());
                          return Object(Null{});
                        },
                        {{INT}})},
  });
}

}  // namespace

void ServoLibrary::Initialize() {
  const engine::Ref<Simulation::Arduino> board = arduino;
  header_[u"Servo"] = AtOnce("Servo", [board](const Arguments&) { return MakeServo(board); }, {{INT, INT, INT, INT}});
  defaultValues_[u"Servo"] = [board] { return MakeServo(board); };
}

}  // namespace CppInterpreter
