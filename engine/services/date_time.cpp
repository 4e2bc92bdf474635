/*
 * Converts between calendar fields, tick counts and round-trip text. The ticks count the local
 * reading from the start of year 1, and the UTC offset in minutes is kept beside them. Parsing
 * moves one position through the text from left to right, then leaves the range checks to
 * FromCivil; formatting divides the ticks back into fields.
 */
#include "engine/services/date_time.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

using namespace std::chrono;

constexpr int64_t TICKS_PER_HOUR = 60 * DateTime::TICKS_PER_MINUTE;

// Gives 0 for 1 January of year 1 and 365 for the same day of year 2.
int64_t DaysFromYearOne(year_month_day date) { return (sys_days{date} - sys_days{year{1} / January / 1}).count(); }

// Reads exactly `count` decimal digits at `at`; advances `at`.
bool Digits(std::string_view text, size_t& at, size_t count, int64_t& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (size_t i = 0; i < count; ++i) {
    char c = text[at + i];
    // A failure here leaves `at` unmoved, though `value` may already hold part of the number.
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  at += count;
  return true;
}

bool Expect(std::string_view text, size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

}  // namespace

std::optional<DateTime> DateTime::FromCivil(int y, int mo, int d, int h, int mi, int s, int64_t fraction, int offset) {
  // The signs are checked before the casts to unsigned below; ok() then refuses days the month
  // lacks, such as 30 February.
  if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31) return std::nullopt;
  year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  if (!date.ok()) return std::nullopt;
  // Second 60 is refused, so a leap second cannot be represented.
  if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
  if (fraction < 0 || fraction >= TICKS_PER_SECOND) return std::nullopt;
  if (offset < -MAXIMUM_OFFSET_MINUTES || offset > MAXIMUM_OFFSET_MINUTES) return std::nullopt;
  int64_t ticks = DaysFromYearOne(date) * TICKS_PER_DAY + h * TICKS_PER_HOUR + mi * TICKS_PER_MINUTE +
                  s * TICKS_PER_SECOND + fraction;
  return DateTime(ticks, offset);
}

std::string DateTime::ToRoundTrip() const {
  // Floor division so readings before year 1 (never produced by the clock) still print.
  int64_t days = _ticks >= 0 ? _ticks / TICKS_PER_DAY : -((-_ticks + TICKS_PER_DAY - 1) / TICKS_PER_DAY);
  // Because days was rounded down, the rest is never negative: ticks of -1 give day -1 and a rest
  // one tick short of a full day.
  int64_t rest = _ticks - days * TICKS_PER_DAY;
  year_month_day date{sys_days{year{1} / January / 1} + std::chrono::days{days}};
  const int hour = static_cast<int>(rest / TICKS_PER_HOUR);
  rest %= TICKS_PER_HOUR;
  const int minute = static_cast<int>(rest / TICKS_PER_MINUTE);
  rest %= TICKS_PER_MINUTE;
  const int second = static_cast<int>(rest / TICKS_PER_SECOND);
  const long long fraction = rest % TICKS_PER_SECOND;
  // The sign is printed on its own, so the division must work on the magnitude: -90 prints as
  // -01:30.
  const int offset = _offsetMinutes < 0 ? -_offsetMinutes : _offsetMinutes;
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%07lld%c%02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), hour, minute, second, fraction,
                _offsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return text;
}

std::optional<DateTime> DateTime::TryParseRoundTrip(std::string_view text, int assumedOffsetMinutes) {
  size_t at = 0;
  int64_t y, mo, d, h, mi, s;
  if (!Digits(text, at, 4, y) || !Expect(text, at, '-') || !Digits(text, at, 2, mo) || !Expect(text, at, '-') ||
      !Digits(text, at, 2, d) || !Expect(text, at, 'T') || !Digits(text, at, 2, h) || !Expect(text, at, ':') ||
      !Digits(text, at, 2, mi) || !Expect(text, at, ':') || !Digits(text, at, 2, s))
    return std::nullopt;
  int64_t fraction = 0;
  if (at < text.size() && text[at] == '.') {
    ++at;
    size_t digits = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      // An eighth digit fails the parse instead of being rounded away.
      if (++digits > 7) return std::nullopt;
      fraction = fraction * 10 + (text[at++] - '0');
    }
    if (digits == 0) return std::nullopt;
    // Scales a short fraction to seven digits: ".25" reads as 25 and becomes 2500000.
    for (; digits < 7; ++digits) fraction *= 10;
  }
  // The caller's offset holds only for text that ends without a suffix; "Z" or a signed offset
  // replaces it.
  int offset = assumedOffsetMinutes;
  if (at < text.size()) {
    if (text[at] == 'Z') {
      offset = 0;
      ++at;
    } else if (text[at] == '+' || text[at] == '-') {
      const int sign = text[at++] == '-' ? -1 : 1;
      int64_t oh, om;
      if (!Digits(text, at, 2, oh) || !Expect(text, at, ':') || !Digits(text, at, 2, om) || om > 59)
        return std::nullopt;
      // The sign covers hours and minutes together, so "-05:30" gives -330. Too large an hour
      // count is caught by FromCivil's offset limit.
      offset = sign * static_cast<int>(oh * 60 + om);
    } else {
      return std::nullopt;
    }
  }
  // Anything left after the suffix, even a space, fails the parse.
  if (at != text.size()) return std::nullopt;
  return FromCivil(static_cast<int>(y), static_cast<int>(mo), static_cast<int>(d), static_cast<int>(h),
                   static_cast<int>(mi), static_cast<int>(s), fraction, offset);
}

DateTime DateTime::ToOffset(int offsetMinutes) const {
  // Going through UTC keeps the instant while the reading shifts: 12:00 at +01:00 becomes 13:00 at
  // +02:00.
  return DateTime(UtcTicks() + static_cast<int64_t>(offsetMinutes) * TICKS_PER_MINUTE, offsetMinutes);
}

DateTime DateTime::AddSeconds(double seconds) const {
  // Rounds to the nearest tick, halves away from zero, where a plain cast would truncate.
  return AddTicks(static_cast<int64_t>(std::llround(seconds * static_cast<double>(TICKS_PER_SECOND))));
}

}  // namespace engine
