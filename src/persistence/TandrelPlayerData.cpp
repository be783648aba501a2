/*
 * Converts the player record to and from JSON through the to_json and from_json functions that
 * nlohmann::json finds by argument type. Writing puts out every listed field; reading is
 * forgiving, as each Read overload changes its field only when the key holds a usable value, so an
 * incomplete record keeps whatever the target held before. RecordShapeError is the strict
 * counterpart: it changes nothing and tells in words why a document does not look like a player
 * record. The key names tie the three together and must agree in all of them.
 */
#include "persistence/TandrelPlayerData.h"

#include <cmath>
#include <limits>

using nlohmann::json;

// Not written by to_json, so it starts as false in each run.
bool TandrelPlayerData::DeniedRatingInCurrentSession = false;

bool AudioLayerMap::ContainsKey(EAudioLayer layer) const {
  for (auto& [k, v] : entries_)
    if (k == layer) return true;
  return false;
}
bool& AudioLayerMap::operator[](EAudioLayer layer) {
  for (auto& [k, v] : entries_)
    if (k == layer) return v;
  // Looking up a missing layer adds it as off. Get and ContainsKey leave the map as it is, which
  // matters because to_json writes every entry.
  entries_.emplace_back(layer, false);
  return entries_.back().second;
}
bool AudioLayerMap::Get(EAudioLayer layer, bool fallback) const {
  for (auto& [k, v] : entries_)
    if (k == layer) return v;
  return fallback;
}

namespace {

// Each reader leaves the field alone unless the key is there with a usable value.
void Read(const json& j, const char* key, bool& v) {
  auto it = j.find(key);
  if (it != j.end() && it->is_boolean()) v = it->get<bool>();
}
// Accepts whole numbers that fit, however they are written: 3.0 gives 3, while 3.5 and 2147483648
// leave the field alone. Nothing is rounded or clamped.
void Read(const json& j, const char* key, int32_t& v) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return;
  if (it->is_number_float()) {
    const double d = it->get<double>();
    if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int32_t>::min() &&
        d <= std::numeric_limits<int32_t>::max())
      v = static_cast<int32_t>(d);
    return;
  }
  // Has to come before the signed case: a huge unsigned value read as int64_t could wrap to a
  // negative number such as -1 and then pass the range check.
  if (it->is_number_unsigned()) {
    const uint64_t u = it->get<uint64_t>();
    if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) v = static_cast<int32_t>(u);
    return;
  }
  const int64_t i = it->get<int64_t>();
  if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max()) v = static_cast<int32_t>(i);
}
void Read(const json& j, const char* key, float& v) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return;
  const double d = it->get<double>();
  // The limit is checked first because converting a double beyond float's range is undefined
  // behaviour.
  if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) v = static_cast<float>(d);
}
void Read(const json& j, const char* key, std::string& v) {
  auto it = j.find(key);
  if (it != j.end() && it->is_string()) v = it->get<std::string>();
}
void Read(const json& j, const char* key, DateTime& v) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_string()) return;
  // Text that does not parse as a date leaves the field alone.
  if (auto d = DateTime::Parse(it->get<std::string>())) v = *d;
}
void Read(const json& j, const char* key, std::vector<bool>& v) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array()) return;
  std::vector<bool> out;
  for (auto& e : *it) {
    // One element of the wrong kind rejects the whole list: [true, "x", false] leaves `v`
    // untouched. Skipping just that element would shift the later ones to other positions. An
    // empty array is valid and empties the list.
    if (!e.is_boolean()) return;
    out.push_back(e.get<bool>());
  }
  v = std::move(out);
}
void Read(const json& j, const char* key, std::vector<std::string>& v) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array()) return;
  std::vector<std::string> out;
  for (auto& e : *it) {
    if (!e.is_string()) return;
    out.push_back(e.get<std::string>());
  }
  v = std::move(out);
}
// Fills a nested record in place, so keys missing inside it also keep their present values. The
// from_json to call is chosen by the type of `v`.
template <typename R>
void ReadRecord(const json& j, const char* key, R& v) {
  auto it = j.find(key);
  if (it != j.end() && it->is_object()) from_json(*it, v);
}

}  // namespace

