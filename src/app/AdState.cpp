/*
 * Fills the ads' part of the state report by registering one reader per field name. The readers
 * capture nothing and look up their source when called, so the ads manager, the player data and
 * the pop-up need not exist at registration. If one of these is missing, its fields get a
 * substitute value instead of an error.
 */
#include "app/AdState.h"

#include "ads/TandrelAdsManager.h"
#include "persistence/PlayerDataManager.h"
#include "platform/core/StateReport.h"
#include "platform/core/World.h"
#include "platform/services/AdNetwork.h"
#include "ui/GDPRPopUpUI.h"

using nlohmann::json;

namespace bf::app {

namespace {
// The manager lives from the loader's start-up on; before it (or without ads) there is none, and
// asking Instance() would make one.
TandrelAdsManager* Ads() {
  if (!TandrelAdsManager::IsDestroyed()) return TandrelAdsManager::Instance();
  // With no current world there is nothing to search, and the null result makes both impression
  // fields read 0.
  return World::HasCurrent() ? World::Current().FindFirst<TandrelAdsManager>() : nullptr;
}
}  // namespace

void AddAdStateFields() {
  StateReport::Set("rewardedImpressions", []() -> json {
    TandrelAdsManager* a = Ads();
    return a ? a->RewardedAdImpression() : 0;
  });
  StateReport::Set("interstitialImpressions", []() -> json {
    TandrelAdsManager* a = Ads();
    return a ? a->InterstitialAdImpression() : 0;
  });
  StateReport::Set("NumberOfRewardedAdsSeen", []() -> json {
    // Null, not 0, without player data, so this case can be told apart from a player who has seen
    // no ads.
    return PlayerDataManager::HasPlayerData() ? json(PlayerDataManager::playerData().TrackingData.NumberOfRewardedAdsSeen)
                                              : json(nullptr);
  });
  StateReport::Set("NumberOfInterstitialAdsSeen", []() -> json {
    return PlayerDataManager::HasPlayerData()
               ? json(PlayerDataManager::playerData().TrackingData.NumberOfInterstitialAdsSeen)
               : json(nullptr);
  });
  StateReport::Set("NumberOfGamesPlayedSinceLastAd", [] { return json(TandrelAdsManager::NumberOfGamesPlayedSinceLastAd); });
  StateReport::Set("bannerShown", [] { return json(AdNetwork::BannerOnScreen()); });
  StateReport::Set("adOnScreen", [] {
    switch (AdNetwork::AdOnScreen()) {
      case FullScreenAd::Rewarded: return json("rewarded");
      case FullScreenAd::Interstitial: return json("interstitial");
      default: return json("none");
    }
  });
  StateReport::Set("consentShown", [] {
    GDPRPopUpUI* p = GDPRPopUpUI::_instance.Get();
    // False both when the pop-up does not exist and when it exists but is hidden.
    return json(p && p->IsShown());
  });
}

}  // namespace bf::app
