// DhtLibrary: "DHT.h", the temperature and humidity sensor. The binding lives in the library, so every
// DHT object of a sketch reads the sensor that the latest constructor found; reads give whole numbers,
// the fraction dropped, and no result before a begin that found a sensor.
#pragma once

#include <memory>

#include "board/libraries/LibraryBase.h"
#include "platform/core/objects/Ref.h"

namespace Simulation {
class DhtSensor;
}

namespace CppInterpreter {

class DhtLibrary : public LibraryBase {
 public:
  static constexpr int DHT11 = 14;

  struct State {
    engine::Ref<Simulation::Arduino> arduino;
    engine::Ref<Simulation::DhtSensor> dhtSensor;  // none until a constructor finds one
    bool isBegin = false;
  };

  // DHT11 and the class DHT (no default object).
  void Initialize() override;

  const State& state() const { return *state_; }

 private:
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace CppInterpreter
