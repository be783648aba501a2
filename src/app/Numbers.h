#pragma once
#include <string>
#include <string_view>

namespace bf::app {

// Every number the runner reads, from its command line or from a file it is given, goes through
// here, so that all of them refuse the same things: an empty text, a sign on an unsigned number,
// trailing text ("540x960junk", "5s"), NaN, the infinities and anything outside [lo, hi].
// On failure `why` is a short reason such as "expected a number from 0 to 1, got \"nan\"".
// Defined for int, long, long long, unsigned long, float and double.
template <class T>
bool ReadNumber(std::string_view text, T lo, T hi, T& out, std::string& why);

// A size "WxH" (either case of x), each side from lo to hi, nothing before or after.
bool ReadSize(std::string_view text, int lo, int hi, int& width, int& height, std::string& why);

// At most the first 200 characters of a text quoted in an error, marked when cut.
std::string Excerpt(std::string_view text);

}  // namespace bf::app
