#pragma once
#include <cstdint>
#include <string_view>

#include "platform/core/TypeRegistry.h"

// The languages a build can force in code instead of the device language.
enum class EFIGSLanguage : int32_t { None = 0, English = 1, French = 2, Italian = 3, German = 4, Spanish = 5 };

template <>
struct bf::EnumNames<EFIGSLanguage> {
  static constexpr bool known = true;
  static constexpr const char* names[] = {"None", "English", "French", "Italian", "German", "Spanish"};
};

// The value's name, which is also the language name of its table ("None" for None).
std::string_view EFIGSLanguageName(EFIGSLanguage language);