void to_json(json& j, const AudioLayerMap& m) {
  j = json::object();
  // Uses the enum value as an index, so the name table must list the layers in enum order,
  // starting from 0. These names are also the ones from_json compares with.
  for (auto& [k, v] : m.Entries()) j[bf::EnumNames<EAudioLayer>::names[static_cast<int>(k)]] = v;
}
void from_json(const json& j, AudioLayerMap& m) {
  if (!j.is_object()) return;
  // Built from empty and then swapped in whole: a layer the JSON does not mention is gone
  // afterwards, and Get returns its fallback for it. This differs from the other records, where a
  // missing key keeps the old value. Unknown names and values that are not booleans are skipped.
  AudioLayerMap out;
  for (auto& [k, v] : j.items()) {
    if (!v.is_boolean()) continue;
    if (k == "Sound") out[EAudioLayer::Sound] = v.get<bool>();
    if (k == "Music") out[EAudioLayer::Music] = v.get<bool>();
  }
  m = std::move(out);
}

// Dates are stored as text by ToText, and the DateTime overload of Read parses them back.
void to_json(json& j, const CommonGameData& d) {
  j = json{{"IsVibrationOn", d.IsVibrationOn},
           {"AudioLayerToggle", d.AudioLayerToggle},
           {"UpdateLeaderboard", d.UpdateLeaderboard},
           {"levelIndex", d.levelIndex},
           {"unlockDailySkin", d.unlockDailySkin},
           {"dailyRewardDay", d.dailyRewardDay},
           {"dailyRewardClaimDate", d.dailyRewardClaimDate.ToText()}};
}
// Each key must be spelled as in to_json. A mismatch raises no error; the field would simply keep
// its old value on every load.
void from_json(const json& j, CommonGameData& d) {
  if (!j.is_object()) return;
  Read(j, "IsVibrationOn", d.IsVibrationOn);
  if (auto it = j.find("AudioLayerToggle"); it != j.end() && it->is_object()) from_json(*it, d.AudioLayerToggle);
  Read(j, "UpdateLeaderboard", d.UpdateLeaderboard);
  Read(j, "levelIndex", d.levelIndex);
  Read(j, "unlockDailySkin", d.unlockDailySkin);
  Read(j, "dailyRewardDay", d.dailyRewardDay);
  Read(j, "dailyRewardClaimDate", d.dailyRewardClaimDate);
}

void to_json(json& j, const AnalyticsData& d) {
  j = json{{"NumberOfGamesCounter", d.NumberOfGamesCounter},
           {"IsRated", d.IsRated},
           {"DateOfInstall", d.DateOfInstall.ToText()},
           {"LastSessionTime", d.LastSessionTime.ToText()},
           {"NumberOfInterstitialAdsSeen", d.NumberOfInterstitialAdsSeen},
           {"NumberOfRewardedAdsSeen", d.NumberOfRewardedAdsSeen},
           {"TimeSpentInGame", d.TimeSpentInGame},
           {"TimeRunSpentInGame", d.TimeRunSpentInGame},
           {"DayOfPlayer", d.DayOfPlayer},
           {"TotalSessions", d.TotalSessions},
           {"HasPlayerGivenGDPRConsent", d.HasPlayerGivenGDPRConsent},
           {"DoesGDPRApply", d.DoesGDPRApply},
           {"IsFirstLevel", d.IsFirstLevel},
           {"HasTriggeredAnalytics", d.HasTriggeredAnalytics}};
}
// As with the other nested records, JSON of the wrong kind is ignored here without an exception;
// only the whole player record throws.
void from_json(const json& j, AnalyticsData& d) {
  if (!j.is_object()) return;
  Read(j, "NumberOfGamesCounter", d.NumberOfGamesCounter);
  Read(j, "IsRated", d.IsRated);
  Read(j, "DateOfInstall", d.DateOfInstall);
  Read(j, "LastSessionTime", d.LastSessionTime);
  Read(j, "NumberOfInterstitialAdsSeen", d.NumberOfInterstitialAdsSeen);
  Read(j, "NumberOfRewardedAdsSeen", d.NumberOfRewardedAdsSeen);
  Read(j, "TimeSpentInGame", d.TimeSpentInGame);
  Read(j, "TimeRunSpentInGame", d.TimeRunSpentInGame);
  Read(j, "DayOfPlayer", d.DayOfPlayer);
  Read(j, "TotalSessions", d.TotalSessions);
  Read(j, "HasPlayerGivenGDPRConsent", d.HasPlayerGivenGDPRConsent);
  Read(j, "DoesGDPRApply", d.DoesGDPRApply);
  Read(j, "IsFirstLevel", d.IsFirstLevel);
  Read(j, "HasTriggeredAnalytics", d.HasTriggeredAnalytics);
}

