// ArduinoLibrary: "Arduino.h", the core of a sketch: pin input and output, tones, time and delays,
// random numbers and map, the pin constants and the global Serial object on the board's serial module.
// It declares no classes; everything is a global name. A failing call throws, which ends the pass.
#pragma once

#include <cstdint>
#include <memory>

#include "board/libraries/LibraryBase.h"
#include "platform/core/objects/Ref.h"

namespace Simulation {
class Bluetooth;
}

namespace CppInterpreter {

class ArduinoLibrary : public LibraryBase {
 public:
  // The state behind Serial: the board and the serial link that begin finds.
  struct Instance {
    engine::Ref<Simulation::Arduino> arduino;
    engine::Ref<Simulation::Bluetooth> bluetooth;  // none until begin
  };

  // The fourteen free functions, the six constants, then Serial.
  void Initialize() override;

  // map: single-precision, clamped to the target range; a NaN gives 0, the truncation saturates.
  static int32_t Map(int32_t value, int32_t fromLow, int32_t fromHigh, int32_t toLow, int32_t toHigh);
  // random(min, max): min when max <= min.
  static int32_t RandomBetween(int32_t min, int32_t max);

 private:
  std::shared_ptr<Instance> instance_;
};

}  // namespace CppInterpreter
