// PartName's member names, in member order.
#include "blocks/board/pictures/PartName.h"

#include <array>

namespace KIVO {

namespace {
// Converts part numbers to names and back through one table in which a name's position is its
// number, so a new part must take the same place here as in the enum.
constexpr std::array<std::string_view, 29> NAMES = {
    "Arduino",    "Breadboard", "Bluetooth", "LED",         "Resistor",   "PhotoresistorSensor",
    "NeoPixel",   "UltrasonicSensor", "Buzzer", "Diode",    "Transistor", "PumpMotor",
    "DotMatrix",  "RGBLED",     "Button",    "Servomotor",  "MP3",        "LCD",
    "THSensor",   "SoilMoistureSensor", "Shield", "Speaker", "DustSensor", "Capacitor",
    "MotorDriver", "CoolerFan", "IRSensor",  "ColorSensor", "RC_Motor"};
}  // namespace

std::string ToString(PartName name) {
  // A negative number wraps to a huge index and fails the range test, so -1 comes back as "-1".
  const auto index = static_cast<size_t>(name);
  if (index < NAMES.size()) return std::string(NAMES[index]);
  return std::to_string(static_cast<int32_t>(name));
}

std::optional<PartName> ParsePartName(std::string_view text) {
  // "LCD" matches at index 17; number text such as "29" matches nothing.
  for (size_t i = 0; i < NAMES.size(); ++i)
    if (NAMES[i] == text) return static_cast<PartName>(i);
  return std::nullopt;
}

}  // namespace KIVO
