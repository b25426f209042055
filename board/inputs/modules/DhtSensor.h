// Simulation.DhtSensor: the temperature and humidity sensor. Its pin reads 0; the DHT library reads
// humidity (source 0) and temperature (source 1) directly. Its sources reset only when both are there.
#pragma once

#include "board/inputs/modules/InputModule.h"

namespace Simulation {

class DhtSensor : public SourcePairModule, public virtual IDigitalModule {
 public:
  int DigitalRead() override { return 0; }
  void DigitalWrite(int) override {}

  // 0 without the source.
  float GetHumidity() { return FirstValue(); }
  float GetTemperature() { return SecondValue(); }
};

}  // namespace Simulation
