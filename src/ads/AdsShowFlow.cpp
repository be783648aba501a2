#include "ads/TandrelAdsManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {
void Say(const std::string& text) { bf::Log::Info(std::string(70, '*') + text); }
}  // namespace

void TandrelAdsManager::ShowReward(const std::string& placementId) {
  bf::Ref<TandrelAdsManager> self(this);
  auto granted = [self] {
    TandrelAdsManager* m = self.Get();
    if (!m) return;
    Say("Rewarded ad: reward granted");
    m->HasReceivedReward = true;
    m->IsRewardedVideoRequesting = false;
    bf::Log::Info("HasReceivedReward  : True");
    OnRewardedAdComplete.Raise();
  };
  if (IsEditorRun) {
    isRewardedAdLoadedInEdtor = false;
    if (ShowAdflowInEditor)
      bf::World::Current().timers.Start("EditorReward", 1.0, granted, /*realTime=*/true);
    else
      OnRewardedAdClosed.Raise();
    return;
  }
  const std::string unit = RewardedVideoAdUnit.value_or("");
  if (unit.empty() || !bf::AdNetwork::IsRewardedAdReady(unit) || !IsInitialized() || IsRewardedVideoRequesting) {
    Say("Rewarded ad not ready");
    OnRewardedAdClosed.Raise();
    return;
  }
  Say("Showing rewarded ad " + unit);
  HasReceivedReward = false;
  if (!bf::AdNetwork::ShowRewardedAd(unit, placementId, granted)) OnRewardedAdClosed.Raise();
}

void TandrelAdsManager::ShowBannerWhenReady() {
  ShouldShowBanner = true;
  if (!IsBannerAdReady || !IsInitialized() || !BannerAdUnit || bannerAdShown) return;
  bannerAdShown = true;
  Say("Showing banner");
  OnBannerShow.Raise();
}

void TandrelAdsManager::ShowInterstitial(const std::string& placementId) {
  // No interstitial is loaded on the desktop network yet: the moment is over at once.
  Say("ShowInterstitial : " + placementId);
  OnInterstitialClosed.Raise();
}
