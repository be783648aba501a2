/*
 * Turns text into range-checked numbers and WxH sizes, with a reason when it refuses. Floating
 * types are read by strtod and integers by from_chars; both then meet in one range test. The
 * caller's output is written on success alone, so a default survives bad text. A size is split at
 * its first x and each half is read as an int.
 */
#include "app/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <type_traits>

namespace bf::app {

namespace {

// With %g a bound keeps six significant digits in the message: 1e9 is shown as 1e+09, 0.001 as
// 0.001.
template <class T>
std::string Text(T v) {
  if constexpr (std::is_floating_point_v<T>) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
  } else {
    return std::to_string(v);
  }
}

}  // namespace

std::string Excerpt(std::string_view text) {
  constexpr size_t kShown = 200;
  if (text.size() <= kShown) return std::string(text);
  return std::string(text.substr(0, kShown)) + "... (" + std::to_string(text.size()) + " characters)";
}

template <class T>
bool ReadNumber(std::string_view text, T lo, T hi, T& out, std::string& why) {
  const std::string range = "expected a number from " + Text(lo) + " to " + Text(hi) + ", got \"" + Excerpt(text) + "\"";
  T value{};
  bool ok = false;
  if constexpr (std::is_floating_point_v<T>) {
    // strtod, not from_chars: it reads every form a person writes ("1e3", ".5", "+2"); a leading
    // space or trailing text is refused below.
    const std::string s(text);
    char* end = nullptr;
    // For an empty or space-led text end stays null, which the next line refuses; strtod itself
    // would skip the space and accept " 5".
    const double v = s.empty() || std::isspace(static_cast<unsigned char>(s[0])) ? 0.0 : std::strtod(s.c_str(), &end);
    // The last test is for float: 1e39 is finite as a double but not as a float.
    ok = end && end != s.c_str() && *end == '\0' && std::isfinite(v) && std::isfinite(static_cast<T>(v));
    value = static_cast<T>(v);
  } else {
    std::string_view digits = text;
    // from_chars takes no '+'; a '-' on an unsigned type is refused, not wrapped round.
    if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
    // A minus needs a signed type and an untouched length: in "+-5" the plus is already removed,
    // the sizes differ, and the text is refused.
    if (!digits.empty() && (digits[0] == '-' ? std::is_signed_v<T> && digits.size() == text.size() : digits[0] >= '0' && digits[0] <= '9')) {
      const auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
      // from_chars stops quietly at the first foreign character, so "5s" gives 5 with p at the s;
      // an overflow shows in ec.
      ok = ec == std::errc() && p == digits.data() + digits.size();
    }
  }
  if (!ok || value < lo || value > hi) {
    why = range;
    return false;
  }
  out = value;
  return true;
}

// The template's body is visible in this source alone, so using it with a type not listed here
// fails at link time.
template bool ReadNumber<int>(std::string_view, int, int, int&, std::string&);
template bool ReadNumber<long>(std::string_view, long, long, long&, std::string&);
template bool ReadNumber<long long>(std::string_view, long long, long long, long long&, std::string&);
template bool ReadNumber<unsigned long>(std::string_view, unsigned long, unsigned long, unsigned long&, std::string&);
template bool ReadNumber<float>(std::string_view, float, float, float&, std::string&);
template bool ReadNumber<double>(std::string_view, double, double, double&, std::string&);

bool ReadSize(std::string_view text, int lo, int hi, int& width, int& height, std::string& why) {
  const size_t x = text.find_first_of("xX");
  std::string ignored;
  int w = 0, h = 0;
  // Both halves go to locals first, so a good width with a bad height changes neither output. In
  // "1x2x3" the second half is "2x3", which ReadNumber refuses.
  if (x == std::string_view::npos || !ReadNumber(text.substr(0, x), lo, hi, w, ignored) ||
      !ReadNumber(text.substr(x + 1), lo, hi, h, ignored)) {
    why = "expected WxH such as 540x960, each from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got \"" +
          Excerpt(text) + "\"";
    return false;
  }
  width = w;
  height = h;
  return true;
}

}  // namespace bf::app
