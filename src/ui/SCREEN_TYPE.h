#pragma once
#include "platform/core/TypeRegistry.h"

// Which screen to open. Option has no screen of its own.
enum class SCREEN_TYPE { Home = 0, Option = 1, Shop = 2, GameOver = 3, Winscreen = 4, Hud = 5, Pause = 6, Setting = 7 };

template <>
struct bf::EnumNames<SCREEN_TYPE> {
  static constexpr bool known = true;
  static constexpr const char* names[] = {"Home", "Option", "Shop", "GameOver", "Winscreen", "Hud", "Pause", "Setting"};
};
