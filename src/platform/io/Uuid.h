#pragma once
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bf {

// A random 128-bit identifier (RFC 4122 version 4: 122 random bits from the system's
// cryptographic source, version and variant bits set). Text form is 8-4-4-4-12 lower-case hex.
struct Uuid {
  std::array<uint8_t, 16> bytes{};

  static Uuid Random();
  // Accepts the 36-character hyphenated form, either letter case.
  static std::optional<Uuid> Parse(std::string_view text);

  std::string ToString() const;
  bool IsNil() const;

  auto operator<=>(const Uuid&) const = default;
};

}  // namespace bf
