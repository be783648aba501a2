#pragma once
#include "platform/core/TypeRegistry.h"

// Height mode of the current level section; picks the balloons' and the camera's height limit.
enum class HEIGHTTYPE { Straight = 0, High = 1, End = 2 };

// Kind of end of a level. Every level ends with the distance run; precision is never used.
enum class ENDTYPE { distance = 0, precision = 1 };

template <>
struct bf::EnumNames<HEIGHTTYPE> {
  static constexpr bool known = true;
  static constexpr const char* names[] = {"Straight", "High", "End"};
};
template <>
struct bf::EnumNames<ENDTYPE> {
  static constexpr bool known = true;
  static constexpr const char* names[] = {"distance", "precision"};
};
