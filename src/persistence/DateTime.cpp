/*
 * Converts between calendar fields, 100-nanosecond ticks and text. Two helpers carry the calendar
 * arithmetic, one in each direction, and FromCivil and ToText build on them. Now and Parse both
 * end in FromCivil and then add the part below a second to its ticks. FromCivil does no range
 * checks, so Parse validates its fields before calling it.
 */
#include "persistence/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/core/Time.h"

namespace {

// Days from 0001-01-01 to y-m-d (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Howard Hinnant's algorithm gives days since 1970-01-01; shift to year 1.
  y -= m <= 2;
  // Years start in March here, which puts the leap day at the end. Subtracting 399 first makes the
  // division round down for negative years: -1 belongs to era -1, not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // The -3 is converted to unsigned and wraps, but the sum wraps back: March gives 0 and January
  // 10. For 1 January that makes day 306 of the March-based year.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const int64_t sinceEpoch = era * 146097 + static_cast<int64_t>(doe) - 719468;
  return sinceEpoch + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}

void CivilFromDays(int64_t days, int64_t& y, unsigned& m, unsigned& d) {
  // The shift puts z = 0 on 1 March of year 0, so z for 0001-01-01 is 306.
  int64_t z = days - 719162 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. The last term keeps the final day, doe 146096,
  // in year 399 instead of 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

bool ReadInt(std::string_view s, size_t& pos, int digits, int& out) {
  out = 0;
  for (int i = 0; i < digits; ++i) {
    if (pos >= s.size() || s[pos] < '0' || s[pos] > '9') return false;
    out = out * 10 + (s[pos++] - '0');
  }
  return true;
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
  const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  return DateTime{days * kTicksPerDay + (int64_t(hour) * 3600 + minute * 60 + second) * kTicksPerSecond};
}

DateTime DateTime::Now() {
  using namespace std::chrono;
  const auto now = bf::WallClock::Now();
  const auto secs = time_point_cast<seconds>(now);
  auto frac = duration_cast<nanoseconds>(now - secs).count();
  if (frac < 0) frac += 1'000'000'000;
  std::time_t t = system_clock::to_time_t(secs);
  std::tm local{};
  localtime_r(&t, &local);
  DateTime d = FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                         local.tm_sec);
  // The fraction is in nanoseconds and a tick is 100 of them.
  d.ticks += frac / 100;
  return d;
}

std::string DateTime::ToText() const {
  const int64_t days = ticks / kTicksPerDay;
  int64_t rest = ticks % kTicksPerDay;
  int64_t y;
  unsigned m, d;
  CivilFromDays(days, y, m, d);
  const int64_t secOfDay = rest / kTicksPerSecond;
  const int64_t fraction = rest % kTicksPerSecond;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%07lld", static_cast<long long>(y), m, d,
                static_cast<long long>(secOfDay / 3600), static_cast<long long>(secOfDay / 60 % 60),
                static_cast<long long>(secOfDay % 60), static_cast<long long>(fraction));
  return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view s) {
  size_t p = 0;
  int y, mo, d, h, mi, se;
  if (!ReadInt(s, p, 4, y) || p >= s.size() || s[p++] != '-') return std::nullopt;
  if (!ReadInt(s, p, 2, mo) || p >= s.size() || s[p++] != '-') return std::nullopt;
  if (!ReadInt(s, p, 2, d) || p >= s.size() || (s[p] != 'T' && s[p] != ' ')) return std::nullopt;
  ++p;
  if (!ReadInt(s, p, 2, h) || p >= s.size() || s[p++] != ':') return std::nullopt;
  if (!ReadInt(s, p, 2, mi) || p >= s.size() || s[p++] != ':') return std::nullopt;
  if (!ReadInt(s, p, 2, se)) return std::nullopt;
  int64_t fraction = 0;
  if (p < s.size() && s[p] == '.') {
    ++p;
    int digits = 0;
    // Stops after seven digits; an eighth stays unread and fails the end-of-text check below.
    while (p < s.size() && s[p] >= '0' && s[p] <= '9' && digits < 7) {
      fraction = fraction * 10 + (s[p++] - '0');
      ++digits;
    }
    if (digits == 0) return std::nullopt;
    // Pads to whole ticks: ".5" reads as 5 and becomes 5000000.
    for (; digits < 7; ++digits) fraction *= 10;
  }
  if (p != s.size()) return std::nullopt;
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked before it indexes kDays. February allows 29 here, and the leap-year test
  // below rejects it in other years.
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || h > 23 || mi > 59 || se > 59) return std::nullopt;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (mo == 2 && d == 29 && !leap) return std::nullopt;
  DateTime t = FromCivil(y, mo, d, h, mi, se);
  t.ticks += fraction;
  return t;
}
