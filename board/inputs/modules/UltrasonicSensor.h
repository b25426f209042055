// The ultrasonic distance sensor: Simulation.UltrasonicSensor (on no pin) reads the distance target of
// its panel; its trigger pin (UltrasonicSensorTrig) remembers that it was ever written, and its echo
// pin (UltrasonicSensorEcho) gives pulseIn the echo time, distance × 58 µs, once it was.
#pragma once

#include "board/inputs/modules/InputModule.h"

class UltrasonicSensorTrig;

namespace Simulation {

class UltrasonicSensor : public SingleSourceModule {
 public:
  static constexpr float MICROSECONDS_PER_CENTIMETRE = 58;

  engine::Ref<UltrasonicSensorTrig> trig;

  // After any trigger the distance × 58, else 0.
  float GetSensorValue();

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace Simulation

// The trigger pin. The flag is never cleared: after the first trigger every echo reads the distance.
class UltrasonicSensorTrig : public engine::Behaviour, public engine::Serializable,
                             public virtual Simulation::IDigitalModule {
 public:
  bool isTrigIn = false;

  int DigitalRead() override;
  void DigitalWrite(int) override { isTrigIn = true; }
  void Reset() override {}

  void Fields(engine::FieldVisitor&) override {}
};

class UltrasonicSensorEcho : public engine::Behaviour, public engine::Serializable,
                             public virtual Simulation::IPulseReadable {
 public:
  engine::Ref<Simulation::UltrasonicSensor> sensor;

  // The sensor's echo time; 0 without a sensor.
  float PulseIn() override { return sensor ? sensor->GetSensorValue() : 0; }
  int DigitalRead() override;
  void DigitalWrite(int) override {}
  void Reset() override {}

  void Fields(engine::FieldVisitor& v) override { v.Field("sensor", sensor); }
};
