/*
 * Creates, parses and prints 16-byte identifiers. Random fills all the bytes and then overwrites
 * the fixed bits; Parse and ToString convert between bytes and hyphenated hex. Malformed text
 * gives an empty optional, while a lack of randomness throws.
 */
#include "platform/io/Uuid.h"

#include <openssl/rand.h>
#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

namespace bf {
namespace {

bool FillFromGetrandom(uint8_t* out, size_t size) {
  size_t got = 0;
  while (got < size) {
    // getrandom may return fewer bytes than asked for or be interrupted by a signal, hence the
    // loop.
    ssize_t n = getrandom(out + got, size - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    got += static_cast<size_t>(n);
  }
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsDashPosition(size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

}  // namespace

Uuid Uuid::Random() {
  Uuid id;
  // RAND_bytes returns 1 only on success; the system call is tried only after it fails.
  if (RAND_bytes(id.bytes.data(), static_cast<int>(id.bytes.size())) != 1 &&
      !FillFromGetrandom(id.bytes.data(), id.bytes.size())) {
    throw std::runtime_error("no random source available for identifiers");
  }
  // Only the fixed bits change: 0xab becomes 0x4b here, and 0xff in byte 8 becomes 0xbf.
  id.bytes[6] = static_cast<uint8_t>((id.bytes[6] & 0x0f) | 0x40);
  id.bytes[8] = static_cast<uint8_t>((id.bytes[8] & 0x3f) | 0x80);
  return id;
}

std::optional<Uuid> Uuid::Parse(std::string_view text) {
  if (text.size() != 36) return std::nullopt;
  Uuid id;
  size_t byte = 0;
  for (size_t i = 0; i < text.size();) {
    if (IsDashPosition(i)) {
      if (text[i] != '-') return std::nullopt;
      ++i;
      continue;
    }
    int hi = HexValue(text[i]);
    // Digit groups have even lengths, so the last pair starts at 34 and i + 1 stays in range.
    int lo = IsDashPosition(i + 1) ? -1 : HexValue(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    id.bytes[byte++] = static_cast<uint8_t>(hi << 4 | lo);
    i += 2;
  }
  return id;
}

std::string Uuid::ToString() const {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kDigits[bytes[i] >> 4]);
    out.push_back(kDigits[bytes[i] & 0x0f]);
  }
  return out;
}

bool Uuid::IsNil() const {
  for (uint8_t b : bytes) {
    if (b != 0) return false;
  }
  return true;
}

}  // namespace bf
