#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A date and time on the device's local clock, as 100-nanosecond ticks since 0001-01-01 00:00
// (proleptic Gregorian), so that the "minimum date" of a fresh record is representable.
//
// Text form in saves: "yyyy-MM-ddTHH:mm:ss.fffffff" (seven fraction digits, no zone: it is local
// time), e.g. "2024-03-05T14:07:09.1234567". Reading also accepts no fraction or fewer digits.
struct DateTime {
  int64_t ticks = 0;

  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

  static DateTime MinValue() { return DateTime{0}; }
  // Now on the local clock (follows bf::WallClock, so tests can pin it).
  static DateTime Now();
  static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  DateTime Date() const { return DateTime{ticks - ticks % kTicksPerDay}; }  // 00:00 of the day
  DateTime AddSeconds(double s) const { return DateTime{ticks + static_cast<int64_t>(s * kTicksPerSecond)}; }
  // this - other, in seconds.
  double SecondsSince(const DateTime& other) const {
    return static_cast<double>(ticks - other.ticks) / kTicksPerSecond;
  }
  // Whole days between the two dates' midnights (this - other).
  int DaysSince(const DateTime& other) const {
    return static_cast<int>((Date().ticks - other.Date().ticks) / kTicksPerDay);
  }

  std::string ToText() const;
  static std::optional<DateTime> Parse(std::string_view text);

  auto operator<=>(const DateTime&) const = default;
};
