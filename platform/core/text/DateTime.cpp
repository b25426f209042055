// Calendar arithmetic, the settable clock and ISO date parsing.
#include "platform/core/text/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/core/loop/ResetOnLoop.h"
#include "platform/core/loop/Time.h"

namespace engine {
namespace {

// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;
// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t UNIX_EPOCH_DAYS = 719'162;

// The offset in force at this moment, daylight saving included, or 0 when the local time can't be
// read. It is then one fixed offset for all dates, not a time zone with rules.
int MachineOffsetMinutes() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff / 60);
}

struct ClockState {
  int offsetMinutes = MachineOffsetMinutes();
  // While this is set, UtcNow is this value plus the real time passed since fixedAtRealtimeMicros;
  // SetUtcNow writes the two together.
  std::optional<DateTime> fixedUtc;
  int64_t fixedAtRealtimeMicros = 0;
};

ClockState& State() {
  static ResetOnLoop<ClockState> state;
  return *state;
}

// The day of a tick count; <chrono> reads it in the proleptic Gregorian calendar.
std::chrono::sys_days DayOf(int64_t ticks) {
  // Day 719,162 maps to day 0 of <chrono>, 1970-01-01. The division may truncate because a
  // DateTime's ticks are never negative.
  return std::chrono::sys_days(std::chrono::days(ticks / DateTime::TICKS_PER_DAY - UNIX_EPOCH_DAYS));
}

std::chrono::year_month_day CivilOf(int64_t ticks) { return DayOf(ticks); }

DateTime SystemUtcNow() {
  auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
  // One microsecond is ten ticks.
  return DateTime::FromTicks(UNIX_EPOCH_TICKS + micros * 10);
}

