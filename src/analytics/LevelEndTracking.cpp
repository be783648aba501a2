#include <algorithm>
#include <string>

#include "analytics/TandrelAnalyticsManager.h"
#include "level/LevelManager.h"
#include "persistence/PlayerDataManager.h"
#include "platform/services/CloudAnalytics.h"

void TandrelAnalyticsManager::TrackLeveEnd(bool victory, int bonus) {
  TandrelPlayerData& data = PlayerDataManager::playerData();
  const int level = data.CommonData.levelIndex;
  // Every tenth level is an attribution milestone, won or lost, whatever the readiness.
  if ((level + 1) % 10 == 0) {
    LogAttributionCustomEvent("Level_" + std::to_string(level + 1));
  }
  if (!CloudAnalyticsReady) return;

  LevelManager* lm = LevelManager::HasInstance() ? LevelManager::Instance() : nullptr;
  const std::string levelId = lm && lm->currentLevel ? lm->currentLevel->Name() : std::string();
  const bool revive = lm && lm->usedRevive;
  // A win's coins include those picked up in flight, which are in the purse already: the wallet
  // is the purse once the rest is paid, each coin counted once.
  const int paidAlready = victory && lm ? std::clamp(lm->coinCollected, 0, std::max(bonus, 0)) : 0;
  bf::CloudAnalytics::LogEvent(
      "Level_end", {{"Level", int64_t{level}},
                    {"Level_id", levelId},
                    {"Victory", std::string(victory ? "True" : "False")},
                    {"Revive", std::string(revive ? "True" : "False")},
                    {"Skin", data.cloth},
                    {"Wallet", int64_t{data.currencyCount} + bonus - paidAlready},
                    {"Duration_in_second", static_cast<double>(data.TrackingData.TimeRunSpentInGame)},
                    {"Total_days", int64_t{DaysSinceInstall()}},
                    {"Total_sessions", int64_t{data.TrackingData.TotalSessions}},
                    {"Model_used", std::string(data.useSD ? "Chibi" : "Jam")}});
}
