/*
 * Holds the player's record in memory and writes it out when its hash differs from prevDataHash.
 * The first access loads the record or creates a fresh one, and later saves go through
 * SavePlayerData, which skips an unchanged record. Named loops in a static map, ticked once per
 * second of frame time by Update, drive the play-time counters and the automatic save. Pausing and
 * quitting save the record, and resuming may count a new session.
 */
#include "persistence/PlayerDataManager.h"

#include <map>

#include "analytics/TandrelAnalyticsManager.h"
#include "boot/TandrelGameloader.h"
#include "persistence/GameVersion.h"
#include "persistence/SaveQuarantine.h"
#include "persistence/SaveTrouble.h"
#include "persistence/Utilities.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/io/Application.h"
#include "platform/io/AtomicFile.h"

namespace {

constexpr int kFreshShopEntries = 13;
constexpr const char* kSaveKey = "PlayerData";

// accumulated is the time not yet spent on ticks, in seconds. generation tells a restarted loop
// from the earlier one of the same name.
struct Loop {
  std::function<void()> fn;
  double accumulated = 0.0;
  uint64_t generation = 0;
};

std::map<std::string, Loop>& Loops() {
  static std::map<std::string, Loop> loops;
  return loops;
}
uint64_t g_loopGeneration = 0;

float CurrentGameVersion() { return ParseGameVersion(bf::Application::VersionText()); }

void Register() { GameStatics::Register(&PlayerDataManager::ResetRecordStatics); }

// Whether a record holds anything the current one lacks: a later level, more coins, an outfit.
bool HoldsMore(const TandrelPlayerData& copy, const TandrelPlayerData& current) {
  if (copy.CommonData.levelIndex > current.CommonData.levelIndex) return true;
  if (copy.currencyCount > current.currencyCount) return true;
  if (copy.CommonData.unlockDailySkin && !current.CommonData.unlockDailySkin) return true;
  // An entry beyond the end of the current list counts as locked: a copy with {1, 0, 1} holds more
  // than a record with {1, 0}.
  for (size_t i = 0; i < copy.itemShopListUnlock.size(); ++i)
    if (copy.itemShopListUnlock[i] && (i >= current.itemShopListUnlock.size() || !current.itemShopListUnlock[i]))
      return true;
  return false;
}

// Damaged copies beyond the last few go, unless one still holds progress the record lacks (a
// copy moved aside only because its checksums were lost is often whole).
void PruneDamagedCopies(const TandrelPlayerData& current) {
  SaveQuarantine::Prune(Utilities::SaveFilePath(kSaveKey, std::nullopt, std::nullopt),
                        [&current](const std::vector<std::string>& files) {
                          for (const std::string& bytes : files) {
                            auto text = Utilities::DecodeSaveText(bytes);
                            if (!text) continue;
                            nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
                            TandrelPlayerData copy;
                            // Text that does not parse or has the wrong shape is passed over, and
                            // the shape is checked before from_json reads the fields.
                            if (j.is_discarded() || RecordShapeError(j, copy)) continue;
                            from_json(j, copy);
                            if (HoldsMore(copy, current)) return true;
                          }
                          return false;
                        });
}

}  // namespace

void AnalyticsData::StartTimeTracking() {
  PlayerDataManager::StartLoop("TimeTracking", [] {
    if (!PlayerDataManager::HasPlayerData()) return;
    // The record is fetched anew at each tick instead of being captured, because EraseSave
    // replaces the object.
    AnalyticsData& d = PlayerDataManager::playerData().TrackingData;
    d.TimeSpentInGame += 1.0f;
    d.LastSessionTime = DateTime::Now();
  });
}

void AnalyticsData::StartTimeRunTracking() {
  PlayerDataManager::StopLoop("TimeRunTracking");
  TimeRunSpentInGame = 0.0f;
  PlayerDataManager::StartLoop("TimeRunTracking", [] {
    if (PlayerDataManager::HasPlayerData()) PlayerDataManager::playerData().TrackingData.TimeRunSpentInGame += 1.0f;
  });
}

