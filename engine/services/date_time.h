#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A clock reading on a device: the local date and time (100-nanosecond ticks since
// 0001-01-01T00:00:00 of the local clock) together with the clock's offset from UTC.
// Differences measure real elapsed time, whatever offsets the two readings were taken at.
class DateTime {
 public:
  static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
  static constexpr int64_t TICKS_PER_MINUTE = 60 * TICKS_PER_SECOND;
  static constexpr int64_t TICKS_PER_DAY = TICKS_PER_MINUTE * 60 * 24;
  // Offsets beyond ±14:00 do not exist on any clock.
  static constexpr int MAXIMUM_OFFSET_MINUTES = 14 * 60;

  DateTime() = default;
  DateTime(int64_t localTicks, int offsetMinutes) : _ticks(localTicks), _offsetMinutes(offsetMinutes) {}

  // A calendar date-time; nothing when a field is out of range. `fraction` counts 100 ns ticks.
  static std::optional<DateTime> FromCivil(int year, int month, int day, int hour, int minute, int second,
                                           int64_t fraction = 0, int offsetMinutes = 0);
  // The earliest value (0001-01-01T00:00:00) at the given offset.
  static DateTime MinValue(int offsetMinutes = 0) { return DateTime(0, offsetMinutes); }

  // Round-trip text, e.g. "2024-05-01T14:03:07.1234567+03:00" (always seven fraction digits).
  std::string ToRoundTrip() const;
  // Reads the round-trip form: "yyyy-MM-ddTHH:mm:ss" with an optional fraction of 1 to 7
  // digits and an optional "Z" or "+hh:mm"/"-hh:mm". A text without an offset is taken as a
  // reading at `assumedOffsetMinutes`. Nothing when the text is not such a date-time.
  [[nodiscard]] static std::optional<DateTime> TryParseRoundTrip(std::string_view text, int assumedOffsetMinutes = 0);

  int64_t LocalTicks() const { return _ticks; }
  int OffsetMinutes() const { return _offsetMinutes; }
  int64_t UtcTicks() const { return _ticks - static_cast<int64_t>(_offsetMinutes) * TICKS_PER_MINUTE; }
  // The same instant as read on a clock at another offset.
  DateTime ToOffset(int offsetMinutes) const;
  DateTime AddTicks(int64_t ticks) const { return DateTime(_ticks + ticks, _offsetMinutes); }
  DateTime AddSeconds(double seconds) const;

  // Elapsed ticks from `earlier` to this instant (negative when `earlier` is later).
  int64_t TicksSince(const DateTime& earlier) const { return UtcTicks() - earlier.UtcTicks(); }
  // Whole days from `earlier` to this instant, truncated toward zero.
  int64_t WholeDaysSince(const DateTime& earlier) const { return TicksSince(earlier) / TICKS_PER_DAY; }

  // Same instant and same offset.
  bool operator==(const DateTime&) const = default;

 private:
  int64_t _ticks = 0;
  int _offsetMinutes = 0;
};

}  // namespace engine
