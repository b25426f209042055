/*
 * Turns an included header name into CLASS keywords: the name is looked up in a fixed table, noted
 * in linked_, and its class names are passed to the Tokenizer.
 */
#include "interpreter/parser/HeaderNameLinker.h"

#include <stdexcept>

#include "interpreter/lexer/Utf16.h"

namespace CppInterpreter {

const std::map<std::u16string, std::vector<std::u16string>>& HeaderNameLinker::Libraries() {
  static const std::map<std::u16string, std::vector<std::u16string>> LIBRARIES = {
      {u"Arduino.h", {}},
      {u"AFMotor.h", {u"AF_DCMotor"}},
      {u"DHT.h", {u"DHT"}},
      {u"Servo.h", {u"Servo"}},
      {u"LiquidCrystal_I2C.h", {u"LiquidCrystal_I2C"}},
      {u"Adafruit_NeoPixel.h", {u"Adafruit_NeoPixel"}},
      {u"LedControl.h", {u"LedControl"}},
      {u"SoftwareSerial.h", {u"SoftwareSerial"}},
  };
  return LIBRARIES;
}

bool HeaderNameLinker::LinkLibrary(const std::u16string& headerName) {
  auto found = Libraries().find(headerName);
  if (found == Libraries().end()) return false;
  // insert reports false for a name already in the set, so a second Arduino.h throws too, although
  // it has no class names.
  if (!linked_.insert(headerName).second) {
    throw std::runtime_error("library " + ToUtf8(headerName) + " is already linked");
  }
  tokenizer_.AddHeader(found->second);
  return true;
}

}  // namespace CppInterpreter
