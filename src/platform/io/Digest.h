#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bf {

using Md5Digest = std::array<uint8_t, 16>;
using Sha256Digest = std::array<uint8_t, 32>;

Md5Digest Md5(std::span<const uint8_t> bytes);
Md5Digest Md5(std::string_view bytes);
// Lower-case hexadecimal of the MD5 digest.
std::string Md5Hex(std::string_view bytes);

Sha256Digest Sha256(std::span<const uint8_t> bytes);
Sha256Digest Sha256(std::string_view bytes);

// Two digits per byte, no separators.
std::string ToHex(std::span<const uint8_t> bytes, bool upperCase = false);

// Standard alphabet (RFC 4648 section 4), always padded with '='.
std::string Base64Encode(std::span<const uint8_t> bytes);
std::string Base64Encode(std::string_view bytes);
// Strict: no white space, length a multiple of 4, '=' only as the last one or two characters.
// Anything else is reported as std::nullopt.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace bf
