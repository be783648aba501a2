/*
 * Computes MD5 and SHA-256 digests through libcrypto and converts bytes to hexadecimal and to and
 * from Base64. The digest functions share one template that throws if the library fails, whereas
 * malformed Base64 is an expected outcome and comes back as an empty optional. Base64 in both
 * directions is processed in chunks, because the library calls take int lengths, and the chunk
 * sizes keep padding confined to the end.
 */
#include "platform/io/Digest.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace bf {
namespace {

struct MdCtxDeleter {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

// One-shot EVP digest. Failure here means libcrypto itself is broken, which is not a data error.
template <size_t N>
std::array<uint8_t, N> EvpDigest(const EVP_MD* md, const void* data, size_t size) {
  // Owned by a unique_ptr so the context is freed on the throwing path too.
  std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
  std::array<uint8_t, N> out{};
  unsigned int outLen = 0;
  // Conditions run in order and stop at the first failure, so a null context is never used. The
  // final length test catches an algorithm whose digest size differs from N.
  if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1 ||
      EVP_DigestUpdate(ctx.get(), data, size) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), out.data(), &outLen) != 1 || outLen != N) {
    throw std::runtime_error("EVP digest failed");
  }
  return out;
}

// Leaves out '=', so padding anywhere but the end is refused by Base64Decode.
bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

}  // namespace

Md5Digest Md5(std::span<const uint8_t> bytes) {
  return EvpDigest<16>(EVP_md5(), bytes.data(), bytes.size());
}

Md5Digest Md5(std::string_view bytes) {
  return EvpDigest<16>(EVP_md5(), bytes.data(), bytes.size());
}

std::string Md5Hex(std::string_view bytes) { return ToHex(Md5(bytes)); }

Sha256Digest Sha256(std::span<const uint8_t> bytes) {
  return EvpDigest<32>(EVP_sha256(), bytes.data(), bytes.size());
}

Sha256Digest Sha256(std::string_view bytes) {
  return EvpDigest<32>(EVP_sha256(), bytes.data(), bytes.size());
}

std::string ToHex(std::span<const uint8_t> bytes, bool upperCase) {
  const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    // High half first: 0x3f becomes "3" then "f".
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 0x0f]);
  }
  return out;
}

std::string Base64Encode(std::span<const uint8_t> bytes) {
  // Each started group of 3 bytes takes 4 characters: 4 bytes give 4 * ((4 + 2) / 3) = 8.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  // EVP_EncodeBlock takes an int length; encode in chunks that are a multiple of 3 bytes.
  constexpr size_t kChunk = 3 * (1 << 20);
  size_t written = 0;
  for (size_t pos = 0; pos < bytes.size(); pos += kChunk) {
    size_t n = std::min(kChunk, bytes.size() - pos);
    // EVP_EncodeBlock also writes a terminating zero that `len` leaves out. The next chunk
    // overwrites it, and after the last chunk it lands on the string's own terminator.
    int len = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + written),
                              bytes.data() + pos, static_cast<int>(n));
    written += static_cast<size_t>(len);
  }
  out.resize(written);
  return out;
}

std::string Base64Encode(std::string_view bytes) {
  return Base64Encode(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  size_t padding = 0;
  // Non-empty text has at least 4 characters here, so indexing the second to last is in range.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  for (size_t i = 0; i < text.size() - padding; ++i) {
    if (!IsBase64Char(text[i])) return std::nullopt;
  }
  // EVP_DecodeBlock would skip leading/trailing white space and count padding as zero bytes; the
  // checks above keep it to canonical input, so only the padding needs taking off.
  std::vector<uint8_t> out(text.size() / 4 * 3);
  // A multiple of 4, so no group of characters is split between calls.
  constexpr size_t kChunk = 4 * (1 << 20);
  size_t written = 0;
  for (size_t pos = 0; pos < text.size(); pos += kChunk) {
    size_t n = std::min(kChunk, text.size() - pos);
    int len = EVP_DecodeBlock(out.data() + written,
                              reinterpret_cast<const unsigned char*>(text.data() + pos),
                              static_cast<int>(n));
    if (len < 0) return std::nullopt;
    written += static_cast<size_t>(len);
  }
  // "TQ==" decodes to 3 bytes including 2 for the padding, leaving 1. Empty text gives 0 - 0 and
  // an empty vector, not a failure.
  out.resize(written - padding);
  return out;
}

}  // namespace bf
