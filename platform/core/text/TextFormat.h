// Number and date texts as the app shows them. Numbers use a culture's separators (the current
// one unless given); rounding to a number of decimals goes half away from zero, after the value is
// first taken to the digits its type holds (7 significant for float, 15 for double), so 2.675f
// shows as 2.68. Date patterns use English day and month names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/text/Culture.h"
#include "platform/core/text/DateTime.h"

namespace engine::text {

namespace detail {
// A finite value as significant digits d1d2d3... and the exponent of d1 (v = 0.d1d2... × 10^(e+1)).
struct Decimal {
  bool negative = false;
  std::string digits;  // no leading zeros; empty for zero
  int exponent = 0;
  std::string nonFinite;  // "NaN", "Infinity" or "-Infinity" for a non-finite value
};
Decimal DigitsOf(double v, int significant);
Decimal DigitsOf(int64_t v);
std::string FormatFixed(const Decimal& d, int decimals, int minIntegerDigits, bool grouped, const Culture& culture);

template <typename T>
Decimal DigitsOfValue(T v) {
  if constexpr (std::is_integral_v<T>)
    return DigitsOf(static_cast<int64_t>(v));
  else
    return DigitsOf(static_cast<double>(v), std::is_same_v<T, float> ? 7 : 15);
}
}  // namespace detail

// v with exactly `decimals` digits after the separator ("0.00" for 2): 12.345678 gives "12.35".
template <typename T>
  requires std::is_arithmetic_v<T>
std::string Fixed(T v, int decimals, const Culture& culture = Culture::Current()) {
  return detail::FormatFixed(detail::DigitsOfValue(v), decimals, 1, false, culture);
}

// As Fixed, with group separators and at least minIntegerDigits integer digits: Grouped(1234.5, 2)
// gives "1,234.50" and Grouped(1, 0, 2) gives "01".
template <typename T>
  requires std::is_arithmetic_v<T>
std::string Grouped(T v, int decimals, int minIntegerDigits = 1, const Culture& culture = Culture::Current()) {
  return detail::FormatFixed(detail::DigitsOfValue(v), decimals, minIntegerDigits, true, culture);
}

// The general format: the shortest text of v rounded to `precision` significant digits (7 for a
// float, 15 for a double), no trailing zeros, and the exponent form ("1E-05", "1.234568E+07") when
// the exponent is below -4 or at least the precision.
std::string General(double v, int precision, const Culture& culture = Culture::Current());

// At least `digits` digits, a minus sign before them: Pad(5, 2) gives "05", Pad(-5, 2) "-05".
std::string Pad(int64_t v, int digits);

// Whole seconds (toward zero) as "hh:mm:ss"; hours are not wrapped at a day, so 90000 s is "25:00:00".
std::string TimeSpan(double seconds);

// Pattern letters: d dd ddd dddd, M MM MMM MMMM, y yy yyy yyyy, h hh (12-hour), H HH, m mm, s ss,
// f... (fractions), t tt (the culture's AM/PM designator); text in quotes and \-escaped characters
// are literal, as is every other character.
std::string FormatDate(const DateTime& value, std::string_view pattern, const Culture& culture = Culture::Current());
// Reads a text written with the same pattern (one or two digits where the pattern has one letter).
std::optional<DateTime> ParseDate(std::string_view text, std::string_view pattern,
                                  const Culture& culture = Culture::Current());

}  // namespace engine::text
