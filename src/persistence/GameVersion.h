#pragma once
#include <string_view>

// The number stored as the player data's gameVersion, read from a version text.
//
// Rule: the leading "major[.minor]" decimal number; everything from a second separator on (patch
// number, build suffix) is dropped. Either '.' or ',' is accepted as the separator.
//   "1.4" -> 1.4, "1.4.2" -> 1.4, "2" -> 2, "1,5" -> 1.5, "3.0.1-beta" -> 3, "v2" / "" -> 0.
// Minor numbers read as decimals, so "1.10" is 1.1, the same as "1.1": versions that differ only
// there or in the patch number store the same value.
float ParseGameVersion(std::string_view versionText);
