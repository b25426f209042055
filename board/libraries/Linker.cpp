/*
 * Turns an include into a live library. GetLibrary looks the header name up in a static table of
 * factories, builds the library and hands it the board and the stopper. LinkLibrary then has it
 * fill its tables, registers it with the evaluator, passes its class names to the tokenizer and
 * keeps it.
 */
#include "board/libraries/Linker.h"

#include <functional>
#include <map>
#include <span>

#include "board/libraries/arduino/ArduinoLibrary.h"
#include "board/libraries/lcd/LiquidCrystal_I2CLibrary.h"
#include "board/libraries/ledcontrol/LedControlLibrary.h"
#include "board/libraries/motor/AFMotorLibrary.h"
#include "board/libraries/motor/DhtLibrary.h"
#include "board/libraries/motor/ServoLibrary.h"
#include "board/libraries/neopixel/NeoPixelLibrary.h"
#include "board/libraries/softserial/SoftwareSerialLibrary.h"

using namespace CppInterpreter;

namespace {

template <class L>
std::unique_ptr<LibraryBase> Make() {
  return std::make_unique<L>();
}

// The table holds factories, not libraries, so each lookup builds an object with state of its own.
const std::map<std::u16string, std::unique_ptr<LibraryBase> (*)()>& HeaderTable() {
  static const std::map<std::u16string, std::unique_ptr<LibraryBase> (*)()> TABLE = {
      {u"Arduino.h", &Make<ArduinoLibrary>},
      {u"AFMotor.h", &Make<AFMotorLibrary>},
      {u"DHT.h", &Make<DhtLibrary>},
      {u"Servo.h", &Make<ServoLibrary>},
      {u"LiquidCrystal_I2C.h", &Make<LiquidCrystal_I2CLibrary>},
      {u"Adafruit_NeoPixel.h", &Make<NeoPixelLibrary>},
      {u"LedControl.h", &Make<LedControlLibrary>},
      {u"SoftwareSerial.h", &Make<SoftwareSerialLibrary>},
  };
  return TABLE;
}

}  // namespace

std::unique_ptr<LibraryBase> Linker::GetLibrary(const std::u16string& headerName) const {
  auto found = HeaderTable().find(headerName);
  if (found == HeaderTable().end()) return nullptr;
  std::unique_ptr<LibraryBase> library = found->second();
  // Set before Initialize runs, because libraries copy these two into their host functions there.
  library->arduino = arduino;
  library->stopper = stopper;
  return library;
}

bool Linker::LinkLibrary(const std::u16string& headerName) {
  std::unique_ptr<LibraryBase> library = GetLibrary(headerName);
  if (!library) return false;
  // Must precede the two registrations, which read the tables it fills.
  library->Initialize();
  evaluator.AddLibrary(*library);  // throws on a name already registered, adding nothing
  std::vector<std::u16string> classNames;
  for (const auto& [name, constructor] : library->Header()) classNames.push_back(name);
  tokenizer.AddHeader(std::span<const std::u16string>(classNames));
  // Comes last: when AddLibrary throws, the library is destroyed and neither the tokenizer nor
  // linked_ has changed.
  linked_.push_back(std::move(library));
  return true;
}
