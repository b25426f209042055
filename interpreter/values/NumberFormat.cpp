#include "interpreter/values/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "interpreter/lexer/Utf16.h"

namespace CppInterpreter {

namespace {

std::u16string FormatGeneral(double value, int precision) {
  if (std::isnan(value)) return u"NaN";
  if (std::isinf(value)) return value > 0 ? u"Infinity" : u"-Infinity";
  if (value == 0) return std::signbit(value) ? u"-0" : u"0";

  // Scientific text with `precision` digits: "-d.ddddde+XX". Rounding may carry into the exponent,
  // so the digits and exponent are read back from the text rather than computed.
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision - 1);
  std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e)) {
    if (c != '.') digits += c;
  }
  int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  if (exponent < -4 || exponent >= precision) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += exponent < 0 ? "E-" : "E+";
    int magnitude = std::abs(exponent);
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
  } else if (exponent < 0) {
    out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else {
    auto integerDigits = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= integerDigits) {
      out += digits + std::string(integerDigits - digits.size(), '0');
    } else {
      out += digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
    }
  }
  return ToUtf16(out);
}

}  // namespace

std::u16string FormatFloat(float value) { return FormatGeneral(static_cast<double>(value), 7); }
std::u16string FormatDouble(double value) { return FormatGeneral(value, 15); }

std::u16string FormatInteger(int64_t value) { return ToUtf16(std::to_string(value)); }
std::u16string FormatUnsigned(uint64_t value) { return ToUtf16(std::to_string(value)); }

}  // namespace CppInterpreter
