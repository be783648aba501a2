#pragma once
#include <optional>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "persistence/DateTime.h"
#include "persistence/EAudioLayer.h"

// The player's progress and settings, saved as JSON: one key per field, spelled as the field,
// nested records as nested objects, dates in DateTime's text form. Reading is forgiving: a
// missing key keeps the field's default, unknown keys are ignored and a value of the wrong type
// reads as that field's default, so one bad field never loses the rest of the record.

// Audio switches by layer, in insertion order (the order is part of the record's unique id).
// Saved as {"Music": true, "Sound": true}.
class AudioLayerMap {
 public:
  AudioLayerMap() = default;
  AudioLayerMap(std::initializer_list<std::pair<EAudioLayer, bool>> init) : entries_(init) {}
  bool ContainsKey(EAudioLayer layer) const;
  // The entry, added as false at the end when missing.
  bool& operator[](EAudioLayer layer);
  bool Get(EAudioLayer layer, bool fallback) const;
  size_t Count() const { return entries_.size(); }
  const std::vector<std::pair<EAudioLayer, bool>>& Entries() const { return entries_; }
  void Clear() { entries_.clear(); }
  bool operator==(const AudioLayerMap&) const = default;

 private:
  std::vector<std::pair<EAudioLayer, bool>> entries_;
};

struct CommonGameData {
  bool IsVibrationOn = true;
  AudioLayerMap AudioLayerToggle{{EAudioLayer::Music, true}, {EAudioLayer::Sound, true}};
  bool UpdateLeaderboard = false;
  int32_t levelIndex = 0;
  bool unlockDailySkin = false;
  // The daily-reward calendar: the day last claimed (0: never) and when, on the local clock.
  int32_t dailyRewardDay = 0;
  DateTime dailyRewardClaimDate = DateTime::MinValue();
};

struct AnalyticsData {
  int32_t NumberOfGamesCounter = 0;
  bool IsRated = false;
  DateTime DateOfInstall = DateTime::MinValue();
  DateTime LastSessionTime = DateTime::MinValue();
  int32_t NumberOfInterstitialAdsSeen = 0;
  int32_t NumberOfRewardedAdsSeen = 0;
  float TimeSpentInGame = 0.0f;
  float TimeRunSpentInGame = 0.0f;
  int32_t DayOfPlayer = 0;
  int32_t TotalSessions = 1;
  bool HasPlayerGivenGDPRConsent = false;
  bool DoesGDPRApply = false;
  bool IsFirstLevel = true;
  std::vector<std::string> HasTriggeredAnalytics;

  // The loops run on the player data manager (see PlayerDataManager.h).
  void StartTimeTracking();
  void StartTimeRunTracking();
  int GetTotalAdImpressions() const { return NumberOfInterstitialAdsSeen + NumberOfRewardedAdsSeen; }
  int GetTotalAdScore() const { return NumberOfInterstitialAdsSeen + 2 * NumberOfRewardedAdsSeen; }
};

struct GameData {};

struct TandrelPlayerData {
  AnalyticsData TrackingData;
  CommonGameData CommonData;
  GameData Data;
  std::string cloth = "base";
  int32_t currencyCount = 0;
  std::vector<bool> itemShopListUnlock;
  bool useSD = true;
  float gameVersion = 0.0f;

  static bool DeniedRatingInCurrentSession;  // not saved
};

void to_json(nlohmann::json& j, const AudioLayerMap& m);
void from_json(const nlohmann::json& j, AudioLayerMap& m);
void to_json(nlohmann::json& j, const CommonGameData& d);
void from_json(const nlohmann::json& j, CommonGameData& d);
void to_json(nlohmann::json& j, const AnalyticsData& d);
void from_json(const nlohmann::json& j, AnalyticsData& d);
void to_json(nlohmann::json& j, const GameData& d);
void from_json(const nlohmann::json& j, GameData& d);
void to_json(nlohmann::json& j, const TandrelPlayerData& d);
void from_json(const nlohmann::json& j, TandrelPlayerData& d);
// Why a JSON text is not a player record (not an object, none of its fields, a field of the wrong
// kind), or nothing when it is one. A record that merely lacks fields (an older save) is one.
std::optional<std::string> RecordShapeError(const nlohmann::json& j, const TandrelPlayerData&);
