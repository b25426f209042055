// Number and date conventions of a language and region. Culture::Current (en-US unless set) is
// what the platform's number parser and default date text use; texts that other programs read
// (block texts, board messages) use Invariant, whose decimal point is always ".".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/text/DateTime.h"

namespace engine {

struct Culture {
  std::string name;
  std::string decimalSeparator;
  std::string groupSeparator;
  std::string dateTimePattern;  // the default date-and-time text, in the pattern language of text::FormatDate
  std::string amDesignator, pmDesignator;

  static const Culture& Current();
  static const Culture& Invariant();
  // "en-US", "de-DE", "ko-KR" or "" (invariant); null for an unknown name.
  static const Culture* Find(std::string_view name);
  // False (and no change) for an unknown name.
  static bool SetCurrent(std::string_view name);

  // The platform's standard parsers: surrounding white space and a leading sign are allowed;
  // integers take digits only, floats also this culture's decimal and group separators and an
  // exponent. Nullopt for empty, malformed or out-of-range text.
  std::optional<int32_t> ParseInt(std::string_view text) const;
  std::optional<int64_t> ParseInt64(std::string_view text) const;
  std::optional<float> ParseFloat(std::string_view text) const;
  std::optional<double> ParseDouble(std::string_view text) const;

  std::string FormatDateTime(const DateTime& value) const;
  // Reads back what FormatDateTime writes; nullopt for anything else.
  std::optional<DateTime> ParseDateTime(std::string_view text) const;
};

}  // namespace engine
