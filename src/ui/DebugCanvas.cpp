/*
 * Rebuilds a text block of interstitial ad timings and counters every frame while the
 * configuration's debug flag is set, and hides the label otherwise. The figures are read from the
 * ads manager's static fields, so nothing has to push updates here.
 */
#include "ui/DebugCanvas.h"

#include <sstream>

#include "ads/TandrelAdsManager.h"
#include "boot/GlobalGameConfig.h"
#include "boot/TandrelGameloader.h"
#include "persistence/DateTime.h"
#include "platform/canvas/Label.h"
#include "platform/core/SceneObject.h"
#include "ui/ComponentExtensions.h"

void DebugCanvas::Update() {
  const GlobalGameConfig* g = TandrelGameloader::MainGameConfig.get();
  bf::Label* label = DebugText.Get();
  // Runs before the early return, so clearing the flag also hides the label; a missing
  // configuration counts as off.
  if (label) label->GameObject().SetActive(g && g->ShowDebugLog);
  if (!g || !g->ShowDebugLog) return;
  using Ads = TandrelAdsManager;
  std::ostringstream s;
  s << "Last InterstitialTime : " << Ads::LastInterstitialAdTime.ToText() << "\n"
    << "Time Since LastInterstitial Ad : " << DateTime::Now().SecondsSince(Ads::LastInterstitialAdTime) << "\n"
    << "Last AdTime : " << Ads::LastAdTime.ToText() << "\n"
    << "NumberOfGamesPlayedSinceLastInterstitialAd : " << Ads::NumberOfGamesPlayedSinceLastAd << "\n"
    << "Time BetweenAds : " << Ads::TimeBetweenAds << "\n";
  sb = s.str();
  ComponentExtensions::SetText(label, sb);
}
