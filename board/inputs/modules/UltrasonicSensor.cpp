#include "board/inputs/modules/UltrasonicSensor.h"

#include "board/core/BoardFailure.h"

namespace Simulation {

void UltrasonicSensor::Initialize(InputSourceContainer* controllerContainer) {
  InputModule::Initialize(controllerContainer);
  source_ = KeepSource(0);
}

void UltrasonicSensor::Reset() {
  if (InputSource* source = source_.Get()) source->Reset();
}

float UltrasonicSensor::GetSensorValue() {
  if (!trig || !trig->isTrigIn) return 0;
  return ValueOf(source_.Get()) * MICROSECONDS_PER_CENTIMETRE;
}

void UltrasonicSensor::Fields(engine::FieldVisitor& v) {
  InputModule::Fields(v);
  v.Field("trig", trig);
}

}  // namespace Simulation

int UltrasonicSensorTrig::DigitalRead() { throw Simulation::BoardFailure::Unsupported("DigitalRead", *this); }

int UltrasonicSensorEcho::DigitalRead() { throw Simulation::BoardFailure::Unsupported("DigitalRead", *this); }
