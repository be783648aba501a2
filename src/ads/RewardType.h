#pragma once
#include "platform/core/TypeRegistry.h"

// What the pending rewarded ad pays.
enum class RewardType { Revive = 0, Money = 1, X2 = 2 };

template <>
struct bf::EnumNames<RewardType> {
  static constexpr bool known = true;
  static constexpr const char* names[] = {"Revive", "Money", "X2"};
};
