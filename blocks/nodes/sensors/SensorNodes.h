// The sensor nodes: value blocks that read the board's pins and sensor views (which answer the
// hub's readings) as text. The digital, button and ultrasonic reads test the go flag and yield absent
// once it has fallen; the analog, temperature-humidity, dust and thermometer reads always read.
// A pin outside a table counts as an empty entry.
#pragma once

#include "blocks/nodes/Node.h"

namespace KIVO {

// "pin_digital_read": child 0 the pin; "true" or "false".
class DigitalReadNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "pullupbutton": as DigitalReadNode.
class GetButtonSwitchInputNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "ultrasonic": trigger pin, echo pin; the distance when one module stands at both, absent when both
// are empty, else "0".
class EchoSensorNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "photoresistor": the analog pin's reading.
class BrightSensorNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "soil": the analog pin's reading.
class SoilSensorNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "ir": the analog pin's reading.
class IRSensorNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "dht11": child 1 the pin (run first), child 0 the kind ("temp" or humidity); absent without the
// sensor at the pin.
class DHTSensorNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "dust_density": LED pin (digital), output pin (analog); the reading when one dust sensor stands at
// both, absent when neither holds one, else "0".
class DustSensorNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "mlx90614": child 0 is run and ignored; the hub's temperature, whatever the circuit.
class NonContactThermometerNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

}  // namespace KIVO
