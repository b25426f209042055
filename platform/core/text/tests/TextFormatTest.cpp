/*
 * Checks how numbers, dates and time spans become text, and how numbers and dates are read back,
 * under several cultures. Tests that change the current culture, the time zone offset or the clock
 * run in the CultureTest fixture, because that state is shared between tests. The others name
 * their culture or use calls that take none. Larger sets of inputs are tables walked in a loop,
 * where SCOPED_TRACE names the failing row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/loop/Loop.h"
#include "platform/core/text/Culture.h"
#include "platform/core/text/DateTime.h"
#include "platform/core/text/TextFormat.h"

namespace engine {
namespace {

// Resets the loop on both sides of a test: before it, so that nothing left by a test outside the
// fixture matters, and after it, so that its own culture does not leak into the next.
class CultureTest : public ::testing::Test {
 protected:
  void SetUp() override { Loop::Reset(); }
  void TearDown() override { Loop::Reset(); }
};

// For valid dates only, since value() unwraps Make's result unchecked; tests of bad dates call
// Make directly.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return DateTime::Make(y, mo, d, h, mi, s, ms).value();
}

TEST(DateTime, CalendarFieldsAndInvalidDates) {
  // A leap day two seconds before midnight, so that AddSeconds(2) has to carry through the day
  // into 1 March.
  DateTime t = At(2024, 2, 29, 23, 59, 58, 125);
  EXPECT_EQ(t.year(), 2024);
  EXPECT_EQ(t.month(), 2);
  EXPECT_EQ(t.day(), 29);
  EXPECT_EQ(t.hour(), 23);
  EXPECT_EQ(t.minute(), 59);
  EXPECT_EQ(t.second(), 58);
  EXPECT_EQ(t.millisecond(), 125);
  EXPECT_EQ(t.dayOfWeek(), 4);  // a Thursday
  EXPECT_EQ(t.AddSeconds(2).day(), 1);
  EXPECT_EQ(t.AddSeconds(2).month(), 3);
  EXPECT_EQ(t.date(), At(2024, 2, 29));
  // Ticks are 100 ns counted from 1 January of year 1: 719162 days of 864000000000 ticks each.
  EXPECT_EQ(At(1970, 1, 1).ticks(), 621355968000000000);
  EXPECT_EQ(At(1, 1, 1), DateTime::MinValue);
  EXPECT_EQ(At(9999, 12, 31, 23, 59, 59, 999).year(), 9999);
  // Stepping below the range stays at MinValue instead of wrapping, and a NaN step gives MinValue
  // even from MaxValue.
  EXPECT_EQ(DateTime::MinValue.AddDays(-1), DateTime::MinValue);
  EXPECT_EQ(DateTime::MaxValue.AddSeconds(std::nan("")), DateTime::MinValue);
  // Each date breaks one rule: 29 February outside a leap year, month 13, year 0, 31 April, hour
  // 24.
  for (auto bad : {DateTime::Make(2023, 2, 29), DateTime::Make(2024, 13, 1), DateTime::Make(0, 1, 1),
                   DateTime::Make(2024, 4, 31), DateTime::Make(2024, 1, 1, 24)})
    EXPECT_FALSE(bad);
}

TEST_F(CultureTest, ParseIsoConvertsToLocalAndTakesZonelessTextAsUtc) {
  // The offset is in minutes, so local time here is UTC+9. A text at +09:00 therefore keeps its
  // hour, while 22:00 at -02:00 is midnight UTC and reads as 09:00 on the next day. A bare date is
  // midnight UTC, hence 09:00 local.
  DateTime::SetTimeZoneOffset(9 * 60);
  const struct {
    const char* text;
    std::optional<DateTime> local;
  } cases[] = {
      {"2024-03-02T10:20:30Z", At(2024, 3, 2, 19, 20, 30)},
      {"2024-03-02T10:20:30", At(2024, 3, 2, 19, 20, 30)},
      {"2024-03-02T10:20:30.5+09:00", At(2024, 3, 2, 10, 20, 30, 500)},
      {"2024-03-02 22:00:00-02:00", At(2024, 3, 3, 9)},
      {"2024-03-02", At(2024, 3, 2, 9)},
      {"2024-03-02T10:20", At(2024, 3, 2, 19, 20)},
      {"2024-02-30T00:00:00Z", std::nullopt},
      {"2024-3-2", std::nullopt},
      {"", std::nullopt},
      {"2024-03-02T10:20:30Zjunk", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DateTime::ParseIso(c.text), c.local);
  }
}

TEST_F(CultureTest, FixedNowMovesWithTheLoopsRealTime) {
  // At UTC-5, 03:00 on 1 January is still 22:00 on 31 December, so Today must take the local date
  // and not the UTC one.
  DateTime::SetTimeZoneOffset(-5 * 60);
  DateTime::SetUtcNow(At(2024, 1, 1, 3, 0, 0));
  EXPECT_EQ(DateTime::Now(), At(2023, 12, 31, 22));
  EXPECT_EQ(DateTime::Today(), At(2023, 12, 31));
  // 25 frames of 0.02 s move the fixed clock by 500 ms.
  Loop::RunFrames(25, 0.02);
  EXPECT_EQ(DateTime::UtcNow(), At(2024, 1, 1, 3, 0, 0, 500));
  EXPECT_EQ(DateTime::LocalTicks(), DateTime::Now().ticks());
}

TEST_F(CultureTest, NumberParsingFollowsTheCulture) {
  // A group separator after a digit is skipped without checking group sizes, so "2,5" is 25 in
  // en-US but 2.5 in de-DE; a leading one fails. A number too large for a float gives nullopt, not
  // infinity.
  const struct {
    const char* culture;
    const char* text;
    std::optional<float> value;
  } cases[] = {
      {"de-DE", "2,5", 2.5f},          {"en-US", "2.5", 2.5f},      {"en-US", "2,5", 25.0f},
      {"de-DE", "1.234,5", 1234.5f},   {"ko-KR", " -1.5e3 ", -1500}, {"en-US", "+.5", 0.5f},
      {"en-US", "", std::nullopt},     {"en-US", "abc", std::nullopt}, {"en-US", "1.2.3", std::nullopt},
      {"en-US", "1e", std::nullopt},   {"en-US", ",5", std::nullopt},  {"en-US", "1e999", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.culture << " \"" << c.text << "\"");
    EXPECT_EQ(Culture::Find(c.culture)->ParseFloat(c.text), c.value);
  }
}

TEST_F(CultureTest, IntegerParsingTakesSignAndDigitsOnly) {
  const Culture& c = Culture::Current();
  EXPECT_EQ(c.name, "en-US");
  EXPECT_EQ(c.ParseInt(" 42 "), 42);
  EXPECT_EQ(c.ParseInt("+7"), 7);
  EXPECT_EQ(c.ParseInt("-2147483648"), std::numeric_limits<int32_t>::min());
  // The first text is one past the int32 maximum. Group separators, which ParseFloat accepts, are
  // refused here.
  for (const char* bad : {"2147483648", "4.2", "", " ", "-", "1,000", "12a", "0x10"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(c.ParseInt(bad), std::nullopt);
  }
  EXPECT_EQ(c.ParseInt64("9223372036854775807"), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(c.ParseInt64("9223372036854775808"), std::nullopt);
}

TEST_F(CultureTest, CurrentCultureIsSettableAndResets) {
  // A failed SetCurrent leaves the current culture as it was.
  EXPECT_FALSE(Culture::SetCurrent("xx-XX"));
  EXPECT_EQ(Culture::Current().name, "en-US");
  ASSERT_TRUE(Culture::SetCurrent("de-DE"));
  EXPECT_EQ(Culture::Current().ParseFloat("2,5"), 2.5f);
  // The default culture argument is evaluated at each call, so General follows the change just
  // made.
  EXPECT_EQ(text::General(2.5, 15), "2,5");
  EXPECT_EQ(text::General(2.5, 15, Culture::Invariant()), "2.5");
  Loop::Reset();
  EXPECT_EQ(Culture::Current().name, "en-US");
}

TEST_F(CultureTest, DefaultDateTextRoundTripsInEachCulture) {
  const struct {
    const char* culture;
    const char* text;
  } cases[] = {
      {"en-US", "3/2/2024 2:05:09 PM"},
      {"de-DE", "02.03.2024 14:05:09"},
      {"ko-KR", "2024-03-02 오후 2:05:09"},
      {"", "03/02/2024 14:05:09"},
  };
  DateTime t = At(2024, 3, 2, 14, 5, 9);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.culture);
    const Culture& culture = *Culture::Find(c.culture);
    EXPECT_EQ(culture.FormatDateTime(t), c.text);
    EXPECT_EQ(culture.ParseDateTime(c.text), t);
  }
  const Culture& us = *Culture::Find("en-US");
  // Midnight is hour 12 AM on the 12-hour clock, and must read back as hour 0.
  EXPECT_EQ(us.FormatDateTime(At(2024, 3, 2)), "3/2/2024 12:00:00 AM");
  EXPECT_EQ(us.ParseDateTime("3/2/2024 12:00:00 AM"), At(2024, 3, 2));
  // Hour 13 does not exist beside a PM designator; the last text below fits the pattern but names
  // 30 February.
  EXPECT_EQ(us.ParseDateTime("3/2/2024 13:00:00 PM"), std::nullopt);
  EXPECT_EQ(us.ParseDateTime("02.03.2024 14:05:09"), std::nullopt);
  EXPECT_EQ(us.ParseDateTime("2/30/2024 1:00:00 AM"), std::nullopt);
}

// 0.1f widened to double shows its float error at 15 digits and hides it at 7. The exponent form
// starts where the exponent reaches the precision: 1234567 has exponent 6 and stays plain at 7,
// 12345678 has 7 and does not.
TEST(Text, GeneralFormat) {
  const struct {
    double v;
    int precision;
    const char* text;
  } cases[] = {
      {0.1f, 7, "0.1"},          {0.1f, 15, "0.100000001490116"}, {1, 7, "1"},
      {2.5, 15, "2.5"},          {100, 7, "100"},                 {0.00001, 7, "1E-05"},
      {0.0001, 7, "0.0001"},     {12345678.0f, 7, "1.234568E+07"}, {1234567, 7, "1234567"},
      {-0.5, 15, "-0.5"},        {1e15, 15, "1E+15"},             {123456789012345.0, 15, "123456789012345"},
      {1.0 / 3, 15, "0.333333333333333"}, {0, 7, "0"},            {std::nan(""), 7, "NaN"},
      {-INFINITY, 7, "-Infinity"}, {4.7, 15, "4.7"},              {99.9, 15, "99.9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.v << " G" << c.precision);
    EXPECT_EQ(text::General(c.v, c.precision, Culture::Invariant()), c.text);
  }
}

TEST(Text, FixedRoundsHalvesAwayFromZero) {
  const Culture& us = *Culture::Find("en-US");
  EXPECT_EQ(text::Fixed(12.345678, 2, us), "12.35");
  EXPECT_EQ(text::Fixed(10000 / 1e6, 2, us), "0.01");
  EXPECT_EQ(text::Fixed(42.5f, 2, us), "42.50");
  EXPECT_EQ(text::Fixed(0.125, 2, us), "0.13");
  EXPECT_EQ(text::Fixed(-0.125, 2, us), "-0.13");
  // The float lies just below 2.675; taking it to 7 digits first restores the half, which then
  // rounds up.
  EXPECT_EQ(text::Fixed(2.675f, 2, us), "2.68");
  EXPECT_EQ(text::Fixed(2.5, 0, us), "3");
  // A negative value that rounds to zero loses its sign.
  EXPECT_EQ(text::Fixed(-0.001, 2, us), "0.00");
  EXPECT_EQ(text::Fixed(9.999, 2, us), "10.00");
  EXPECT_EQ(text::Fixed(0.0004, 3, us), "0.000");
  EXPECT_EQ(text::Fixed(0.0005, 3, us), "0.001");
  EXPECT_EQ(text::Fixed(5, 1, us), "5.0");
  EXPECT_EQ(text::Fixed(int64_t{-1234567890123}, 0, us), "-1234567890123");
  // Past the int64 range, so the digits cannot come from an integer conversion.
  EXPECT_EQ(text::Fixed(1e20, 1, us), "100000000000000000000.0");
  EXPECT_EQ(text::Fixed(std::nan(""), 2, us), "NaN");
  EXPECT_EQ(text::Fixed(3.14159, 2, *Culture::Find("de-DE")), "3,14");
}

TEST(Text, GroupedPadAndTimeSpan) {
  const Culture& us = *Culture::Find("en-US");
  EXPECT_EQ(text::Grouped(1234.5, 2, 1, us), "1,234.50");
  EXPECT_EQ(text::Grouped(3.5f, 2, 1, us), "3.50");
  EXPECT_EQ(text::Grouped(1234567, 0, 1, us), "1,234,567");
  // Rounding comes before grouping, as the carry creates a new group.
  EXPECT_EQ(text::Grouped(999.999, 2, 1, us), "1,000.00");
  EXPECT_EQ(text::Grouped(-123456, 0, 1, us), "-123,456");
  EXPECT_EQ(text::Grouped(1, 0, 2, us), "01");
  EXPECT_EQ(text::Grouped(12, 0, 2, us), "12");
  EXPECT_EQ(text::Grouped(1234.5, 2, 1, *Culture::Find("de-DE")), "1.234,50");

  EXPECT_EQ(text::Pad(5, 2), "05");
  EXPECT_EQ(text::Pad(-5, 2), "-05");
  EXPECT_EQ(text::Pad(123, 2), "123");
  // This value has no positive int64 counterpart, so its sign cannot be removed by plain negation.
  EXPECT_EQ(text::Pad(std::numeric_limits<int64_t>::min(), 2), "-9223372036854775808");

  EXPECT_EQ(text::TimeSpan(3725.5), "01:02:05");
  EXPECT_EQ(text::TimeSpan(0), "00:00:00");
  EXPECT_EQ(text::TimeSpan(90000), "25:00:00");
  // Truncation toward zero makes this -61 s, not -62; NaN below reads as zero.
  EXPECT_EQ(text::TimeSpan(-61.9), "-00:01:01");
  EXPECT_EQ(text::TimeSpan(std::nan("")), "00:00:00");
}

TEST(Text, DatePatternsUseEnglishNames) {
  DateTime t = At(2024, 3, 2, 9, 5, 7, 250);
  const Culture& ko = *Culture::Find("ko-KR");
  EXPECT_EQ(text::FormatDate(t, "ddd, dd MMM yyy HH:mm:ss", ko), "Sat, 02 Mar 2024 09:05:07");
  EXPECT_EQ(text::FormatDate(t, "yyyy. MM. dd ", ko), "2024. 03. 02 ");
  // Quoted "at" and the escaped h are copied as they stand, while fff prints the 250 ms.
  EXPECT_EQ(text::FormatDate(t, "dddd d MMMM yy, h:mm tt 'at' fff\\h", *Culture::Find("en-US")),
            "Saturday 2 March 24, 9:05 AM at 250h");
  // The pattern has no fraction, so the expected time lacks t's 250 ms.
  EXPECT_EQ(text::ParseDate("Sat, 02 Mar 2024 09:05:07", "ddd, dd MMM yyy HH:mm:ss", ko), At(2024, 3, 2, 9, 5, 7));
}

}  // namespace
}  // namespace engine
