// The input modules read from one source (source 0 of their panel) on a digital or analog pin: the
// tact switch, tilt and IR sensors, the photoresistor, soil-moisture, sound and water-level sensors and
// the potentiometer. A pin read gives the source's value truncated. Which write a module ignores and
// which fails is its own; a failing write throws BoardFailure::Unsupported.
#pragma once

#include "board/inputs/modules/InputModule.h"

namespace Simulation {

class DigitalSensorModule : public SingleSourceModule, public virtual IDigitalModule {
 public:
  int DigitalRead() override { return ReadSource(); }
};

class AnalogSensorModule : public SingleSourceModule, public virtual IAnalogModule {
 public:
  int AnalogRead() override { return ReadSource(); }
};

class TactSwitch : public DigitalSensorModule {
 public:
  void DigitalWrite(int) override {}
};

class TiltSensor : public DigitalSensorModule {
 public:
  void DigitalWrite(int) override {}
};

class IrSensor : public DigitalSensorModule {
 public:
  void DigitalWrite(int value) override;
};

class PhotoresistorSensor : public AnalogSensorModule {
 public:
  void AnalogWrite(int) override {}
};

// The analog sensors that refuse analogWrite.
class ReadOnlyAnalogSensor : public AnalogSensorModule {
 public:
  void AnalogWrite(int value) override;
};

class SoilMoistureSensor : public ReadOnlyAnalogSensor {};

class SoundSensor : public ReadOnlyAnalogSensor {};

class WaterLevelSensor : public ReadOnlyAnalogSensor {};

}  // namespace Simulation

class Potentiometer : public Simulation::ReadOnlyAnalogSensor {};
