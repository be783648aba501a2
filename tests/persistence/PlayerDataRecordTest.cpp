/*
 * Pins down the JSON form of the player record and the text rules for dates and game versions,
 * working on strings in memory without touching save files. Reading is tolerant field by field: a
 * missing or unusable value falls back while its neighbours still load. It is strict about the
 * document as a whole, which must be an object.
 */
#include <gtest/gtest.h>

#include "persistence/DateTime.h"
#include "persistence/GameVersion.h"
#include "persistence/TandrelPlayerData.h"
#include "persistence/Utilities.h"

namespace {

using nlohmann::json;

// Reads into a default-constructed record, so whatever the text leaves out keeps its default. Text
// that is not valid JSON throws in parse.
TandrelPlayerData FromText(const std::string& text) {
  TandrelPlayerData d;
  from_json(json::parse(text), d);
  return d;
}

TEST(PlayerDataRecord, RoundTripKeepsEveryField) {
  TandrelPlayerData d;
  d.cloth = "crown";
  d.currencyCount = 321;
  d.itemShopListUnlock = {true, false, true};
  d.useSD = false;
  d.gameVersion = 1.4f;
  d.CommonData.levelIndex = 7;
  d.CommonData.AudioLayerToggle[EAudioLayer::Sound] = false;
  d.CommonData.unlockDailySkin = true;
  d.TrackingData.DateOfInstall = DateTime::FromCivil(2023, 12, 31, 23, 59, 58);
  d.TrackingData.LastSessionTime = *DateTime::Parse("2024-01-02T03:04:05.1234567");
  d.TrackingData.TimeSpentInGame = 12.5f;
  d.TrackingData.TotalSessions = 4;
  d.TrackingData.HasTriggeredAnalytics = {"a", "b"};
  json j;
  to_json(j, d);
  const TandrelPlayerData back = FromText(j.dump());
  json j2;
  to_json(j2, back);
  // Comparing the two JSON forms covers everything to_json writes without listing the fields.
  EXPECT_EQ(j, j2);
  // Audio layers are stored by name, so the file does not depend on the numbers behind the enum.
  EXPECT_EQ(j["CommonData"]["AudioLayerToggle"], (json{{"Music", true}, {"Sound", false}}));
  EXPECT_EQ(j["TrackingData"]["LastSessionTime"], "2024-01-02T03:04:05.1234567");
  EXPECT_EQ(j["TrackingData"]["DateOfInstall"], "2023-12-31T23:59:58.0000000");
  EXPECT_TRUE(j.contains("Data"));
  // The id must follow from the record's content, since two separate objects with equal fields
  // share it.
  EXPECT_EQ(Utilities::GenerateUniqueId(d), Utilities::GenerateUniqueId(back));
}

TEST(PlayerDataRecord, MissingFieldsKeepTheirDefaults) {
  // An older save without most of today's fields.
  const TandrelPlayerData d = FromText(R"({"currencyCount": 40, "CommonData": {"levelIndex": 2}})");
  EXPECT_EQ(d.currencyCount, 40);
  EXPECT_EQ(d.CommonData.levelIndex, 2);
  EXPECT_EQ(d.cloth, "base");
  EXPECT_TRUE(d.useSD);
  EXPECT_TRUE(d.CommonData.IsVibrationOn);
  // The second argument is the fallback for an absent key. Passing false means a true result can
  // only come from the map itself.
  EXPECT_TRUE(d.CommonData.AudioLayerToggle.Get(EAudioLayer::Music, false));
  EXPECT_TRUE(d.CommonData.AudioLayerToggle.Get(EAudioLayer::Sound, false));
  EXPECT_EQ(d.TrackingData.TotalSessions, 1);
  EXPECT_EQ(d.TrackingData.DateOfInstall, DateTime::MinValue());
  EXPECT_TRUE(d.itemShopListUnlock.empty());
}

TEST(PlayerDataRecord, WrongTypesReadAsThatFieldsDefaultAndUnknownKeysAreIgnored) {
  const TandrelPlayerData d = FromText(R"({
    "currencyCount": "lots", "cloth": 5, "useSD": 1, "gameVersion": 1e300,
    "itemShopListUnlock": [true, 3], "futureField": {"x": 1},
    "CommonData": {"levelIndex": 4.5, "IsVibrationOn": false, "AudioLayerToggle": {"Music": "on", "Sound": false}},
    "TrackingData": {"DateOfInstall": "yesterday", "TotalSessions": 9, "NumberOfRewardedAdsSeen": 99999999999}
  })");
  EXPECT_EQ(d.currencyCount, 0);
  EXPECT_EQ(d.cloth, "base");
  EXPECT_TRUE(d.useSD);
  // A number out of range is treated like a wrong type: 1e300 does not fit a float and 99999999999
  // does not fit a 32-bit int. Both fields read as 0 and are neither clamped nor wrapped.
  EXPECT_EQ(d.gameVersion, 0.0f);
  // One bad element discards the whole list, so no later entry can slide into the wrong shop slot.
  EXPECT_TRUE(d.itemShopListUnlock.empty());
  EXPECT_EQ(d.CommonData.levelIndex, 0);
  EXPECT_FALSE(d.CommonData.IsVibrationOn) << "fields next to a bad one still load";
  // A bad entry inside a map that is present is left out, whereas a missing map keeps its default
  // entries.
  EXPECT_FALSE(d.CommonData.AudioLayerToggle.ContainsKey(EAudioLayer::Music));
  EXPECT_FALSE(d.CommonData.AudioLayerToggle.Get(EAudioLayer::Sound, true));
  EXPECT_EQ(d.TrackingData.DateOfInstall, DateTime::MinValue());
  EXPECT_EQ(d.TrackingData.TotalSessions, 9);
  EXPECT_EQ(d.TrackingData.NumberOfRewardedAdsSeen, 0);
}

