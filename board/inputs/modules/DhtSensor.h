// Simulation.DhtSensor: the temperature and humidity sensor. Its pin reads 0; the DHT library reads
// humidity (source 0) and temperature (source 1) directly.
#pragma once

#include "board/inputs/modules/InputModule.h"

namespace Simulation {

class DhtSensor : public InputModule, public virtual IDigitalModule {
 public:
  void Initialize(InputSourceContainer* controllerContainer) override;
  // Both sources' resets, only when both are there.
  void Reset() override;
  int DigitalRead() override { return 0; }
  void DigitalWrite(int) override {}

  // 0 without the source.
  float GetHumidity() { return ValueOf(humidity_.Get()); }
  float GetTemperature() { return ValueOf(temperature_.Get()); }

 private:
  engine::Ref<InputSource> humidity_;
  engine::Ref<InputSource> temperature_;
};
SIMULATION_COMPONENT(DhtSensor);

}  // namespace Simulation
