// Number rounding and grouping, and the date pattern language.
#include "platform/core/text/TextFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace engine::text {
namespace detail {

// Splits v into significant digits and the power of ten of the first one: -1234.5 at 15 digits
// gives negative, "12345" and exponent 3. Trailing zeros are dropped, and empty digits stand for
// zero, which the formatters test for.
Decimal DigitsOf(double v, int significant) {
  Decimal d;
  if (std::isnan(v) || std::isinf(v)) {
    // The formatters return this text as it is, so it has to be set before any digit work.
    d.nonFinite = std::isnan(v) ? "NaN" : (v < 0 ? "-Infinity" : "Infinity");
    return d;
  }
  if (v == 0) return d;
  significant = std::clamp(significant, 1, 17);
  char buffer[64];
  // The precision counts digits after the point, and one digit stands before it, hence significant
  // - 1.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, significant - 1);
  std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));  // "-1.2345e+07"
  if (text[0] == '-') {
    d.negative = true;
    text.remove_prefix(1);
  }
  size_t e = text.find('e');
  for (char c : text.substr(0, e))
    if (c != '.') d.digits += c;
  // atoi accepts the plus of "+07", which from_chars would refuse.
  d.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Gives the same form as the double version but keeps all digits: 1200 becomes "12" with exponent
// 3.
Decimal DigitsOf(int64_t v) {
  Decimal d;
  if (v == 0) return d;
  d.negative = v < 0;
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  // Skipping the written minus avoids negating v, which would overflow for the most negative
  // value.
  std::string text(buffer + (d.negative ? 1 : 0), result.ptr);
  // Taken while the trailing zeros are still there, because they count towards the size of the
  // number.
  d.exponent = static_cast<int>(text.size()) - 1;
  while (!text.empty() && text.back() == '0') text.pop_back();
  d.digits = text;
  return d;
}

