/*
 * Checks how dates with a UTC offset are read from text, written back, compared and built from
 * calendar fields. Text goes in through TryParseRoundTrip and comes out through ToRoundTrip, so
 * the parsing cases mostly compare strings, while the arithmetic cases compare tick and day
 * counts. Parsing and FromCivil give an empty result for bad input, which is why success is
 * asserted before the value is used in the parsing cases. The tests share no state and can run in
 * any order.
 */
#include "engine/services/date_time.h"

#include <gtest/gtest.h>

namespace {

using engine::DateTime;

// The rows sit at the ends of the range, where a lost tick or a wrong sign shows. In the second
// row the minus applies to the minutes as well as the hours: -(9 * 60 + 30) = -570.
TEST(DateTime, RoundTripTextKeepsEveryTickAndTheOffset) {
  struct Case {
    const char* text;
    int offsetMinutes;
  };
  const Case cases[] = {
      {"2024-05-01T14:03:07.1234567+03:00", 180},
      {"2024-02-29T23:59:59.9999999-09:30", -570},
      {"0001-01-01T00:00:00.0000000+00:00", 0},
      {"9999-12-31T23:59:59.9999999+14:00", 840},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = DateTime::TryParseRoundTrip(c.text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->OffsetMinutes(), c.offsetMinutes);
    EXPECT_EQ(parsed->ToRoundTrip(), c.text);
  }
}

TEST(DateTime, ReadsShortFractionsUtcAndTextsWithoutOffset) {
  // A single fraction digit means tenths, so it is padded on the right: .5 becomes .5000000, not
  // five ticks.
  auto shortFraction = DateTime::TryParseRoundTrip("2024-05-01T14:03:07.5+01:00");
  ASSERT_TRUE(shortFraction);
  EXPECT_EQ(shortFraction->ToRoundTrip(), "2024-05-01T14:03:07.5000000+01:00");
  // The second argument is the offset in minutes for a text that names none. Z names offset 0, so
  // the 120 must be ignored.
  auto utc = DateTime::TryParseRoundTrip("2024-05-01T14:03:07Z", 120);
  ASSERT_TRUE(utc);
  EXPECT_EQ(utc->OffsetMinutes(), 0);
  // Here the 120 applies, and it only labels the reading: the clock fields stay 14:03:07 and are
  // not shifted by two hours.
  auto bare = DateTime::TryParseRoundTrip("2024-05-01T14:03:07", 120);
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->OffsetMinutes(), 120);
  EXPECT_EQ(bare->ToRoundTrip(), "2024-05-01T14:03:07.0000000+02:00");
}

TEST(DateTime, RefusesTextsThatAreNotRoundTripDates) {
  const char* cases[] = {"",
                         "yesterday",
                         "2024-05-01",
                         "2024-05-01 14:03:07",
                         "2024-13-01T00:00:00",
                         "2023-02-29T00:00:00",
                         "2024-05-01T24:00:00",
                         "2024-05-01T14:60:00",
                         "2024-05-01T14:03:07.",
                         "2024-05-01T14:03:07.12345678",
                         "2024-05-01T14:03:07+3:00",
                         "2024-05-01T14:03:07+15:00",
                         "2024-05-01T14:03:07+03:00 ",
                         "0000-01-01T00:00:00"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(DateTime::TryParseRoundTrip(text));
  }
}

TEST(DateTime, ReadingsAtDifferentOffsetsMeasureRealElapsedTime) {
  // Registered at 23:00 in UTC+3; read two days later at 10:00 in UTC-5, which is 2 d 19 h on.
  auto registered = *DateTime::TryParseRoundTrip("2024-05-01T23:00:00.0000000+03:00");
  // In UTC the two readings are 20:00 on 1 May and 15:00 on 4 May, 67 hours apart. Subtracting the
  // clock faces alone would give 59 hours, which is also two whole days, so only the tick check
  // tells the two apart.
  auto later = *DateTime::TryParseRoundTrip("2024-05-04T10:00:00.0000000-05:00");
  EXPECT_EQ(later.TicksSince(registered), int64_t{2 * 24 + 19} * 3600 * DateTime::TICKS_PER_SECOND);
  EXPECT_EQ(later.WholeDaysSince(registered), 2);
  // The same instant converted to the other clock's offset keeps the elapsed time.
  EXPECT_EQ(later.TicksSince(registered.ToOffset(-300)), later.TicksSince(registered));
  EXPECT_EQ(registered.ToOffset(-300).ToRoundTrip(), "2024-05-01T15:00:00.0000000-05:00");
}

// A day counts once it is complete, and a negative span rounds toward zero as well: -1.5 days
// gives -1, where rounding down would give -2.
TEST(DateTime, WholeDaysTruncateTowardZero) {
  auto start = *DateTime::FromCivil(2024, 5, 1, 12, 0, 0);
  struct Case {
    const char* name;
    double seconds;
    int64_t days;
  };
  const Case cases[] = {
      {"same moment", 0, 0},
      {"23 h 59 min", 86340, 0},
      {"exactly a day", 86400, 1},
      {"2 days 23 hours", 2 * 86400 + 23 * 3600, 2},
      {"clock set back a day and a half", -1.5 * 86400, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(start.AddSeconds(c.seconds).WholeDaysSince(start), c.days);
  }
}

TEST(DateTime, MinValueIsYearOneAndCivilFieldsAreChecked) {
  EXPECT_EQ(DateTime::MinValue().ToRoundTrip(), "0001-01-01T00:00:00.0000000+00:00");
  EXPECT_EQ(DateTime::MinValue().LocalTicks(), 0);
  EXPECT_FALSE(DateTime::FromCivil(2024, 2, 30, 0, 0, 0));
  EXPECT_FALSE(DateTime::FromCivil(0, 1, 1, 0, 0, 0));
  // The last argument is the offset in minutes. 15 * 60 = 900 is refused, while 840 (+14:00) is
  // accepted when parsed.
  EXPECT_FALSE(DateTime::FromCivil(2024, 1, 1, 0, 0, 0, 0, 15 * 60));
  auto leap = DateTime::FromCivil(2024, 2, 29, 0, 0, 0);
  ASSERT_TRUE(leap);
  EXPECT_EQ(leap->AddSeconds(86400).ToRoundTrip(), "2024-03-01T00:00:00.0000000+00:00");
}

}  // namespace
