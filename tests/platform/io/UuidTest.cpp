/*
 * Checks random UUIDs for their text form, uniqueness and the spread of their bits, and the parser
 * for what it accepts and refuses. The random test gathers evidence over 2000 ids, since a single
 * id says little about its source.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/io/Uuid.h"

namespace bf {
namespace {

// 8-4-4-4-12 lower-case hex with the version 4 and RFC 4122 variant marks.
bool HasV4Shape(const std::string& t) {
  // Comes first because the fixed positions read below need all 36 characters.
  if (t.size() != 36) return false;
  for (size_t i = 0; i < t.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    bool hex = (t[i] >= '0' && t[i] <= '9') || (t[i] >= 'a' && t[i] <= 'f');
    if (dash ? t[i] != '-' : !hex) return false;
  }
  // Index 14 opens the third group and holds the version. Index 19 opens the fourth, where the
  // variant fixes the top two bits to 10, leaving 8, 9, a or b.
  return t[14] == '4' && std::string_view("89ab").find(t[19]) != std::string_view::npos;
}

TEST(Uuid, RandomIdsAreVersion4TextAndDistinct) {
  std::set<std::string> seen;
  // Collects the OR of all ids per byte; a bit still zero at the end was never set in any of them.
  std::array<int, 16> bitSet{};
  for (int i = 0; i < 2000; ++i) {
    Uuid id = Uuid::Random();
    std::string text = id.ToString();
    ASSERT_TRUE(HasV4Shape(text)) << text;
    seen.insert(text);
    for (size_t b = 0; b < 16; ++b) bitSet[b] |= id.bytes[b];
  }
  EXPECT_EQ(seen.size(), 2000u);
  // Every byte must vary: a source stuck on some bytes would still pass the uniqueness check.
  for (size_t b = 0; b < 16; ++b) {
    // Byte 6 has a fixed high half of 4, so its OR reaches 0x4f. Byte 8 never sets its
    // second-highest bit and reaches 0xbf. The others should fill up to 0xff.
    int expected = b == 6 ? 0x4f : b == 8 ? 0xbf : 0xff;
    EXPECT_EQ(bitSet[b], expected) << "byte " << b;
  }
}

TEST(Uuid, ParseRoundTripAndRejects) {
  Uuid id = Uuid::Random();
  EXPECT_EQ(Uuid::Parse(id.ToString()), id);

  // Upper-case input is accepted, but ToString writes lower case.
  auto known = Uuid::Parse("00112233-4455-6677-8899-AABBCCDDEEFF");
  ASSERT_TRUE(known);
  EXPECT_EQ(known->bytes[0], 0x00);
  EXPECT_EQ(known->bytes[15], 0xff);
  EXPECT_EQ(known->ToString(), "00112233-4455-6677-8899-aabbccddeeff");
  EXPECT_FALSE(known->IsNil());
  EXPECT_TRUE(Uuid{}.IsNil());

  // Besides empty text, these are one digit short, the right length without dashes, a wrong
  // separator, a non-hex letter and one digit too many.
  for (std::string_view bad :
       {"", "00112233-4455-6677-8899-aabbccddeef", "00112233445566778899aabbccddeeff0000",
        "00112233-4455-6677-8899_aabbccddeeff", "0011223g-4455-6677-8899-aabbccddeeff",
        "00112233-4455-6677-8899-aabbccddeeff0"}) {
    EXPECT_FALSE(Uuid::Parse(bad)) << bad;
  }
}

}  // namespace
}  // namespace bf
