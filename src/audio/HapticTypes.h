/*
 * Numbers the haptic kinds and names them by value, which VibrationManager uses for its log line.
 */
#pragma once
#include "platform/core/TypeRegistry.h"

// The haptics library's kinds, in its order.
enum class HapticTypes {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  // None is 7, not 0, so a zero-initialised value would mean Selection; holders have to start from
  // None explicitly.
  None = 7,
};

namespace bf {
template <>
struct EnumNames<HapticTypes> {
  static constexpr bool known = true;
  static constexpr const char* names[] = {"Selection",    "Success",     "Warning", "Failure",
                                          "LightImpact", "MediumImpact", "HeavyImpact", "None"};
};
}  // namespace bf
