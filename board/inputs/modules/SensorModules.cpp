#include "board/inputs/modules/SensorModules.h"

#include "board/core/BoardFailure.h"

namespace Simulation {

void SingleSourceModule::Initialize(InputSourceContainer* controllerContainer) {
  InputModule::Initialize(controllerContainer);
  source_ = KeepSource(0);
}

void SingleSourceModule::Reset() {
  if (InputSource* source = source_.Get()) source->Reset();
}

void IrSensor::DigitalWrite(int) { throw BoardFailure::Unsupported("DigitalWrite", *this); }

void ReadOnlyAnalogSensor::AnalogWrite(int) { throw BoardFailure::Unsupported("AnalogWrite", *this); }

}  // namespace Simulation