// Drops the record without saving it. g_loopGeneration keeps counting, so a loop started later
// never gets the number of an earlier one.
void PlayerDataManager::ResetRecordStatics() {
  PlayerData.reset();
  prevDataHash.clear();
  Loops().clear();
  ShopItemCount = nullptr;
  RebuildCurrentLevel = nullptr;
  Utilities::SaveExtensionName = ".cup";
  Utilities::DataSaveType = Utilities::ESaveTypes::Unreadable;
  Utilities::ResetStatics();
  SaveTrouble::ResetStatics();
}

// The reference lasts only until EraseSave or ResetRecordStatics replaces or drops the record, so
// fetch it again rather than keep it.
TandrelPlayerData& PlayerDataManager::playerData() {
  if (!PlayerData) Initialize();
  return *PlayerData;
}

void PlayerDataManager::ApplySaveLocation() {
  Utilities::SaveExtensionName = ".cup";
  Utilities::SetSavePath((bf::Application::PersistentDataPath() / "Save").string());
}

void PlayerDataManager::Initialize() {
  Register();
  if (PlayerData) return;
  ApplySaveLocation();
  auto loaded = Utilities::LoadJsonData<TandrelPlayerData>(kSaveKey, std::nullopt, std::nullopt, true);
  if (loaded) {
    PlayerData = std::make_unique<TandrelPlayerData>(std::move(*loaded));
  } else {
    PlayerData = std::make_unique<TandrelPlayerData>();
    const DateTime now = DateTime::Now();
    PlayerData->TrackingData.DateOfInstall = now;
    // With the minimum date left here, CountSession would see an enormous absence and count a
    // session at the first resume.
    PlayerData->TrackingData.LastSessionTime = now;
    PlayerData->cloth = "base";
    PlayerData->gameVersion = CurrentGameVersion();
    PlayerData->itemShopListUnlock.assign(kFreshShopEntries, false);
    PlayerData->itemShopListUnlock[0] = true;
  }
  PruneDamagedCopies(*PlayerData);
  // The record is already in place at this point, so a call to playerData() from in here returns
  // it and does not enter Initialize again.
  TandrelAnalyticsManager::Instance()->SetProperties();
  SavePlayerData();
  PlayerData->TrackingData.StartTimeTracking();
  prevDataHash = Utilities::GenerateUniqueId(*PlayerData);
  // Set after the hash is taken: a record loaded with version 1.3 and run under 1.4 no longer
  // matches prevDataHash, so the next save writes it.
  PlayerData->gameVersion = CurrentGameVersion();
}

void PlayerDataManager::SavePlayerData() {
  Register();
  if (!PlayerData) {
    Initialize();  // loads or creates the record and saves it
    return;
  }
  const std::string id = Utilities::GenerateUniqueId(*PlayerData);
  if (id == prevDataHash) return;
  ApplySaveLocation();
  try {
    nlohmann::json j;
    to_json(j, *PlayerData);
    Utilities::SaveJson(j.dump(), kSaveKey, std::nullopt, std::nullopt, true);
    // Reached only when SaveJson did not throw, so after a failed save the old hash stays and the
    // next call tries again.
    prevDataHash = id;
  } catch (const bf::AtomicFileKilled&) {
    throw;  // a simulated crash ends the "process", it is not a failed save
  } catch (const std::exception& e) {
    SaveTrouble::Report(SaveTrouble::CauseOfFailure(e.what()), std::string("CANT SAVE / ") + e.what());
  }
}

