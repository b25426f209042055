// The parts that a part-information button can name, with their member numbers. The member name is
// what localisation keys are built from ("title_module_" + ToString(PartName::LCD)).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace KIVO {

enum class PartName : int32_t {
  Arduino = 0,
  Breadboard = 1,
  Bluetooth = 2,
  LED = 3,
  Resistor = 4,
  PhotoresistorSensor = 5,
  NeoPixel = 6,
  UltrasonicSensor = 7,
  Buzzer = 8,
  Diode = 9,
  Transistor = 10,
  PumpMotor = 11,
  DotMatrix = 12,
  RGBLED = 13,
  Button = 14,
  Servomotor = 15,
  MP3 = 16,
  LCD = 17,
  THSensor = 18,
  SoilMoistureSensor = 19,
  Shield = 20,
  Speaker = 21,
  DustSensor = 22,
  Capacitor = 23,
  MotorDriver = 24,
  CoolerFan = 25,
  IRSensor = 26,
  ColorSensor = 27,
  RC_Motor = 28,
};

// The member's name; the number as text for a value outside the list.
std::string ToString(PartName name);
// The member of that name (case-sensitive), or none.
std::optional<PartName> ParsePartName(std::string_view text);

}  // namespace KIVO
