// The board's enumerations, with their stored member numbers.
#pragma once

#include <cstdint>

namespace KIVO::Enum {

// Fixes the stored number behind each pin mode, pin level, input device and bot wheel; the mode
// numbers surface in the operation trace, where setting pin 7 to OUTPUT reads pinMode(7, 2).
enum class PIN_MODE : int32_t {
  INPUT = 0,
  INPUT_PULLUP = 1,
  OUTPUT = 2,
};
enum class PIN_STATE : int32_t {
  LOW = 0,
  HIGH = 1,
};
enum class INPUT_DEVICE : int32_t {
  SERIAL_MONITOR = 0,
  IR_SENSOR = 1,
  JOYSTICK = 2,
  PHOTORESISTOR_SENSOR = 3,
  POTENTIOMETER = 4,
  SOILMOISTURE_SENSOR = 5,
  SOUND_SENSOR = 6,
  TACT_SWITCH = 7,
  TEMPERATURE_HUMIDITY_SENSOR = 8,
  TILT_SENSOR = 9,
  ULTRASONIC_SENSOR = 10,
  WATERLEVEL_SENSOR = 11,
  LCD = 12,
  NEOPIXEL = 13,
};
enum class SIMULATION_BOT_WHEEL : int32_t {
  RIGHT = 0,
  LEFT = 1,
};

}  // namespace KIVO::Enum