void PlayerDataManager::EraseSave() {
  PlayerData = std::make_unique<TandrelPlayerData>();
  SavePlayerData();
  const DateTime now = DateTime::Now();
  PlayerData->TrackingData.DateOfInstall = now;
  PlayerData->TrackingData.LastSessionTime = now;
  PlayerData->TrackingData.StartTimeTracking();
  // The last save below compares against this hash, taken before cloth, version and shop list are
  // filled in, so what they change counts as a difference.
  prevDataHash = Utilities::GenerateUniqueId(*PlayerData);
  PlayerData->cloth = "base";
  PlayerData->gameVersion = CurrentGameVersion();
  const int items = ShopItemCount ? ShopItemCount() : kFreshShopEntries;
  // At least one entry is made even when the shop reports no items, because entry 0 is unlocked
  // next.
  PlayerData->itemShopListUnlock.assign(static_cast<size_t>(std::max(items, 1)), false);
  PlayerData->itemShopListUnlock[0] = true;
  SavePlayerData();
}

void PlayerDataManager::EraseSaveBis() {
  EraseSave();
  bf::Log::Info(std::string("Random Chara ///////// ") + (PlayerData->useSD ? "True" : "False"));
  TandrelAnalyticsManager::Instance()->SetProperties();
  if (RebuildCurrentLevel) RebuildCurrentLevel();
  // Picks up whatever the two calls above changed in the record; if nothing changed, the hash
  // check skips the write.
  SavePlayerData();
}

void PlayerDataManager::AutoSave() {
  StartLoop("AutoSave", [] { SavePlayerData(); });
}

void PlayerDataManager::StartLoop(const std::string& id, std::function<void()> everySecond) {
  Register();
  Instance();  // the loops run on the manager's frame update
  // Starting a loop under a name already in use replaces it, with its time back at zero and a new
  // generation.
  Loops()[id] = Loop{std::move(everySecond), 0.0, ++g_loopGeneration};
}

void PlayerDataManager::StopLoop(const std::string& id) { Loops().erase(id); }
bool PlayerDataManager::IsLoopRunning(const std::string& id) { return Loops().count(id) > 0; }

void PlayerDataManager::Update() {
  const double dt = bf::Time::DeltaTime();
  // The names are copied first because a tick may add or erase loops while the map would be
  // walked.
  std::vector<std::string> ids;
  for (auto& [id, loop] : Loops()) ids.push_back(id);
  for (const std::string& id : ids) {
    auto it = Loops().find(id);
    if (it == Loops().end()) continue;
    it->second.accumulated += dt;
    const uint64_t generation = it->second.generation;
    // A tick may stop or restart loops, so look the loop up again after each one.
    while (true) {
      auto cur = Loops().find(id);
      // The small tolerance lets ten frames of 0.1 s, which add up to just under 1.0, still make a
      // tick. A frame of 2.5 s ticks twice and leaves 0.5 for later.
      if (cur == Loops().end() || cur->second.generation != generation || cur->second.accumulated + 1e-9 < 1.0) break;
      cur->second.accumulated -= 1.0;
      // The function is copied because a tick may stop or replace its own loop, which would
      // destroy the function while it runs.
      auto fn = cur->second.fn;
      if (fn) fn();
    }
  }
}

void PlayerDataManager::CountSession() {
  if (!PlayerData) return;
  // The tracking loop refreshes LastSessionTime each second while frames run, so this is roughly
  // the time away. With the default length of 3600, a 45 minute break (2700 s) continues the
  // session and one of 60 minutes counts a new one.
  const double elapsed = DateTime::Now().SecondsSince(PlayerData->TrackingData.LastSessionTime);
  const auto& config = TandrelGameloader::MainGameConfig;
  double length = 3600.0;
  if (config)
    length = config->shortGameSession ? config->shortGameSessionLengthInSeconds : config->GameSessionLengthInSeconds;
  if (elapsed >= length) {
    bf::Log::Info("*****************************************Session Incremented");
    PlayerData->TrackingData.TotalSessions++;
  }
}

void PlayerDataManager::OnApplicationPause(bool paused) {
  if (!PlayerData) return;
  if (paused)
    SavePlayerData();
  else
    CountSession();
}

void PlayerDataManager::OnApplicationQuit() {
  // Without this check SavePlayerData would load or create a record just as the game quits.
  if (PlayerData) SavePlayerData();
  GenericSingleton<PlayerDataManager>::OnApplicationQuit();
}
