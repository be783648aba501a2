/*
 * Checks the binary format for typed values by encoding, decoding and comparing both the value and
 * its bytes. Some tests pin exact bytes, so a change to the layout shows up even if reader and
 * writer still agree with each other. The rest feed the reader cut, oversized or malformed data
 * and expect no value plus a message naming the cause. One sample record with nesting, repeated
 * names and empty parts serves several of these tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/io/ObjectSerializer.h"

namespace bf {
namespace {

SerialValue SampleRecord() {
  SerialRecord inner;
  // "Zoë" puts a multi-byte character in the text, so a length counted in characters instead of
  // bytes would show up.
  inner.Add("musicOn", true).Add("volume", 0.75).Add("name", "Zoë");
  SerialRecord outer;
  outer.Add("levelIndex", 12)
      .Add("coins", std::numeric_limits<int64_t>::min())
      .Add("settings", inner)
      .Add("", "")
      .Add("levelIndex", -1)  // repeated names are kept in order
      .Add("empty", SerialRecord{});
  return outer;
}

TEST(ObjectSerializer, RoundTripsEveryKind) {
  // Picked for values that a careless format loses: a zero byte inside text, the integer limits,
  // negative zero, NaN, infinity and the smallest subnormal double.
  const SerialValue values[] = {
      SerialValue(""),
      SerialValue(std::string("nul\0inside", 10)),
      SerialValue("{\"json\": [1, 2]}"),
      SerialValue(int64_t{0}),
      SerialValue(std::numeric_limits<int64_t>::max()),
      SerialValue(std::numeric_limits<int64_t>::min()),
      SerialValue(-0.0),
      SerialValue(std::numeric_limits<double>::quiet_NaN()),
      SerialValue(-std::numeric_limits<double>::infinity()),
      SerialValue(std::numeric_limits<double>::denorm_min()),
      SerialValue(true),
      SerialValue(false),
      SampleRecord(),
  };
  for (const auto& v : values) {
    std::vector<uint8_t> bytes = Serialize(v);
    std::string error;
    auto back = Deserialize(bytes, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, v);
    // Checked apart from equality, so a failure shows whether the kind or the content changed.
    EXPECT_EQ(back->GetType(), v.GetType());
    // Canonical: what decodes, re-encodes to the same bytes.
    EXPECT_EQ(Serialize(*back), bytes);
  }
}

TEST(ObjectSerializer, ValueKindsStayDistinct) {
  EXPECT_NE(SerialValue(1), SerialValue(1.0));
  EXPECT_NE(SerialValue(1), SerialValue(true));
  EXPECT_NE(SerialValue("1"), SerialValue(1));
  // The two zeros are equal under the plain == of double, so this shows that values are compared
  // more strictly than that.
  EXPECT_NE(SerialValue(0.0), SerialValue(-0.0));
  EXPECT_NE(Serialize(SerialValue(1)), Serialize(SerialValue(1.0)));
  auto read = Deserialize(Serialize(SampleRecord()));
  // AsRecord serves as a type test here; asserting it first keeps the lookups below from
  // dereferencing null.
  ASSERT_TRUE(read && read->AsRecord());
  const SerialValue* settings = read->AsRecord()->Find("settings");
  ASSERT_TRUE(settings && settings->AsRecord());
  ASSERT_TRUE(settings->AsRecord()->Find("volume"));
  EXPECT_EQ(*settings->AsRecord()->Find("volume")->AsDouble(), 0.75);
  EXPECT_EQ(*read->AsRecord()->Find("levelIndex")->AsInt(), 12);  // first of the repeated name
}

TEST(ObjectSerializer, ExactBytesOfTextAndRecord) {
  // A five-byte header ("BFOS" and version 1), then tag 0x01 for text, a four-byte little-endian
  // length of 2, and the characters without a terminator.
  EXPECT_EQ(SerializeText("hi"),
            (std::vector<uint8_t>{'B', 'F', 'O', 'S', 1, 0x01, 2, 0, 0, 0, 'h', 'i'}));
  SerialRecord r;
  r.Add("a", 258).Add("b", true);
  // After the header: tag 0x05 and a field count of 2. Each field is a name length, the name, then
  // a tagged value. 258 is 2 + 1 * 256, so its eight little-endian bytes begin 2, 1. The bool
  // takes a single byte after tag 0x04.
  EXPECT_EQ(Serialize(r), (std::vector<uint8_t>{'B', 'F', 'O', 'S', 1,   0x05, 2, 0,   0,    0,  //
                                                1,   0,   0,   0,   'a', 0x02, 2, 1,   0,    0, 0,
                                                0,   0,   0,   1,   0,   0,    0, 'b', 0x04, 1}));
}

TEST(ObjectSerializer, SameValueSameBytes) {
  EXPECT_EQ(Serialize(SampleRecord()), Serialize(SampleRecord()));
  // NaN is equal to itself here, and serializes the same way each time.
  double nan = std::nan("");
  EXPECT_EQ(SerialValue(nan), SerialValue(nan));
  EXPECT_EQ(Serialize(nan), Serialize(nan));
}

TEST(ObjectSerializer, EveryTruncationFails) {
  std::vector<uint8_t> bytes = Serialize(SampleRecord());
  // Stops one byte short of the full size, so every proper prefix is tried, the empty one
  // included.
  for (size_t len = 0; len < bytes.size(); ++len) {
    std::string error;
    EXPECT_FALSE(Deserialize(std::span(bytes.data(), len), &error)) << len;
    EXPECT_FALSE(error.empty()) << len;
  }
}

// Puts a valid header in front, so that a case fails on its body and not on the magic or version
// check.
std::vector<uint8_t> Framed(std::vector<uint8_t> body) {
  body.insert(body.begin(), {'B', 'F', 'O', 'S', 1});
  return body;
}

TEST(ObjectSerializer, RejectsMalformedInput) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    // A fragment of the expected message. It proves that the input was refused for the intended
    // reason and not by some earlier check.
    const char* errorPart;
  };
  // The oversized cases claim far more than follows: the field count is 2^31 - 1 with four bytes
  // left, the text length 2^32 - 1 with one byte left. Both must be refused as bad lengths or
  // counts.
  const Case cases[] = {
      {"bad magic", {'B', 'F', 'O', 'X', 1, 0x04, 1}, "magic"},
      {"other version", {'B', 'F', 'O', 'S', 2, 0x04, 1}, "version"},
      {"no value", Framed({}), "end of data"},
      {"unknown tag", Framed({0x09}), "tag"},
      {"tag zero", Framed({0x00}), "tag"},
      {"bool not 0 or 1", Framed({0x04, 0x02}), "bool"},
      {"trailing bytes", Framed({0x04, 0x01, 0x00}), "after the value"},
      {"huge text length", Framed({0x01, 0xff, 0xff, 0xff, 0xff, 'a'}), "length"},
      {"huge field count", Framed({0x05, 0xff, 0xff, 0xff, 0x7f, 0, 0, 0, 0}), "field count"},
      {"field name past end", Framed({0x05, 1, 0, 0, 0, 9, 0, 0, 0, 'a', 0x04}), "length"},
      {"field without value", Framed({0x05, 1, 0, 0, 0, 0, 0, 0, 0, 0x04}), "end of data"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(Deserialize(c.bytes, &error));
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
  }
}

TEST(ObjectSerializer, NestingLimit) {
  // Wraps a bool in the given number of records, from the inside out. v is moved into the record
  // and then assigned anew, so it is never read while moved from.
  auto nested = [](int depth) {
    SerialValue v(true);
    for (int i = 0; i < depth; ++i) {
      SerialRecord r;
      r.Add("child", std::move(v));
      v = SerialValue(std::move(r));
    }
    return Serialize(v);
  };
  // The limit itself is accepted and one more level refused, which pins the boundary exactly.
  EXPECT_TRUE(Deserialize(nested(kMaxSerialDepth)));
  std::string error;
  EXPECT_FALSE(Deserialize(nested(kMaxSerialDepth + 1), &error));
  EXPECT_NE(error.find("deep"), std::string::npos) << error;
}

TEST(ObjectSerializer, TextHelpers) {
  const std::string text = "{\"levelIndex\": 3}\n";
  auto back = DeserializeText(SerializeText(text));
  EXPECT_EQ(back, text);
  std::string error;
  // The bytes are well formed but hold an integer, so the text helper must refuse them by kind.
  EXPECT_FALSE(DeserializeText(Serialize(SerialValue(3)), &error));
  EXPECT_NE(error.find("not a text"), std::string::npos) << error;
}

}  // namespace
}  // namespace bf
