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
SIMULATION_COMPONENT(TactSwitch);

class TiltSensor : public DigitalSensorModule {
 public:
  void DigitalWrite(int) override {}
};
SIMULATION_COMPONENT(TiltSensor);

class IrSensor : public DigitalSensorModule {
 public:
  void DigitalWrite(int value) override;
};
SIMULATION_COMPONENT(IrSensor);

class PhotoresistorSensor : public AnalogSensorModule {
 public:
  void AnalogWrite(int) override {}
};
SIMULATION_COMPONENT(PhotoresistorSensor);

// The analog sensors that refuse analogWrite.
class ReadOnlyAnalogSensor : public AnalogSensorModule {
 public:
  void AnalogWrite(int value) override;
};

class SoilMoistureSensor : public ReadOnlyAnalogSensor {};
SIMULATION_COMPONENT(SoilMoistureSensor);

class SoundSensor : public ReadOnlyAnalogSensor {};
SIMULATION_COMPONENT(SoundSensor);

class WaterLevelSensor : public ReadOnlyAnalogSensor {};
SIMULATION_COMPONENT(WaterLevelSensor);

}  // namespace Simulation

class Potentiometer : public Simulation::ReadOnlyAnalogSensor {};
KIVO_COMPONENT(Potentiometer);
