/*
 * Refuses the writes of the sensors that take none: the value is ignored and BoardFailure is
 * thrown.
 */
#include "board/inputs/modules/SensorModules.h"

#include "board/core/BoardFailure.h"

namespace Simulation {

void IrSensor::DigitalWrite(int) { throw BoardFailure::Unsupported("DigitalWrite", *this); }

void ReadOnlyAnalogSensor::AnalogWrite(int) { throw BoardFailure::Unsupported("AnalogWrite", *this); }

}  // namespace Simulation
