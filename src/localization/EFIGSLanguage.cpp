/*
 * Maps a language value to its name by array position.
 */
#include "localization/EFIGSLanguage.h"

#include <iterator>

std::string_view EFIGSLanguageName(EFIGSLanguage language) {
  // A negative value becomes a huge size_t, so the single upper bound check covers it too.
  auto i = static_cast<size_t>(language);
  if (i < std::size(bf::EnumNames<EFIGSLanguage>::names)) return bf::EnumNames<EFIGSLanguage>::names[i];
  return "None";
}
