/*
 * Compares the MD5, SHA-256, hex and Base64 helpers with fixed expected results, then checks
 * properties that a table can't cover. Text and byte-span overloads must agree, zero bytes must
 * count as data, and Base64 must give back the bytes it was given. The decoder is held to strict
 * input: wrong padding, white space and foreign characters yield no value instead of a partial
 * result.
 */
#include <gtest/gtest.h>

#include "platform/io/Digest.h"

namespace bf {
namespace {

struct DigestCase {
  std::string input;
  std::string md5;
  std::string sha256;
};

TEST(Digest, KnownVectors) {
  const DigestCase cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e",
       "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72",
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "8215ef0796a20bcaaae116d3876c664a",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21",
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    // Cut to 20 characters because one input is a million bytes long and would flood the failure
    // output.
    SCOPED_TRACE(c.input.substr(0, 20));
    EXPECT_EQ(Md5Hex(c.input), c.md5);
    EXPECT_EQ(ToHex(Md5(c.input)), c.md5);
    EXPECT_EQ(ToHex(Sha256(c.input)), c.sha256);
    // The same memory seen as raw bytes, to show that the span and text overloads give equal
    // digests.
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(c.input.data()),
                                   c.input.size());
    EXPECT_EQ(Sha256(bytes), Sha256(c.input));
    EXPECT_EQ(Md5(bytes), Md5(c.input));
  }
}

TEST(Digest, BinaryInputIsNotCutAtZeroByte) {
  // The explicit length keeps the zero byte and the "b" after it. A helper that stopped at the
  // zero would hash just "a" and make both comparisons fail.
  const std::string withZero("a\0b", 3);
  EXPECT_NE(Md5Hex(withZero), Md5Hex("a"));
  EXPECT_NE(Sha256(withZero), Sha256(std::string_view("a")));
}

TEST(Digest, HexCase) {
  const uint8_t bytes[] = {0x00, 0x0a, 0xab, 0xff};
  EXPECT_EQ(ToHex(bytes), "000aabff");
  EXPECT_EQ(ToHex(bytes, true), "000AABFF");
  // An empty span is valid input and gives empty text.
  EXPECT_EQ(ToHex({}), "");
}

TEST(Base64, Rfc4648Vectors) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Base64Encode(plain), encoded);
    auto decoded = Base64Decode(encoded);
    ASSERT_TRUE(decoded) << encoded;
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain);
  }
}

TEST(Base64, RoundTripsEveryByteAtEveryPaddingLength) {
  std::vector<uint8_t> all(256);
  // Runs from 255 down to 0, so each byte value occurs once and the short prefixes start with high
  // bytes.
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(255 - i);
  // Lengths leave a remainder of 0, 1 or 2 when divided by 3, which decides the padding. 254
  // leaves 2 and ends in one '=', 255 leaves 0 and needs none, 256 leaves 1 and ends in two.
  for (size_t len :
       {size_t(0), size_t(1), size_t(2), size_t(3), size_t(254), size_t(255), size_t(256)}) {
    std::span<const uint8_t> part(all.data(), len);
    std::string text = Base64Encode(part);
    EXPECT_EQ(text.size() % 4, 0u);
    auto back = Base64Decode(text);
    ASSERT_TRUE(back) << len;
    EXPECT_EQ(*back, std::vector<uint8_t>(part.begin(), part.end()));
  }
}

TEST(Base64, RejectsMalformedText) {
  // The last entry needs its explicit length of 4. Without it the view would end at the zero byte
  // and test the short text "Zm" instead of a zero inside a full group.
  const std::string_view bad[] = {
      "Zg=",       // length not a multiple of 4
      "Zg",        // missing padding
      "Z===",      // too much padding
      "====",      // padding only
      "Zm=v",      // padding in the middle
      "Zg==Zg==",  // padding before more data
      "Zm9v\n",    // white space
      " Zm9v",     // leading white space
      "Zm-_",      // URL-safe alphabet
      "Zm9\x80",   // non-ASCII
      std::string_view("Zm\0v", 4),
  };
  for (std::string_view text : bad) {
    EXPECT_FALSE(Base64Decode(text)) << "accepted: " << text;
  }
}

}  // namespace
}  // namespace bf
