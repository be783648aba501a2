/*
 * Forwards level events to the ads and analytics managers and keeps running totals of starts, ends
 * and interstitial requests in file-level integers. The three counted calls go through Touch
 * first, which hands ResetCounts to GameStatics; GameStarted is passed on without a count.
 */
#include "level/LevelReports.h"

#include "ads/TandrelAdsManager.h"
#include "analytics/TandrelAnalyticsManager.h"
#include "boot/GameStatics.h"
#include "platform/core/Log.h"

namespace LevelReports {
namespace {
int levelStarts = 0;
int interstitials = 0;
int levelEnds = 0;
bool registered = false;
// ResetCounts leaves registered set, so events that follow a reset do not register the same
// callback again.
void Touch() {
  if (registered) return;
  registered = true;
  GameStatics::Register(&ResetCounts);
}
}  // namespace

void GameStarted() {
  // The interstitial pacing counts level set-ups since the last full-screen ad.
  TandrelAdsManager::Instance()->HasGameStarted();
}

void LevelStart() {
  Touch();
  ++levelStarts;
  TandrelAnalyticsManager::Instance()->TrackLevelStart();
}

void LevelEnd(bool victory, int bonus) {
  Touch();
  ++levelEnds;
  bf::Log::Info(std::string("TrackLeveEnd ") + (victory ? "True" : "False") + " " + std::to_string(bonus));
  TandrelAnalyticsManager::Instance()->TrackLeveEnd(victory, bonus);
}

// Counted before the ads manager decides, so the total is of requests, not of ads shown.
void Interstitial(const std::string& placement) {
  Touch();
  ++interstitials;
  TandrelAdsManager::Instance()->ShowInterstitial(placement);
}

int LevelStartCount() { return levelStarts; }
int InterstitialCount() { return interstitials; }
int LevelEndCount() { return levelEnds; }
void ResetCounts() {
  levelStarts = 0;
  interstitials = 0;
  levelEnds = 0;
}
}  // namespace LevelReports
