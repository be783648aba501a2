#include "platform/io/Uuid.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace bf {
namespace {

TEST(Uuid, RandomIdsAreVersion4TextAndDistinct) {
  const std::regex shape("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  std::set<std::string> seen;
  std::array<int, 16> bitSet{};
  for (int i = 0; i < 2000; ++i) {
    Uuid id = Uuid::Random();
    std::string text = id.ToString();
    ASSERT_TRUE(std::regex_match(text, shape)) << text;
    seen.insert(text);
    for (size_t b = 0; b < 16; ++b) bitSet[b] |= id.bytes[b];
  }
  EXPECT_EQ(seen.size(), 2000u);
  // Every byte must vary: a source stuck on some bytes would still pass the uniqueness check.
  for (size_t b = 0; b < 16; ++b) {
    int expected = b == 6 ? 0x4f : b == 8 ? 0xbf : 0xff;
    EXPECT_EQ(bitSet[b], expected) << "byte " << b;
  }
}

TEST(Uuid, ParseRoundTripAndRejects) {
  Uuid id = Uuid::Random();
  EXPECT_EQ(Uuid::Parse(id.ToString()), id);

  auto known = Uuid::Parse("00112233-4455-6677-8899-AABBCCDDEEFF");
  ASSERT_TRUE(known);
  EXPECT_EQ(known->bytes[0], 0x00);
  EXPECT_EQ(known->bytes[15], 0xff);
  EXPECT_EQ(known->ToString(), "00112233-4455-6677-8899-aabbccddeeff");
  EXPECT_FALSE(known->IsNil());
  EXPECT_TRUE(Uuid{}.IsNil());

  for (std::string_view bad : {"", "00112233-4455-6677-8899-aabbccddeef",
                               "00112233445566778899aabbccddeeff0000",
                               "00112233-4455-6677-8899_aabbccddeeff",
                               "0011223g-4455-6677-8899-aabbccddeeff",
                               "00112233-4455-6677-8899-aabbccddeeff0"}) {
    EXPECT_FALSE(Uuid::Parse(bad)) << bad;
  }
}

}  // namespace
}  // namespace bf
