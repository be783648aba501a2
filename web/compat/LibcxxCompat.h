// Forced into every C++ file of the browser build: what emscripten 3.1.6's libc++ 13 lacks of
// C++20 and the game uses. Each piece steps aside once the library has its own.
#pragma once
#if defined(__cplusplus) && defined(__EMSCRIPTEN__)
#include <version>
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <charconv>
#include <compare>
#include <string>
#include <system_error>
#include <type_traits>

namespace std {

template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

template <class T, size_t N>
constexpr auto operator<=>(const array<T, N>& a, const array<T, N>& b) {
  using R = decltype(a[0] <=> b[0]);
  for (size_t i = 0; i < N; ++i)
    if (R c = a[i] <=> b[i]; c != 0) return c;
  return R(strong_ordering::equal);
}

namespace bf_compat {
// Decimal floating point as from_chars reads it: no leading space or '+', no hexadecimal prefix.
template <class F>
from_chars_result FloatFromChars(const char* first, const char* last, F& value) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (p == last || *p == '+' || *p == ' ' || (*p >= '\t' && *p <= '\r')) return {first, errc::invalid_argument};
  if (last - p > 1 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    value = 0;  // "0x..." reads as the 0
    return {p + 1, errc{}};
  }
  const string text(first, last);
  char* end = nullptr;
  errno = 0;
  const double d = strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = static_cast<F>(d);
  return {stop, errc{}};
}
}  // namespace bf_compat

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return bf_compat::FloatFromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return bf_compat::FloatFromChars(first, last, value);
}

}  // namespace std
#endif
#endif
