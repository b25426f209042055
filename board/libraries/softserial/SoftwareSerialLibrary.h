// SoftwareSerialLibrary: "SoftwareSerial.h", the serial module reached through two ordinary pins. Each
// SoftwareSerial object keeps its pins and binding; begin binds when both pins lead to one serial
// module, and until then the object is silent. Typed characters come from the module's queue, which
// Serial shares.
#pragma once

#include "board/libraries/LibraryBase.h"
#include "platform/core/objects/Ref.h"

namespace Simulation {
class Bluetooth;
}

namespace CppInterpreter {

class SoftwareSerialLibrary : public LibraryBase {
 public:
  // One SoftwareSerial object.
  struct Instance {
    engine::Ref<Simulation::Arduino> arduino;
    int txPinNumber = 0;
    int rxPinNumber = 0;
    engine::Ref<Simulation::Bluetooth> bluetooth;  // none until a begin binds it
    bool isBegin = false;
  };

  // The class SoftwareSerial (no constants, no default object).
  void Initialize() override;
};

}  // namespace CppInterpreter
