#pragma once
#include "platform/core/TypeRegistry.h"

// Speed tier shown by the play screen's speed icons; the flight itself does not read it.
enum class SPEEDMOVE { Slow = 0, Medium = 1, Fast = 2 };

namespace bf {
template <>
struct EnumNames<SPEEDMOVE> {
  static constexpr bool known = true;
  static constexpr const char* names[] = {"Slow", "Medium", "Fast"};
};
}  // namespace bf
