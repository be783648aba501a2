/*
 * Reports purchases and claimed daily rewards to the cloud service, and sends neither while it is
 * not ready. A purchase is described by state gathered from the player data, the level manager and
 * the UI manager at the moment of the call.
 */
#include <string>

#include "analytics/TandrelAnalyticsManager.h"
#include "level/LevelManager.h"
#include "persistence/PlayerDataManager.h"
#include "platform/core/Log.h"
#include "platform/services/CloudAnalytics.h"
#include "ui/Uimanager.h"

void TandrelAnalyticsManager::TrackPurchase(const std::string& skin) {
  TandrelPlayerData& data = PlayerDataManager::playerData();
  // Logged ahead of the readiness check, so the log shows the wallet even when no event is sent.
  bf::Log::Info("Purchase : Wallet : " + std::to_string(data.currencyCount));
  if (!CloudAnalyticsReady) return;
  LevelManager* lm = LevelManager::HasInstance() ? LevelManager::Instance() : nullptr;
  // Without a Uimanager the flag is sent as "False".
  const bool usedAd = Uimanager::HasInstance() && Uimanager::Instance()->adRewardWatched;
  bf::CloudAnalytics::LogEvent(
      "Item-purchased", {{"Skin_name", skin},
                         {"UsedAd", std::string(usedAd ? "True" : "False")},
                         {"Level", int64_t{data.CommonData.levelIndex}},
                         {"Level_id", lm && lm->currentLevel ? lm->currentLevel->Name() : std::string()},
                         {"Wallet", int64_t{data.currencyCount}}});
}

void TandrelAnalyticsManager::TrackDailyReward(int day) {
  if (!CloudAnalyticsReady) return;
  bf::CloudAnalytics::LogEvent("Daily_reward", {{"day", int64_t{day}}});
}
