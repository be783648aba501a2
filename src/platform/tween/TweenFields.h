#pragma once
// Scene-file names for the tween enums: include where a component with Ease or LoopType fields
// registers them.
#include "platform/core/TypeRegistry.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"

namespace bf {

template <>
struct EnumNames<Ease> {
  static constexpr bool known = true;
  static constexpr const auto& names = kEaseNames;
};
template <>
struct EnumNames<LoopType> {
  static constexpr bool known = true;
  static constexpr const char* names[] = {"Restart", "Yoyo", "Incremental"};
};

}  // namespace bf