namespace {

// Rounds to `decimals` places, half away from zero, on the decimal digits themselves.
void RoundAt(Decimal& d, int decimals) {
  // For 1234.567 at 2 places the exponent is 3, so 3 + 1 + 2 = 6 digits stay, and the seventh,
  // '7', rounds the result up to 1234.57.
  long keep = static_cast<long>(d.exponent) + 1 + decimals;  // digits that stay
  // Nothing lies beyond the kept digits, so nothing is rounded. The return also guarantees that
  // the index on the next line exists.
  if (keep >= static_cast<long>(d.digits.size())) return;
  // Read before the digits are cut off. With keep 0 the first digit decides: 0.5 at 0 places
  // rounds up to 1.
  bool up = keep >= 0 && d.digits[static_cast<size_t>(keep)] >= '5';
  // The first digit lies more than one place below the last kept one, so the value is under a
  // tenth of that unit and becomes zero: 0.05 at 0 places.
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  d.digits.resize(static_cast<size_t>(keep));
  if (up) {
    int i = static_cast<int>(keep) - 1;
    // Carries through nines: 9.99 at 1 place keeps "99", which turns into "00".
    for (; i >= 0 && d.digits[static_cast<size_t>(i)] == '9'; --i) d.digits[static_cast<size_t>(i)] = '0';
    if (i >= 0) {
      ++d.digits[static_cast<size_t>(i)];
    } else {
      // Every kept digit was a nine, or none was kept. A new leading 1 moves the number up a power
      // of ten, so 9.99 becomes "1" with exponent 1, which is 10.
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

std::string Group(const std::string& integer, const std::string& separator) {
  std::string out;
  for (size_t i = 0; i < integer.size(); ++i) {
    // A separator goes in wherever a multiple of three digits remains: "1234567" becomes
    // 1,234,567. The test i > 0 keeps one from leading "123".
    if (i > 0 && (integer.size() - i) % 3 == 0) out += separator;
    out += integer[i];
  }
  return out;
}

}  // namespace

std::string FormatFixed(const Decimal& value, int decimals, int minIntegerDigits, bool grouped,
                        const Culture& culture) {
  if (!value.nonFinite.empty()) return value.nonFinite;
  decimals = std::clamp(decimals, 0, 99);
  // A copy, because RoundAt changes the digits in place.
  Decimal d = value;
  RoundAt(d, decimals);
  std::string integer, fraction;
  // A value rounded away to zero still carries its old exponent, which means nothing without
  // digits.
  int exponent = d.digits.empty() ? 0 : d.exponent;
  for (int place = std::max(exponent, 0); place >= 0; --place) {
    size_t index = static_cast<size_t>(exponent - place);
    // The digit for a place sits at exponent - place. For 0.05 that is -2 at place 0, which wraps
    // around as size_t, so the signed test has to come first. Places without a digit print '0'.
    integer += exponent - place >= 0 && index < d.digits.size() ? d.digits[index] : '0';
  }
  for (int place = -1; place >= -decimals; --place) {
    long index = static_cast<long>(exponent) - place;
    // For 1234.5 at 2 places, place -1 reads index 4, the '5', and place -2 lies past the digits
    // and gives '0'.
    fraction += index >= 0 && index < static_cast<long>(d.digits.size()) ? d.digits[static_cast<size_t>(index)] : '0';
  }
  // Leading zeros of a number below one: "0" stays, "00" does not.
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
  // Padding comes before grouping, so the added zeros are grouped too.
  if (static_cast<int>(integer.size()) < minIntegerDigits)
    integer.insert(0, static_cast<size_t>(minIntegerDigits) - integer.size(), '0');
  // The sign is dropped when rounding leaves zero: -0.004 at 2 places is "0.00", not "-0.00".
  std::string out = d.negative && !d.digits.empty() ? "-" : "";
  out += grouped ? Group(integer, culture.groupSeparator) : integer;
  if (decimals > 0) out += culture.decimalSeparator + fraction;
  return out;
}

}  // namespace detail

std::string General(double v, int precision, const Culture& culture) {
  detail::Decimal d = detail::DigitsOf(v, precision);
  if (!d.nonFinite.empty()) return d.nonFinite;
  // Also covers negative zero, which therefore prints without a sign.
  if (d.digits.empty()) return "0";
  std::string out = d.negative ? "-" : "";
  // The exponent is the one after rounding to precision. At 7 digits, 1234567 prints plainly,
  // 12345678 as 1.234568E+07, and 9999999.6 rounds up to 1E+07. On the small side 0.0001 is the
  // last power of ten printed plainly.
  if (d.exponent < -4 || d.exponent >= precision) {
    out += d.digits[0];
    if (d.digits.size() > 1) out += culture.decimalSeparator + d.digits.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    return out + exponent;
  }
  // 0.0012 has exponent -3, so two zeros go between the separator and "12".
  if (d.exponent < 0) return out + "0" + culture.decimalSeparator + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
  size_t integerDigits = static_cast<size_t>(d.exponent) + 1;
  // Puts back the trailing zeros that DigitsOf removed: "12" with exponent 3 prints as 1200.
  if (d.digits.size() <= integerDigits) return out + d.digits + std::string(integerDigits - d.digits.size(), '0');
  return out + d.digits.substr(0, integerDigits) + culture.decimalSeparator + d.digits.substr(integerDigits);
}

// The width covers the digits only, with the sign in front: Pad(-5, 2) is "-05". Longer numbers
// are never cut.
std::string Pad(int64_t v, int digits) {
  // Through unsigned, so that the most negative value has a magnitude.
  uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  std::string text = std::to_string(magnitude);
  digits = std::clamp(digits, 0, 64);
  if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
  return (v < 0 ? "-" : "") + text;
}

std::string TimeSpan(double seconds) {
  // Has to come before the clamp, which would let NaN through to the integer cast.
  if (!std::isfinite(seconds)) seconds = 0;
  // Fractions are cut towards zero, so -0.5 prints as 00:00:00 without a sign. The bounds keep the
  // cast within int64_t.
  double whole = std::trunc(std::clamp(seconds, -9.2e15, 9.2e15));
  int64_t total = static_cast<int64_t>(whole);
  uint64_t magnitude = total < 0 ? 0 - static_cast<uint64_t>(total) : static_cast<uint64_t>(total);
  std::string out = total < 0 ? "-" : "";
  // Hours do not roll over into days: 90061 seconds print as 25:01:01.
  out += Pad(static_cast<int64_t>(magnitude / 3600), 2) + ":" + Pad(static_cast<int64_t>(magnitude / 60 % 60), 2) +
         ":" + Pad(static_cast<int64_t>(magnitude % 60), 2);
  return out;
}

namespace {

constexpr const char* MONTHS[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
// Starts at Sunday to match dayOfWeek. Both name tables are English whatever the culture, and
// their first three letters serve as the abbreviations.
constexpr const char* DAYS[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// One piece of a pattern: a run of one letter, or literal text.
struct Token {
  char letter = 0;  // 0 for literal text
  int count = 0;
  std::string literal;
};

// Case matters: M is the month and m the minute, H the 24-hour and h the 12-hour clock.
bool IsPatternLetter(char c) { return std::string_view("dMyhHmsft").find(c) != std::string_view::npos; }

std::vector<Token> Tokenize(std::string_view pattern) {
  std::vector<Token> tokens;
  auto literal = [&](std::string_view text) {
    // Neighbouring literal pieces, quoted, escaped or plain, are joined into one token.
    if (tokens.empty() || tokens.back().letter != 0) tokens.push_back({});
    tokens.back().literal += text;
  };
  for (size_t i = 0; i < pattern.size();) {
    char c = pattern[i];
    if (IsPatternLetter(c)) {
      size_t j = i;
      while (j < pattern.size() && pattern[j] == c) ++j;
      tokens.push_back({c, static_cast<int>(j - i), {}});
      i = j;
    } else if (c == '\'' || c == '"') {
      size_t end = pattern.find(c, i + 1);
      // A quote that is never closed takes the rest of the pattern as literal text.
      if (end == std::string_view::npos) end = pattern.size();
      literal(pattern.substr(i + 1, end - i - 1));
      // Without the limit, i would pass the end of the pattern after an unclosed quote.
      i = std::min(end + 1, pattern.size());
    } else if (c == '\\' && i + 1 < pattern.size()) {
      literal(pattern.substr(i + 1, 1));
      i += 2;
    } else {
      // Also takes a backslash at the very end of the pattern, which has nothing to escape.
      literal(pattern.substr(i, 1));
      ++i;
    }
  }
  return tokens;
}

// Midnight and noon both show as 12, and 13 becomes 1.
int Hour12(int hour) { return hour % 12 == 0 ? 12 : hour % 12; }

std::string FormatToken(const Token& t, const DateTime& v, const Culture& culture) {
  switch (t.letter) {
    case 0: return t.literal;
    case 'd':
      if (t.count <= 2) return Pad(v.day(), t.count);
      return t.count == 3 ? std::string(DAYS[v.dayOfWeek()], 3) : DAYS[v.dayOfWeek()];
    case 'M':
      if (t.count <= 2) return Pad(v.month(), t.count);
      return t.count == 3 ? std::string(MONTHS[v.month() - 1], 3) : MONTHS[v.month() - 1];
    // One or two letters show the year within its century, so 2005 is "5" or "05". Longer runs set
    // a minimum width for the full year.
    case 'y': return t.count <= 2 ? Pad(v.year() % 100, t.count) : Pad(v.year(), t.count);
    case 'h': return Pad(Hour12(v.hour()), std::min(t.count, 2));
    case 'H': return Pad(v.hour(), std::min(t.count, 2));
    case 'm': return Pad(v.minute(), std::min(t.count, 2));
    case 's': return Pad(v.second(), std::min(t.count, 2));
    case 'f': {
      std::string fraction = Pad(v.ticks() % DateTime::TICKS_PER_SECOND, 7);
      // Cuts rather than rounds: 1,239,999 ticks with "fff" give "123".
      return fraction.substr(0, static_cast<size_t>(std::min(t.count, 7)));
    }
    case 't': {
      const std::string& designator = v.hour() < 12 ? culture.amDesignator : culture.pmDesignator;
      return t.count == 1 ? designator.substr(0, 1) : designator;
    }
  }
  return {};
}

// Reads between minDigits and maxDigits digits.
std::optional<int> ReadNumber(std::string_view& text, int minDigits, int maxDigits) {
  int value = 0, n = 0;
  while (n < maxDigits && n < static_cast<int>(text.size()) && text[static_cast<size_t>(n)] >= '0' &&
         text[static_cast<size_t>(n)] <= '9')
    value = value * 10 + (text[static_cast<size_t>(n++)] - '0');
  // Too few digits leave text untouched; it is shortened only on success.
  if (n < minDigits) return std::nullopt;
  text.remove_prefix(static_cast<size_t>(n));
  return value;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

// Index of the name (full, or its first three letters when abbreviated) that text starts with.
std::optional<int> ReadName(std::string_view& text, const char* const* names, int count, bool abbreviated) {
  for (int i = 0; i < count; ++i) {
    std::string_view name = names[i];
    if (abbreviated) name = name.substr(0, 3);
    // Names are tried in table order and the first match wins, without regard to case.
    if (StartsWithNoCase(text, name)) {
      text.remove_prefix(name.size());
      return i;
    }
  }
  return std::nullopt;
}

}  // namespace

std::string FormatDate(const DateTime& value, std::string_view pattern, const Culture& culture) {
  std::string out;
  for (const Token& t : Tokenize(pattern)) out += FormatToken(t, value, culture);
  return out;
}

std::optional<DateTime> ParseDate(std::string_view text, std::string_view pattern, const Culture& culture) {
  // Fields that the pattern lacks keep these values, so a time-only pattern gives a time on
  // 0001-01-01.
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int64_t fractionTicks = 0;
  // Kept until the end because the designator may stand before the hour, as in ko-KR's "tt
  // h:mm:ss".
  std::optional<bool> pm;
  for (const Token& t : Tokenize(pattern)) {
    std::optional<int> n;
    int width = t.count == 1 ? 2 : t.count;
    switch (t.letter) {
      case 0:
        if (!text.starts_with(t.literal)) return std::nullopt;
        text.remove_prefix(t.literal.size());
        // The branches that read no number leave with continue, since the test after the switch
        // treats an empty n as failure.
        continue;
      case 'd':
        if (t.count >= 3) {
          // The weekday name must be a real one but is not compared with the date.
          if (!ReadName(text, DAYS, 7, t.count == 3)) return std::nullopt;
          continue;
        }
        // The 0 is a placeholder; an empty n fails after the switch before day is used.
        n = ReadNumber(text, 1, 2), day = n.value_or(0);
        break;
      case 'M':
        if (t.count >= 3) {
          n = ReadName(text, MONTHS, 12, t.count == 3);
          month = n.value_or(0) + 1;
        } else {
          n = ReadNumber(text, 1, 2), month = n.value_or(0);
        }
        break;
      case 'y':
        n = ReadNumber(text, 1, std::max(width, 4));
        year = n.value_or(0);
        // Two-digit years turn at 50: 49 is 2049 and 50 is 1950.
        if (t.count <= 2 && n) year += year < 50 ? 2000 : 1900;
        break;
      case 'h':
      case 'H': n = ReadNumber(text, 1, 2), hour = n.value_or(0); break;
      case 'm': n = ReadNumber(text, 1, 2), minute = n.value_or(0); break;
      case 's': n = ReadNumber(text, 1, 2), second = n.value_or(0); break;
      case 'f':
        n = ReadNumber(text, t.count, t.count);
        // Scales to ticks by the number of digits: "123" for "fff" is 123 * 10^4 = 1,230,000
        // ticks.
        if (n) fractionTicks = *n * static_cast<int64_t>(std::pow(10, 7 - std::min(t.count, 7)));
        break;
      case 't':
        // FormatToken writes nothing for such a culture, so nothing is read here and the hour
        // stays as it is.
        if (culture.amDesignator.empty()) continue;
        if (text.starts_with(culture.amDesignator)) {
          pm = false, text.remove_prefix(culture.amDesignator.size());
        } else if (text.starts_with(culture.pmDesignator)) {
          pm = true, text.remove_prefix(culture.pmDesignator.size());
        } else {
          return std::nullopt;
        }
        continue;
    }
    if (!n) return std::nullopt;
  }
  // The pattern has to account for the whole text.
  if (!text.empty()) return std::nullopt;
  if (pm) {
    if (hour < 1 || hour > 12) return std::nullopt;
    // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15. Without a designator the hour is used
    // as read.
    hour = hour % 12 + (*pm ? 12 : 0);
  }
  // Make refuses what the digit counts let through, such as month 13, 31 April or minute 75.
  auto result = DateTime::Make(year, month, day, hour, minute, second);
  if (!result) return std::nullopt;
  // Added separately because Make takes nothing finer than milliseconds, while "fffffff" reads
  // single ticks.
  return result->AddTicks(fractionTicks);
}

}  // namespace engine::text
