/*
 * Opens a level run: sends the level's index and name to the cloud service, then starts the timing
 * of the run.
 */
#include <string>

#include "analytics/TandrelAnalyticsManager.h"
#include "level/LevelManager.h"
#include "persistence/PlayerDataManager.h"
#include "platform/services/CloudAnalytics.h"

void TandrelAnalyticsManager::TrackLevelStart() {
  if (!CloudAnalyticsReady) return;
  TandrelPlayerData& data = PlayerDataManager::playerData();
  // Without a LevelManager the event still goes out, with an empty Level_id.
  LevelManager* lm = LevelManager::HasInstance() ? LevelManager::Instance() : nullptr;
  bf::CloudAnalytics::LogEvent("Level_start", {{"Level", int64_t{data.CommonData.levelIndex}},
                                               {"Level_id", lm ? lm->GetLevelName() : std::string()}});
  // "Duration_in_second" of the level's end reads this timer.
  data.TrackingData.StartTimeRunTracking();
}
