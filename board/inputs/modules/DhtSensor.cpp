/*
 * Starts the panel's sources through the base class, then keeps the two it needs and resets them
 * as a pair.
 */
#include "board/inputs/modules/DhtSensor.h"

namespace Simulation {

void DhtSensor::Initialize(InputSourceContainer* controllerContainer) {
  InputModule::Initialize(controllerContainer);
  humidity_ = KeepSource(0);
  temperature_ = KeepSource(1);
}

void DhtSensor::Reset() {
  if (!humidity_ || !temperature_) return;
  humidity_->Reset();
  temperature_->Reset();
}

}  // namespace Simulation
