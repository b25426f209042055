// The culture table and the culture's number and date parsers.
#include "platform/core/text/Culture.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/loop/ResetOnLoop.h"
#include "platform/core/text/TextFormat.h"

namespace engine {
namespace {

// Variants are data: one row per culture.
const Culture CULTURES[] = {
    {.name = "",
     .decimalSeparator = ".",
     .groupSeparator = ",",
     .dateTimePattern = "MM/dd/yyyy HH:mm:ss",
     .amDesignator = "AM",
     .pmDesignator = "PM"},
    {.name = "en-US",
     .decimalSeparator = ".",
     .groupSeparator = ",",
     .dateTimePattern = "M/d/yyyy h:mm:ss tt",
     .amDesignator = "AM",
     .pmDesignator = "PM"},
    {.name = "de-DE",
     .decimalSeparator = ",",
     .groupSeparator = ".",
     .dateTimePattern = "dd.MM.yyyy HH:mm:ss",
     .amDesignator = "",
     .pmDesignator = ""},
    {.name = "ko-KR",
     .decimalSeparator = ".",
     .groupSeparator = ",",
     .dateTimePattern = "yyyy-MM-dd tt h:mm:ss",
     .amDesignator = "오전",
     .pmDesignator = "오후"},
};

// Must name a row of CULTURES: CultureState looks it up without a check, and Current dereferences
// the result.
constexpr std::string_view DEFAULT_CULTURE = "en-US";

struct CultureState {
  const Culture* current = Culture::Find(DEFAULT_CULTURE);
};

// Hands out the stored pointer by reference, so SetCurrent assigns to the very slot that Current
// reads.
const Culture*& CurrentPointer() {
  static ResetOnLoop<CultureState> state;
  return state->current;
}

// Six ASCII characters, tested byte by byte without the C locale. A multi-byte space such as
// U+00A0 is not trimmed and makes a number malformed.
bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The result is a view into the caller's text, not a copy.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

template <typename Int>
std::optional<Int> ParseInteger(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    // One sign is taken off here. A plus is not put back, because from_chars accepts only a minus.
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // Checking the digits first also refuses a second sign: "+-5" leaves "-5" here, which from_chars
  // would otherwise read.
  for (char c : text)
    if (!IsDigit(c)) return std::nullopt;
  // Parse with the sign attached so that the most negative value fits.
  std::string signedText = (negative ? "-" : "") + std::string(text);
  Int value{};
  auto [end, error] = std::from_chars(signedText.data(), signedText.data() + signedText.size(), value);
  // Out-of-range text ends here, for example "2147483648" for int32_t, while "-2147483648" passes.
  if (error != std::errc() || end != signedText.data() + signedText.size()) return std::nullopt;
  return value;
}

// Rewrites a culture number as a C number ("-1234.5e3"), or nullopt when it is not one.
std::optional<std::string> NormalizeNumber(std::string_view text, const Culture& culture) {
  // In de-DE, "1.234,5" becomes "1234.5": the dots are dropped and the comma is written as a
  // point.
  text = Trim(text);
  std::string out;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    if (text[0] == '-') out += '-';
    text.remove_prefix(1);
  }
  bool digits = false, fraction = false;
  while (!text.empty()) {
    char c = text[0];
    if (IsDigit(c)) {
      out += c;
      digits = true;
      text.remove_prefix(1);
    } else if (!fraction && text.starts_with(culture.decimalSeparator)) {
      out += '.';
      // From here on neither separator is accepted, so in "1.2.3" the second point stops the loop
      // and the leftover text fails below.
      fraction = true;
      text.remove_prefix(culture.decimalSeparator.size());
    } else if (!fraction && digits && !culture.groupSeparator.empty() && text.starts_with(culture.groupSeparator)) {
      // Group separators are skipped without counting the digits between them: in en-US both
      // "1,234" and "12,34" read as 1234.
      text.remove_prefix(culture.groupSeparator.size());
    } else {
      break;
    }
  }
  // At least one digit must stand before any exponent; a lone sign or "." is no number, but ".5"
  // is.
  if (!digits) return std::nullopt;
  if (!text.empty() && (text[0] == 'e' || text[0] == 'E')) {
    out += 'e';
    text.remove_prefix(1);
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
      // Unlike the leading sign, a plus in the exponent is kept, since from_chars accepts it
      // there.
      out += text[0];
      text.remove_prefix(1);
    }
    // Refuses "1e" and "1e+". An exponent followed by something other than a digit is caught by
    // the leftover check below.
    if (text.empty()) return std::nullopt;
    while (!text.empty() && IsDigit(text[0])) {
      out += text[0];
      text.remove_prefix(1);
    }
  }
  if (!text.empty()) return std::nullopt;
  return out;
}

template <typename Float>
std::optional<Float> ParseFloating(std::string_view text, const Culture& culture) {
  auto normalized = NormalizeNumber(text, culture);
  if (!normalized) return std::nullopt;
  Float value{};
  const char* begin = normalized->data();
  const char* end = begin + normalized->size();
  auto [stop, error] = std::from_chars(begin, end, value);
  // A value too large for Float, such as "1e999", gives nullopt rather than infinity.
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

const Culture& Culture::Current() { return *CurrentPointer(); }
// Depends on the invariant row staying first in the table.
const Culture& Culture::Invariant() { return CULTURES[0]; }

// The match is exact and case-sensitive. The pointer refers to the static table, so callers
// neither own nor free it.
const Culture* Culture::Find(std::string_view name) {
  for (const auto& culture : CULTURES)
    if (culture.name == name) return &culture;
  return nullptr;
}

bool Culture::SetCurrent(std::string_view name) {
  const Culture* culture = Find(name);
  if (!culture) return false;
  // Reached only after a successful lookup, so the stored pointer is never set to null here.
  CurrentPointer() = culture;
  return true;
}

// Integers ignore the culture: a group separator makes the text malformed in every culture.
std::optional<int32_t> Culture::ParseInt(std::string_view text) const { return ParseInteger<int32_t>(text); }
std::optional<int64_t> Culture::ParseInt64(std::string_view text) const { return ParseInteger<int64_t>(text); }
std::optional<float> Culture::ParseFloat(std::string_view text) const { return ParseFloating<float>(text, *this); }
std::optional<double> Culture::ParseDouble(std::string_view text) const {
  return ParseFloating<double>(text, *this);
}

std::string Culture::FormatDateTime(const DateTime& value) const {
  return text::FormatDate(value, dateTimePattern, *this);
}

std::optional<DateTime> Culture::ParseDateTime(std::string_view text) const {
  // ParseDate accepts no text beyond its pattern, so outer white space has to go first.
  return text::ParseDate(Trim(text), dateTimePattern, *this);
}

}  // namespace engine
