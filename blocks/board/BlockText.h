// How block programs speak numbers and truth values: in one fixed convention (a full stop as the
// decimal point, no group separator) whatever the device's culture, so a program reads and writes the
// same texts on every device. The sensor views and the block nodes use these.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace KIVO {

struct BlockText {
  // An optional sign and decimal digits, blanks around; anything else (a decimal point, an empty or
  // absent text, a value past 32 bits) reads as 0.
  static int ToInt(std::string_view text);
  static int ToInt(const std::string& text) { return ToInt(std::string_view(text)); }
  static int ToInt(const char* text) { return ToInt(std::string_view(text)); }
  static int ToInt(const std::optional<std::string>& text) { return text ? ToInt(*text) : 0; }
  // A sign, digits with at most one ".", an exponent, blanks around; a ",", a non-finite or
  // out-of-range value and an empty or absent text read as 0.
  static float ToFloat(std::string_view text);
  static float ToFloat(const std::string& text) { return ToFloat(std::string_view(text)); }
  static float ToFloat(const char* text) { return ToFloat(std::string_view(text)); }
  static float ToFloat(const std::optional<std::string>& text) { return text ? ToFloat(*text) : 0; }

  // The general form of a single value: "2.5", "127.6246", "1E+07", "NaN", "Infinity"; negative zero is "0".
  static std::string FromFloat(float value);
  static std::string FromInt(int value) { return std::to_string(value); }
  static std::string FromBool(bool value) { return value ? "true" : "false"; }
};

}  // namespace KIVO
