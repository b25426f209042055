/*
 * Lets sketches talk to the board's serial module through two pins. The constructor only stores
 * the pin numbers in an Instance that the object's member lambdas share; begin looks up the owner
 * of each pin and binds when both are the same module. The other members reach the module through
 * Bound, and without a binding available gives false, read gives Null and write does nothing.
 */
#include "board/libraries/softserial/SoftwareSerialLibrary.h"

#include <memory>

#include "board/core/Pins.h"
#include "board/inputs/serial/Bluetooth.h"
#include "board/libraries/LibraryMembers.h"
#include "interpreter/lexer/Utf16.h"

namespace CppInterpreter {

namespace {

using Instance = SoftwareSerialLibrary::Instance;

// The serial module that owns the pin, none when the pin is no owned DigitalPin.
Simulation::Bluetooth* OwnerOf(const Instance& instance, int pin) {
  auto* digitalPin = DigitalModuleAs<Simulation::DigitalPin>(instance.arduino, pin);
  // The cast also gives null when the pin belongs to another kind of module.
  return digitalPin ? dynamic_cast<Simulation::Bluetooth*>(digitalPin->module()) : nullptr;
}

// The bound module while begin has bound one that still exists.
Simulation::Bluetooth* Bound(const Instance& instance) {
  return instance.isBegin ? instance.bluetooth.Get() : nullptr;
}

Object MakeSoftwareSerial(const std::shared_ptr<Instance>& instance) {
  return MakeLibraryObject({
      // A failing begin keeps the earlier binding. The baud rate is not used.
      {u"begin", AtOnce("SoftwareSerial.begin",
                        [instance](const Arguments&) {
                          Simulation::Bluetooth* module = OwnerOf(*instance, instance->txPinNumber);
                          // The null test matters because two pins without a serial module would
                          // compare equal, null with null. The comparison is symmetric, so swapped
                          // pins bind as well.
                          if (module && module == OwnerOf(*instance, instance->rxPinNumber)) {
                            instance->bluetooth = module;
                            instance->isBegin = true;
                          }
                          return Object(Null{});
                        },
                        {{INT}})},
      {u"available", AtOnce("SoftwareSerial.available",
                            [instance](const Arguments&) {
                              Simulation::Bluetooth* module = Bound(*instance);
                              return Object(Boolean{module && module->IsAvailable()});
                            },
                            {{}})},
      // With nothing queued the module's read fails; sketches ask available first.
      {u"read", AtOnce("SoftwareSerial.read",
                       [instance](const Arguments&) {
                         Simulation::Bluetooth* module = Bound(*instance);
                         // A sketch that stores this Null in an int stops with a conversion error.
                         if (!module) return Object(Null{});
                         return Object(Char{module->GetChar()});
                       },
                       {{}})},
      {u"write", AtOnce("SoftwareSerial.write",
                        [instance](const Arguments& a) {
                          if (Simulation::Bluetooth* module = Bound(*instance)) module->Write(ToUtf8(a[0].AsString().value));
                          return Object(Null{});
                        },
                        {{ObjectType::STRING_OBJ}})},
  });
}

}  // namespace

void SoftwareSerialLibrary::Initialize() {
  const engine::Ref<Simulation::Arduino> board = arduino;
  header_[u"SoftwareSerial"] = AtOnce(
      "SoftwareSerial",
      [board](const Arguments& a) {
        // A new Instance for each construction keeps the objects' pins and bindings apart.
        auto instance = std::make_shared<Instance>();
        instance->arduino = board;
        // The pins are not looked up here: an unsuitable number is accepted and shows only as a
        // begin that binds nothing.
        instance->txPinNumber = a[0].AsInt();
        instance->rxPinNumber = a[1].AsInt();
        return MakeSoftwareSerial(instance);
      },
      {{INT, INT}});
}

}  // namespace CppInterpreter