// Reads exactly n digits at text[pos]; advances pos.
std::optional<int> Digits(std::string_view text, size_t& pos, size_t n) {
  // On failure pos stays where it was, because it moves only after all n digits are read.
  if (pos + n > text.size()) return std::nullopt;
  int value = 0;
  for (size_t i = 0; i < n; ++i) {
    char c = text[pos + i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  pos += n;
  return value;
}

// Moves pos only on a match, so ParseIso can also use it to test for an optional character.
bool Expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

DateTime DateTime::FromTicks(int64_t ticks) {
  // Every sum made by AddTicks passes through here, so date arithmetic stops at the ends of the
  // calendar instead of leaving it.
  if (ticks < 0) ticks = 0;
  if (ticks > MaxValue.ticks_) ticks = MaxValue.ticks_;
  return DateTime(ticks);
}

std::optional<DateTime> DateTime::Make(int year, int month, int day, int hour, int minute, int second,
                                       int millisecond) {
  // These bounds come before the <chrono> types are built, so that the casts to unsigned never see
  // a negative number.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                   std::chrono::day(static_cast<unsigned>(day))};
  if (!date.ok()) return std::nullopt;  // 30 February, 31 April
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999)
    return std::nullopt;
  // sys_days counts from 1970, so the epoch days are added: 1970-01-02 gives 1 + 719,162.
  int64_t days = std::chrono::sys_days(date).time_since_epoch().count() + UNIX_EPOCH_DAYS;
  int64_t seconds = hour * 3600 + minute * 60 + second;
  return DateTime(days * TICKS_PER_DAY + seconds * TICKS_PER_SECOND + millisecond * TICKS_PER_MILLISECOND);
}

DateTime DateTime::UtcNow() {
  const auto& s = State();
  if (!s.fixedUtc) return SystemUtcNow();
  // Two seconds of real time are 2,000,000 microseconds, which add 20,000,000 ticks.
  return s.fixedUtc->AddTicks((Time::realtimeMicros() - s.fixedAtRealtimeMicros) * 10);
}

DateTime DateTime::Now() { return UtcNow().ToLocal(); }
DateTime DateTime::Today() { return Now().date(); }

// Affects later conversions only; a DateTime already made keeps its ticks.
void DateTime::SetTimeZoneOffset(int minutes) { State().offsetMinutes = minutes; }
int DateTime::timeZoneOffsetMinutes() { return State().offsetMinutes; }

void DateTime::SetUtcNow(std::optional<DateTime> utc) {
  State().fixedUtc = utc;
  // Marks the moment from which elapsed time is counted. With nullopt the mark is set too, but
  // UtcNow does not read it.
  State().fixedAtRealtimeMicros = Time::realtimeMicros();
}

int DateTime::year() const { return static_cast<int>(CivilOf(ticks_).year()); }
int DateTime::month() const { return static_cast<int>(static_cast<unsigned>(CivilOf(ticks_).month())); }
int DateTime::day() const { return static_cast<int>(static_cast<unsigned>(CivilOf(ticks_).day())); }
int DateTime::hour() const { return static_cast<int>(ticks_ % TICKS_PER_DAY / (3600 * TICKS_PER_SECOND)); }
// No reduction to the day is needed: a day is a whole number of hours, so the total minutes modulo
// 60 give the same result.
int DateTime::minute() const { return static_cast<int>(ticks_ / (60 * TICKS_PER_SECOND) % 60); }
int DateTime::second() const { return static_cast<int>(ticks_ / TICKS_PER_SECOND % 60); }
int DateTime::millisecond() const { return static_cast<int>(ticks_ / TICKS_PER_MILLISECOND % 1000); }
// 0001-01-01 was a Monday.
int DateTime::dayOfWeek() const { return static_cast<int>(std::chrono::weekday(DayOf(ticks_)).c_encoding()); }

DateTime DateTime::AddSeconds(double seconds) const {
  double ticks = std::round(seconds * TICKS_PER_SECOND);
  // The whole calendar spans about 3.16e18 ticks, so a larger step would be clamped anyway. The
  // bound also keeps the cast and the later sum within int64_t. NaN gives MinValue.
  if (!(ticks > -4e18 && ticks < 4e18)) return ticks > 0 ? MaxValue : MinValue;  // also NaN
  return AddTicks(static_cast<int64_t>(ticks));
}

// Close to either end of the calendar the sum is clamped, so ToUtc does not undo ToLocal there.
DateTime DateTime::ToLocal() const { return AddTicks(int64_t{State().offsetMinutes} * 60 * TICKS_PER_SECOND); }
DateTime DateTime::ToUtc() const { return AddTicks(-int64_t{State().offsetMinutes} * 60 * TICKS_PER_SECOND); }

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
  size_t pos = 0;
  auto y = Digits(text, pos, 4);
  if (!y || !Expect(text, pos, '-')) return std::nullopt;
  auto mo = Digits(text, pos, 2);
  if (!mo || !Expect(text, pos, '-')) return std::nullopt;
  auto d = Digits(text, pos, 2);
  if (!d) return std::nullopt;
  int h = 0, mi = 0, s = 0, ms = 0;
  int64_t offsetMinutes = 0;
  // The time part is optional; a date alone means midnight UTC.
  if (pos < text.size() && (text[pos] == 'T' || text[pos] == ' ')) {
    ++pos;
    auto hh = Digits(text, pos, 2);
    if (!hh || !Expect(text, pos, ':')) return std::nullopt;
    auto mm = Digits(text, pos, 2);
    if (!mm) return std::nullopt;
    h = *hh, mi = *mm;
    // Seconds are optional as well, and a fraction is read only after them.
    if (Expect(text, pos, ':')) {
      auto ss = Digits(text, pos, 2);
      if (!ss) return std::nullopt;
      s = *ss;
      if (Expect(text, pos, '.')) {
        // Fractions beyond milliseconds are read and dropped.
        size_t start = pos;
        // The first digit is worth 100 ms, so ".5" gives 500. After three digits the scale is 0
        // and further digits add nothing: ".1239" gives 123.
        int scale = 100;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
          ms += (text[pos] - '0') * scale;
          scale /= 10;
          ++pos;
        }
        // A point must be followed by at least one digit.
        if (pos == start) return std::nullopt;
      }
    }
    // Nothing to do for Z, as the offset is already 0; the branch only consumes the letter.
    if (Expect(text, pos, 'Z')) {
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      int sign = text[pos++] == '-' ? -1 : 1;
      auto oh = Digits(text, pos, 2);
      if (!oh) return std::nullopt;
      // The colon is optional, so "+05:30" and "+0530" are read alike.
      Expect(text, pos, ':');
      auto om = Digits(text, pos, 2);
      if (!om) return std::nullopt;
      // The sign covers the minutes too: "-03:30" is -210.
      offsetMinutes = sign * (*oh * 60 + *om);
    }
  }
  if (pos != text.size()) return std::nullopt;
  auto local = Make(*y, *mo, *d, h, mi, s, ms);
  if (!local) return std::nullopt;
  // Subtracting the text's own offset gives UTC, then ToLocal adds ours. With a local offset of 60
  // minutes, 12:00+02:00 becomes 10:00 UTC and then 11:00.
  return local->AddTicks(-offsetMinutes * 60 * TICKS_PER_SECOND).ToLocal();
}

}  // namespace engine
