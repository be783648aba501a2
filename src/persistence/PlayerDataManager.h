#pragma once
#include <functional>
#include <memory>
#include <string>

#include "boot/GenericSingleton.h"
#include "persistence/TandrelPlayerData.h"

// Owns the one in-memory player record: loads it at start-up (or makes a fresh one), saves it
// when asked and something changed, and counts play sessions. Persistent singleton.
//
// The once-a-second loops ("TimeTracking", "TimeRunTracking", "AutoSave") are run by this
// manager's own frame update on game time, not by the tweening library, so stopping every tween
// (each balloon pop does) leaves them running. Their identifiers can be queried with
// IsLoopRunning. They act on the live record.
//
// Besides the saves the game asks for, the record is also saved (when it changed) when the
// application is paused and when it quits, so coins that land after the last save are kept.
class PlayerDataManager : public GenericSingleton<PlayerDataManager> {
 public:
  // The record; runs Initialize first when there is none yet.
  static TandrelPlayerData& playerData();
  static bool HasPlayerData() { return PlayerData != nullptr; }
  static void Initialize();
  static void SavePlayerData();
  void EraseSave();
  void EraseSaveBis();
  static void AutoSave();

  // Endless once-a-second loops by identifier; starting one replaces a loop of that identifier.
  static void StartLoop(const std::string& id, std::function<void()> everySecond);
  static void StopLoop(const std::string& id);
  static bool IsLoopRunning(const std::string& id);

  // Provided by the modules that know: the shop's item count (EraseSave sizes the ownership list
  // by it; 13 without a shop) and the level manager's rebuild of the current level (EraseSaveBis).
  static inline std::function<int()> ShopItemCount;
  static inline std::function<void()> RebuildCurrentLevel;

  static void ResetRecordStatics();

 protected:
  bool IsPersistant() const override { return true; }
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  static void ApplySaveLocation();
  static void CountSession();

  static inline std::unique_ptr<TandrelPlayerData> PlayerData;
  static inline std::string prevDataHash;
};
