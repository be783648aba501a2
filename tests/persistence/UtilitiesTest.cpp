/*
 * Checks the Utilities helpers: saving and loading text and values with checksums, ids and
 * digests, rounding, parsing, folder hashing and aspect ratio classes. The save tests go through
 * the fixture, which writes a document as PlayerData, then changes the file's bytes or drops
 * checksum entries and looks at what the next load returns. A checksum lives both in the settings
 * and in a file beside the save, so a test that wants no verification has to clear both. The save
 * form is shared state, and tests that switch it must put it back.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "boot/GameTestFixture.h"
#include "persistence/EAudioLayer.h"
#include "persistence/Utilities.h"
#include "platform/io/Digest.h"
#include "platform/core/Screen.h"
#include "platform/io/AtomicFile.h"

namespace {

// Save and Load each set the save path first, so a test may begin with either. Both ask for
// checksums through the last argument.
class UtilitiesTest : public gametest::GameTest {
 protected:
  std::string SaveDir() const { return (dataDir / "Save").string(); }
  std::string Save(const std::string& text) {
    Utilities::SetSavePath(SaveDir());
    return Utilities::SaveJson(text, "PlayerData", std::nullopt, std::nullopt, true);
  }
  std::optional<std::string> Load() {
    Utilities::SetSavePath(SaveDir());
    return Utilities::LoadJsonData("PlayerData", std::nullopt, std::nullopt, true);
  }
  // Needs an existing save: the optional is dereferenced without a check.
  std::string FileBytes() { return *bf::ReadFile(SaveFile()); }
  // Replaces the file without touching either checksum store, which is what makes changed bytes
  // count as damage. Binary mode keeps the bytes exact.
  void WriteBytes(const std::string& b) {
    std::ofstream(SaveFile(), std::ios::binary | std::ios::trunc) << b;
  }
};

TEST_F(UtilitiesTest, FirstStartLoadsNothingAndTheFirstSaveCreatesFileAndChecksum) {
  EXPECT_EQ(Load(), std::nullopt);
  // A load that finds nothing must not create the folder either.
  EXPECT_FALSE(std::filesystem::exists(dataDir / "Save"));
  Save(R"({"a":1})");
  EXPECT_TRUE(std::filesystem::is_regular_file(SaveFile()));
  ASSERT_TRUE(bf::Prefs::HasKey("PlayerDataMD5"));
  EXPECT_EQ(bf::Prefs::GetString("PlayerDataMD5"), Utilities::ChecksumOf(FileBytes()));
  bf::Prefs::Reload();  // the checksum was written to disk, not only kept in memory
  EXPECT_EQ(Load(), R"({"a":1})");
}

TEST_F(UtilitiesTest, UnreadableFileIsTheLayeredText) {
  const std::string b64 = Save("hello");
  // Outer layer: the serializer's text of the Base64 layer; the Base64 layer decodes to the
  // serializer's text of the document.
  EXPECT_EQ(bf::DeserializeText(std::span(reinterpret_cast<const uint8_t*>(FileBytes().data()), FileBytes().size())), b64);
  // The Base64 text decodes to serialized bytes, not to the document itself, so a second
  // DeserializeText is needed.
  auto inner = bf::Base64Decode(b64);
  ASSERT_TRUE(inner);
  EXPECT_EQ(bf::DeserializeText(*inner), "hello");
}

// The checksums are kept twice, in the settings and beside the save: either one verifies it.
TEST_F(UtilitiesTest, ADeletedChecksumLoadsWhileTheOtherStoreHoldsIt) {
  Save("data");
  EXPECT_EQ(*bf::ReadFile(SaveFile().string() + ".MD5"), "PlayerDataMD5 " + Utilities::ChecksumOf(FileBytes()) + "\n");
  bf::Prefs::DeleteKey("PlayerDataMD5");
  EXPECT_EQ(Load(), "data") << "the checksum beside the save";
  Save("data2");
  std::filesystem::remove(SaveFile().string() + ".MD5");
  EXPECT_EQ(Load(), "data2") << "the settings' checksum";
  bf::Prefs::DeleteKey("PlayerDataMD5");
  // The previous generation has its own entry. Were it left, "data" could still verify and load in
  // place of "data2".
  bf::Prefs::DeleteKey("PlayerDataMD5Prev");
  std::filesystem::remove(SaveFile().string() + ".MD5");
  EXPECT_EQ(Load(), std::nullopt) << "no checksum anywhere";
}

TEST_F(UtilitiesTest, AnyChangedByteFallsBackToThePreviousGeneration) {
  Save(R"({"currencyCount":12,"cloth":"base"})");
  Save(R"({"currencyCount":13,"cloth":"base"})");
  const std::string good = FileBytes();
  // The first and last bytes, the middle, and two near the front. In the serializer's bytes of "a"
  // the text starts at index 10, so 4 and 9 fall in what precedes it.
  for (size_t i : {size_t{0}, size_t{4}, size_t{9}, good.size() / 2, good.size() - 1}) {
    std::string bad = good;
    // XOR with 1 flips the lowest bit, so the byte differs whatever its value was.
    bad[i] = static_cast<char>(bad[i] ^ 0x01);
    WriteBytes(bad);
    EXPECT_EQ(Load(), R"({"currencyCount":12,"cloth":"base"})") << "byte " << i;
  }
  // Falling back moves the damaged file aside, so this creates it anew. It loads only if the
  // earlier fallbacks left the newest checksum in place.
  WriteBytes(good);
  EXPECT_EQ(Load(), R"({"currencyCount":13,"cloth":"base"})");
}

TEST_F(UtilitiesTest, ShorterSaveLeavesOnlyTheNewContent) {
  for (auto form : {Utilities::ESaveTypes::Unreadable, Utilities::ESaveTypes::Readable}) {
    Utilities::DataSaveType = form;
    Save(std::string(500, 'x'));
    Save("short");
    EXPECT_EQ(Load(), "short");
    if (form == Utilities::ESaveTypes::Readable) {
      EXPECT_EQ(FileBytes(), "short");
    }
    // Serializing adds 10 bytes in front of the text. Unreadable "short" is 15 bytes, 20 as Base64
    // and 30 in the outer layer, while the 500 characters before it took 690.
    EXPECT_LT(FileBytes().size(), 100u);
  }
  // The tests that check layered bytes rely on this form.
  Utilities::DataSaveType = Utilities::ESaveTypes::Unreadable;
}

TEST_F(UtilitiesTest, ByteOrderMarksAreStripped) {
  for (auto form : {Utilities::ESaveTypes::Unreadable, Utilities::ESaveTypes::Readable}) {
    Utilities::DataSaveType = form;
    // The mark is the three bytes EF BB BF, here at both ends. The hex escape stops at the brace
    // because that is no hex digit.
    Save("\xEF\xBB\xBF{\"a\":1}\xEF\xBB\xBF");
    EXPECT_EQ(Load(), "{\"a\":1}");
  }
  Utilities::DataSaveType = Utilities::ESaveTypes::Unreadable;
}

TEST_F(UtilitiesTest, LocationAndExtensionOverrideTheDefaults) {
  const std::string other = (dataDir / "Elsewhere").string();
  Utilities::SaveJson("x", "Key", other, ".txt", false);
  EXPECT_TRUE(std::filesystem::exists(dataDir / "Elsewhere" / "Key.txt"));
  EXPECT_EQ(Utilities::LoadJsonData("Key", other, ".txt", false), "x");
  // With the last argument false, no checksum entry is made, and the load above succeeds without
  // one.
  EXPECT_FALSE(bf::Prefs::HasKey("KeyMD5"));
}

TEST_F(UtilitiesTest, SaveAndLoadOfValues) {
  bf::SerialRecord r;
  r.Add("n", 5).Add("s", "t");
  Utilities::SetSavePath(SaveDir());
  Utilities::Save(bf::SerialValue(r), "Values", std::nullopt, std::nullopt, true);
  auto back = Utilities::Load("Values", std::nullopt, std::nullopt, true);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, bf::SerialValue(r));
  // Values was saved once, so there is no previous generation to clear as well.
  bf::Prefs::DeleteKey("ValuesMD5");
  std::filesystem::remove(SaveDir() + "/Values.cup.MD5");
  EXPECT_EQ(Utilities::Load("Values", std::nullopt, std::nullopt, true), std::nullopt);
}

// Forty-eight bits keep an id below 281474976710656, at most 15 digits. It is not padded: the id
// of "a" has 14.
TEST_F(UtilitiesTest, UniqueIdIsTheDecimalOfFortyEightHashBits) {
  const std::string a = Utilities::GenerateUniqueId(bf::SerialValue("a"));
  EXPECT_EQ(a, Utilities::GenerateUniqueId(bf::SerialValue("a")));
  EXPECT_NE(a, Utilities::GenerateUniqueId(bf::SerialValue("b")));
  // Worked out apart from the game (Python's hashlib): the serializer's bytes of "a" are
  // 42464f53 01 01 01000000 61; the first six bytes of their SHA-256, big-endian, in decimal.
  EXPECT_EQ(bf::ToHex(bf::Serialize(bf::SerialValue("a")), false), "42464f5301010100000061");
  EXPECT_EQ(a, "33747262153100");
  // The stored checksum: the same id of the 16 bytes of the file's MD5 digest.
  EXPECT_EQ(Utilities::ChecksumOf("hello"), "280203652284396");
  EXPECT_NE(Utilities::GenerateUniqueId(), Utilities::GenerateUniqueId());
}

// A tie goes to the even neighbour: 1.25 to one digit is 12.5 tenths, which becomes 12 and so 1.2.
TEST_F(UtilitiesTest, RoundToUsesTiesToEven) {
  struct Case {
    float v;
    int d;
    float e;
  } cases[] = {{2.5f, 0, 2.0f}, {3.5f, 0, 4.0f}, {-2.5f, 0, -2.0f}, {1.25f, 1, 1.2f}, {1.35f, 1, 1.4f}, {7.123f, 2, 7.12f}};
  for (auto c : cases) EXPECT_FLOAT_EQ(Utilities::RoundTo(c.v, c.d), c.e) << c.v << " " << c.d;
}

TEST_F(UtilitiesTest, SmallHelpers) {
  EXPECT_EQ(Utilities::LimitToRange(-3, 0, 10), 0);
  EXPECT_EQ(Utilities::LimitToRange(11, 0, 10), 10);
  EXPECT_EQ(Utilities::LimitToRange(4, 0, 10), 4);
  EXPECT_FLOAT_EQ(Utilities::Fraction(200, 15), 30);
  EXPECT_TRUE(Utilities::DifferenceCompare(1.0f, 1.05f, 0.1f));
  // As floats, 1.1f - 1.0f is about 0.10000002, just above 0.1f, so this does not test exact
  // equality with the limit.
  EXPECT_FALSE(Utilities::DifferenceCompare(1.0f, 1.1f, 0.1f));
  EXPECT_EQ(Utilities::GetIntFromString("lvl12-x3__45"), (std::vector<int>{12, 3, 45}));
  EXPECT_EQ(Utilities::GetIntFromString("none"), std::vector<int>{});
  // Above the signed 32-bit maximum of 2147483647 but within the unsigned range. Negative or
  // partly numeric text gives the fallback.
  EXPECT_EQ(Utilities::TryParseConvinience("4000000000", 7), 4000000000u);
  EXPECT_EQ(Utilities::TryParseConvinience("-1", 7), 7u);
  EXPECT_EQ(Utilities::TryParseConvinience("12a", 7), 7u);
  EXPECT_EQ(Utilities::ToEnum("Music", EAudioLayer::Sound), EAudioLayer::Music);
  EXPECT_EQ(Utilities::ToEnum("", EAudioLayer::Music), EAudioLayer::Music);
  EXPECT_EQ(Utilities::ToEnum("Loud", EAudioLayer::Music), EAudioLayer::Music);
  for (int i = 0; i < 20; ++i) {
    // The second argument bounds the distance upward and the third downward: 10 + 2 and 10 - 3.
    const float r = Utilities::GetRandomNumberAround(10.0f, 2.0f, 3.0f);
    EXPECT_GE(r, 7.0f);
    EXPECT_LE(r, 12.0f);
  }
  // MD5 of the serializer's bytes of "x" (42464f5301010100000078), upper case.
  EXPECT_EQ(Utilities::GetMD5CheckSum(bf::SerialValue("x")), "FAFB18D461E24021D3A4FEA8D924384F");
}

TEST_F(UtilitiesTest, DirectoryMd5AndEmpty) {
  const auto dir = dataDir / "tree";
  std::filesystem::create_directories(dir / "sub");
  std::ofstream(dir / "a.txt") << "one";
  std::ofstream(dir / "sub" / "b.txt") << "two";
  // From the data folder the paths are "tree/a.txt" and "tree/sub/b.txt": the digest of
  // "tree/a.txtonetree/sub/b.txttwo", in path order.
  const auto cwd = std::filesystem::current_path();
  // Paths are part of the digest, so a fixed expected value needs a relative path. The working
  // directory is process-wide and is restored before the checks.
  std::filesystem::current_path(dataDir);
  const std::string relative = Utilities::CreateDirectoryMd5("tree");
  std::filesystem::current_path(cwd);
  EXPECT_EQ(relative, "9f21f522d5f00ee213a5c4dffc5410fa");
  const std::string first = Utilities::CreateDirectoryMd5(dir.string());
  std::ofstream(dir / "sub" / "b.txt") << "2";
  EXPECT_NE(Utilities::CreateDirectoryMd5(dir.string()), first);
  Utilities::Empty(dir.string());
  EXPECT_TRUE(std::filesystem::exists(dir));
  EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(UtilitiesTest, AspectRatioClasses) {
  struct Case {
    int w, h;
    Utilities::EAspectRatio e;
    const char* logged;
  } cases[] = {
      {1024, 768, Utilities::EAspectRatio::Aspect_3_4, "4:3"},    {1080, 1920, Utilities::EAspectRatio::Aspect_9_16, "9:16"},
      {1600, 1000, Utilities::EAspectRatio::Aspect_10_16, "10:16"}, {1000, 1500, Utilities::EAspectRatio::Aspect_2_3, "3:2"},
      {1080, 2340, Utilities::EAspectRatio::Aspect_9_195, "9:19.5"}, {1000, 1000, Utilities::EAspectRatio::AspectUnkown, nullptr},
  };
  // Orientation does not matter: 1024x768 and 1080x1920 are classed by short side over long side,
  // 0.75 and 0.5625. A square matches no class and must log nothing.
  for (auto c : cases) {
    bf::Screen::SetSize(c.w, c.h);
    bf::LogCapture log;
    EXPECT_EQ(Utilities::GetAspectRatio(), c.e) << c.w << "x" << c.h;
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged));
    } else {
      EXPECT_TRUE(log.Lines().empty());
    }
  }
}

}  // namespace
