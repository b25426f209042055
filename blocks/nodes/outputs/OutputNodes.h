// The pin and sound output nodes: digital and analog writes to the board's pins, the buzzer's melody
// notes and the servo. Each tests the go flag first and does nothing once it has fallen. Only the
// melody waits: a note holds its block for the note's length, so melody blocks play one after another.
#pragma once

#include "blocks/nodes/Node.h"

namespace KIVO {

// "led_control" and "piezo_turn_on": child 0 the state (exactly "on" is high), child 1 the pin.
class LEDControlNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "pin_digital_write": child 0 the state (exactly "high" is high), child 1 the pin.
class DigitalWriteNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "led_analog_control": child 0 the pin, child 1 the level, through the board's PWM rule.
class LEDAnalogControlNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "pin_analog_write": as LEDAnalogControlNode.
class AnalogWriteNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "piezo_turn_on_volumn": as LEDAnalogControlNode.
class PiezoTurnOnVolumeNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

// "piezo_melody": child 0 the note-length index, child 1 the pin, child 2 the frequency in Hz. A pin
// without a buzzer plays nothing but still waits the note's length, so the melody keeps its timing.
class PiezoMelodyNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
  // The note length in ms of a table index; 0 for any other index.
  static int GetBeat(int index);
};

// "servo_motor_control": child 0 the pin, child 1 the angle, truncated toward 0 (NaN gives 0) before
// the servo's own clamp to 0–180. The block does not wait for the turn.
class ServoMotorNode : public Node {
 public:
  engine::Task<BlockValue> GetValue() override;
};

}  // namespace KIVO