// Has no content of its own, yet is written as an empty object, so that "Data" is present and
// passes the object check in RecordShapeError.
void to_json(json& j, const GameData&) { j = json::object(); }
void from_json(const json&, GameData&) {}

void to_json(json& j, const TandrelPlayerData& d) {
  j = json{{"TrackingData", d.TrackingData},
           {"CommonData", d.CommonData},
           {"Data", d.Data},
           {"cloth", d.cloth},
           {"currencyCount", d.currencyCount},
           {"itemShopListUnlock", d.itemShopListUnlock},
           {"useSD", d.useSD},
           {"gameVersion", d.gameVersion}};
}
void from_json(const json& j, TandrelPlayerData& d) {
  // The one failure that reading reports. A field of the wrong kind further down is passed over
  // silently, so a caller that wants to know of it has to ask RecordShapeError.
  if (!j.is_object()) throw std::invalid_argument("the player data is not a JSON object");
  ReadRecord(j, "TrackingData", d.TrackingData);
  ReadRecord(j, "CommonData", d.CommonData);
  ReadRecord(j, "Data", d.Data);
  Read(j, "cloth", d.cloth);
  Read(j, "currencyCount", d.currencyCount);
  Read(j, "itemShopListUnlock", d.itemShopListUnlock);
  Read(j, "useSD", d.useSD);
  Read(j, "gameVersion", d.gameVersion);
}

// Returns nothing when the shape fits, otherwise the reason: {"currencyCount": "12"} gives
// "currencyCount" is a JSON string, not a number. The second parameter is never read; its type
// alone picks this function. Only the top level is checked, not the contents of nested records or
// the elements of the list.
std::optional<std::string> RecordShapeError(const json& j, const TandrelPlayerData&) {
  if (!j.is_object()) return std::string("a JSON ") + j.type_name() + ", not an object";
  struct Field {
    const char* key;
    // A pointer to the json member that tests the kind, so a new field needs just one more row in
    // the table.
    bool (json::*is)() const noexcept;
    const char* kind;
  };
  static const Field kFields[] = {
      {"TrackingData", &json::is_object, "an object"}, {"CommonData", &json::is_object, "an object"},
      {"Data", &json::is_object, "an object"},         {"cloth", &json::is_string, "a text"},
      {"currencyCount", &json::is_number, "a number"}, {"itemShopListUnlock", &json::is_array, "a list"},
      {"useSD", &json::is_boolean, "true or false"},   {"gameVersion", &json::is_number, "a number"},
  };
  int known = 0;
  for (const Field& f : kFields) {
    auto it = j.find(f.key);
    // A missing field is no error, since reading keeps the present value for it.
    if (it == j.end()) continue;
    ++known;
    if (!((*it).*f.is)()) return std::string("\"") + f.key + "\" is a JSON " + it->type_name() + ", not " + f.kind;
  }
  // Catches objects such as {}, which would otherwise load as an untouched record and look like a
  // success. A single known field is enough to pass.
  if (known == 0) return std::string("an object with none of the player data's fields");
  return std::nullopt;
}
