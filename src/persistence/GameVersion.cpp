/*
 * Copies the leading digits and one optional fraction into a buffer and lets std::from_chars
 * convert it.
 */
#include "persistence/GameVersion.h"

#include <cctype>
#include <charconv>
#include <string>

float ParseGameVersion(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  std::string number;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) number += text[i++];
  if (number.empty()) return 0.0f;
  // A separator counts only when a digit follows, so "2.x" reads as 2. A comma becomes '.', the
  // form from_chars expects.
  if (i + 1 < text.size() && (text[i] == '.' || text[i] == ',') && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
    number += '.';
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) number += text[i++];
  }
  float v = 0.0f;
  auto [p, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
  if (ec != std::errc()) return 0.0f;
  return v;
}