TEST(PlayerDataRecord, NonObjectDocumentIsRejected) {
  TandrelPlayerData d;
  EXPECT_THROW(from_json(json::parse("[1,2]"), d), std::exception);
}

TEST(PlayerDataRecord, AdCounters) {
  AnalyticsData a;
  a.NumberOfInterstitialAdsSeen = 4;
  a.NumberOfRewardedAdsSeen = 3;
  EXPECT_EQ(a.GetTotalAdImpressions(), 7);
  // A rewarded ad weighs twice in the score: 4 + 2 * 3 = 10.
  EXPECT_EQ(a.GetTotalAdScore(), 10);
}

TEST(DateTimeText, ParsesWhatItWritesAndRejectsNonsense) {
  // Covers both ends of the range, a leap day and the smallest fraction, one unit in the seventh
  // digit.
  for (const char* t : {"0001-01-01T00:00:00.0000000", "2024-02-29T12:30:45.0000001", "9999-12-31T23:59:59.9999999"})
    EXPECT_EQ(DateTime::Parse(t)->ToText(), t);
  EXPECT_EQ(DateTime::Parse("2024-03-05T10:00:00")->ToText(), "2024-03-05T10:00:00.0000000");
  // A short fraction is filled up on the right, so .5 means half a second and not five units.
  EXPECT_EQ(DateTime::Parse("2024-03-05T10:00:00.5")->ToText(), "2024-03-05T10:00:00.5000000");
  // Covers a leap day in a common year, a month, a year and an hour out of range, a missing time,
  // a zone suffix and a point without digits.
  for (const char* bad : {"", "2023-02-29T00:00:00", "2024-13-01T00:00:00", "2024-01-01", "2024-01-01T00:00:00Z",
                          "0000-01-01T00:00:00", "2024-01-01T24:00:00", "2024-01-01T00:00:00."})
    EXPECT_FALSE(DateTime::Parse(bad)) << bad;
  EXPECT_EQ(DateTime::MinValue().ToText(), "0001-01-01T00:00:00.0000000");
  // Counts calendar dates, not spans of 24 hours: the times are one day and one minute apart, but
  // 29 February lies between, giving 2.
  EXPECT_EQ(DateTime::FromCivil(2024, 3, 1).DaysSince(DateTime::FromCivil(2024, 2, 28, 23, 59)), 2);
}

TEST(GameVersionRule, LeadingMajorMinorNumber) {
  // Reading stops at a second point or at other text, so "1.4.2" gives 1.4. A comma works as the
  // point, a leading blank is skipped, and text that does not begin with a number gives 0.
  struct Case {
    const char* text;
    float expected;
  } cases[] = {{"1.4", 1.4f}, {"1.4.2", 1.4f}, {"2", 2.0f},        {"1,5", 1.5f},    {"3.0.1-beta", 3.0f},
               {"10.12.7", 10.12f}, {" 1.2", 1.2f}, {"1.", 1.0f}, {"v2", 0.0f},     {"", 0.0f}};
  for (auto c : cases) EXPECT_FLOAT_EQ(ParseGameVersion(c.text), c.expected) << c.text;
}

}  // namespace
