// Calendar date-times in ticks of 100 ns since 0001-01-01 00:00, in the proleptic Gregorian
// calendar. A DateTime carries no zone: Now and Today are local (UTC plus the settable offset),
// UtcNow is UTC. "Now" comes from the system clock unless a test fixes it; a fixed now then moves
// on with the loop's real time, so virtual frames advance it too.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

class DateTime {
 public:
  static constexpr int64_t TICKS_PER_MILLISECOND = 10'000;
  static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
  static constexpr int64_t TICKS_PER_DAY = 864'000'000'000;
  static const DateTime MinValue;
  static const DateTime MaxValue;  // 9999-12-31 23:59:59.9999999

  constexpr DateTime() = default;
  // Out-of-range ticks are clamped into [MinValue, MaxValue].
  static DateTime FromTicks(int64_t ticks);
  // Nullopt for a date that does not exist (month 13, 30 February, year 0).
  static std::optional<DateTime> Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                      int millisecond = 0);

  static DateTime Now();
  static DateTime UtcNow();
  static DateTime Today();
  // The ticks of Now, as a seed the board's randomSeed reads.
  static int64_t LocalTicks() { return Now().ticks(); }
  // "2024-03-02", "2024-03-02T10:20:30[.fff][Z|±hh:mm]" (or a space for T), converted to local
  // time; a text without a zone is UTC.
  static std::optional<DateTime> ParseIso(std::string_view text);

  // Minutes east of UTC for local times; the machine's own offset by default.
  static void SetTimeZoneOffset(int minutes);
  static int timeZoneOffsetMinutes();
  // Fixes UtcNow at utc from this moment of the loop's real time on; nullopt returns to the clock.
  static void SetUtcNow(std::optional<DateTime> utc);

  int64_t ticks() const { return ticks_; }
  int year() const;
  int month() const;
  int day() const;
  int hour() const;
  int minute() const;
  int second() const;
  int millisecond() const;
  int dayOfWeek() const;  // 0 is Sunday
  DateTime date() const { return FromTicks(ticks_ - ticks_ % TICKS_PER_DAY); }

  DateTime AddTicks(int64_t ticks) const { return FromTicks(ticks_ + ticks); }
  DateTime AddSeconds(double seconds) const;
  DateTime AddDays(double days) const { return AddSeconds(days * 86400); }
  DateTime ToLocal() const;  // from UTC, by the offset
  DateTime ToUtc() const;    // from local

  auto operator<=>(const DateTime&) const = default;

 private:
  constexpr explicit DateTime(int64_t ticks) : ticks_(ticks) {}
  int64_t ticks_ = 0;
};

inline constexpr DateTime DateTime::MinValue{};
inline constexpr DateTime DateTime::MaxValue{3'155'378'975'999'999'999};

}  // namespace engine
