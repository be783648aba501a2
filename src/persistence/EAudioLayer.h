#pragma once
#include "platform/core/TypeRegistry.h"

// The two audio switches of the player's settings; the audio controller shares this enumeration.
enum class EAudioLayer { Sound = 0, Music = 1 };

template <>
struct bf::EnumNames<EAudioLayer> {
  static constexpr bool known = true;
  static constexpr const char* names[] = {"Sound", "Music"};
};
