/*
 * Works out the echo time afresh at each read from the source's current distance, once the trigger
 * pin has been written.
 */
#include "board/inputs/modules/UltrasonicSensor.h"

#include "board/core/BoardFailure.h"

namespace Simulation {

float UltrasonicSensor::GetSensorValue() {
  // A distance of 100 gives 100 × 58 = 5800.
  if (!trig || !trig->isTrigIn) return 0;
  return SourceValue() * MICROSECONDS_PER_CENTIMETRE;
}

void UltrasonicSensor::Fields(engine::FieldVisitor& v) {
  InputModule::Fields(v);
  v.Field("trig", trig);
}

}  // namespace Simulation

int UltrasonicSensorTrig::DigitalRead() { throw Simulation::BoardFailure::Unsupported("DigitalRead", *this); }

int UltrasonicSensorEcho::DigitalRead() { throw Simulation::BoardFailure::Unsupported("DigitalRead", *this); }
