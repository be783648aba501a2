/*
 * Shows rewarded ads, keeps the display counters for both full-screen formats and controls the
 * banner's visibility. ShowReward starts an ad, and the notifications then count the display,
 * grant the reward or report the close, and request the next ad. Both accounting methods update
 * the shared last-ad time and game counter, so a rewarded ad also restarts the interstitial
 * pacing. The banner methods keep the wish to show it apart from whether it is loaded and on
 * screen.
 */
#include "ads/AdsLog.h"
#include "ads/TandrelAdsManager.h"
#include "analytics/TandrelAnalyticsManager.h"
#include "persistence/PlayerDataManager.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"

namespace {
bool OnAndroid() { return bf::Application::Platform() == bf::EmulatedPlatform::Android; }
bool OnIos() { return bf::Application::Platform() == bf::EmulatedPlatform::IPhone; }
TandrelAnalyticsManager& Analytics() { return *TandrelAnalyticsManager::Instance(); }
}  // namespace

void TandrelAdsManager::ShowReward(const std::string& placementId) {
  if (IsEditorRun) {
    // The simulated ad is used up at once. A new one is requested after 5 s, and its 3 s simulated
    // load makes it ready about 8 s from now if ShowAdflowInEditor is on.
    isRewardedAdLoadedInEdtor = false;
    bf::TimerSet& timers = bf::World::Current().timers;
    bf::Ref<TandrelAdsManager> self(this);
    timers.Start("EditorRequestReward", 5.0, [self] { if (auto* m = self.Get()) m->RequestReward(false); }, true, this);
    // With the simulated flow on, the reward arrives after 1 s; with it off, the caller hears
    // OnRewardedAdClosed before this call returns.
    if (ShowAdflowInEditor)
      timers.Start("EditorReward", 1.0, [self] {
        if (auto* m = self.Get()) m->OnRewardedAdReceivedRewardEvent(m->RewardedVideoAdUnit.value_or(""));
      }, true, this);
    else
      OnRewardedAdClosed.Raise();
    return;
  }
  const std::string unit = RewardedVideoAdUnit.value_or("");
  // A load in progress also counts as a miss. Closed is raised before returning, so callers must
  // have subscribed before they call ShowReward.
  if (unit.empty() || !bf::AdNetwork::IsRewardedAdReady(unit) || !IsInitialized() || IsRewardedVideoRequesting) {
    AdsSay("ShowReward : no rewarded ad to show");
    Analytics().TrackAdOnMiss(AdType::Rewarded, unit);
    OnRewardedAdClosed.Raise();
    return;
  }
  AdsSay("ShowReward " + unit);
  SendAdScoreAnalytics();
  try {
    bf::AdNetwork::ShowRewardedAd(unit, placementId);
  } catch (const std::exception& e) {
    AdsSay(std::string("ShowReward failed : ") + e.what());
    OnRewardedAdClosed.Raise();
  }
}

void TandrelAdsManager::OnRewardedAdShownEvent(const std::string& unit) {
  // Android counts the display when the ad appears, iPhone when it closes.
  if (OnAndroid()) RewardedDisplayAccounting();
  AdsSay("Rewarded ad displayed " + unit);
}

void TandrelAdsManager::OnRewardedAdReceivedRewardEvent(const std::string& unit) {
  AdsSay("Rewarded ad granted its reward " + unit);
  // Set before the signal is raised, so listeners and the later close notification both see the
  // reward as granted.
  HasReceivedReward = true;
  IsRewardedVideoRequesting = false;
  bf::Log::Info("HasReceivedReward  : True");
  OnRewardedAdComplete.Raise();
}

void TandrelAdsManager::OnRewardedAdClosedEvent(const std::string& unit) {
  if (OnIos()) RewardedDisplayAccounting();
  // A reward already raised OnRewardedAdComplete, so raising OnRewardedAdClosed too would give the
  // caller two outcomes. The test must come before RequestReward, which clears HasReceivedReward
  // when it starts a new load.
  if (HasReceivedReward || IsRewardedVideoRequesting) {
    RequestReward(false);
    bf::Log::Info("OnRewardedAdClosed but has received reward so NOT calling the callback  ");
    return;
  }
  AdsSay("Rewarded ad closed before its reward " + unit);
  IsRewardedVideoRequesting = false;
  RequestReward(false);
  OnRewardedAdClosed.Raise();
}

void TandrelAdsManager::OnRewardedAdFailedToDisplayEvent(const std::string& unit, int error) {
  IsRewardedVideoRequesting = false;
  // Removes a waiting retry before the forced request, which would otherwise be followed by a
  // second load.
  bf::World::Current().timers.Cancel("RequestReward", this);
  RequestReward(true);
  AdsSay("Rewarded ad failed to display, error " + std::to_string(error));
  Analytics().TrackAdDisplayFailed(AdType::Rewarded, unit);
  OnRewardedAdFailed.Raise();
}

// --- display accounting -------------------------------------------------------------------------

void TandrelAdsManager::UpdateTimeBetweenAds(const DateTime& now) {
  // MinValue means no time has been recorded yet, so there is no interval to measure.
  if (LastAdTime != DateTime::MinValue()) TimeBetweenAds = now.SecondsSince(LastAdTime);
}

void TandrelAdsManager::RewardedDisplayAccounting() {
  const DateTime now = DateTime::Now();
  // Must run before LastAdTime is overwritten, or the interval would be zero: with the last ad at
  // 100 s and this one at 130 s it gives 30.
  UpdateTimeBetweenAds(now);
  LastAdTime = now;
  _RewardedAdImpression += 1;
  PlayerDataManager::playerData().TrackingData.NumberOfRewardedAdsSeen += 1;
  IsRewardedVideoRequesting = false;
  NumberOfGamesPlayedSinceLastAd = 0;
  // Comes after the impression has been added to the saved data, so the score check includes this
  // ad.
  SendAdScoreAnalytics();
  Analytics().TrackAdDisplayed(AdType::Rewarded, RewardedVideoAdUnit.value_or(""));
}

void TandrelAdsManager::InterstitialDisplayAccounting() {
  const DateTime now = DateTime::Now();
  UpdateTimeBetweenAds(now);
  LastAdTime = now;
  LastInterstitialAdTime = now;
  NumberOfGamesPlayedSinceLastAd = 0;
  _InterstitialAdImpression += 1;
  PlayerDataManager::playerData().TrackingData.NumberOfInterstitialAdsSeen += 1;
  SendAdScoreAnalytics();
  IsInterstitialAdRequesting = false;
  Analytics().TrackAdDisplayed(AdType::Interstitial, InterstitialAdUnit.value_or(""));
}

void TandrelAdsManager::SendAdScoreAnalytics() {
  TandrelAnalyticsManager& analytics = Analytics();
  // The score must equal 10 exactly; a score that goes from 9 to 11 doesn't log the event.
  if (analytics.DaysSinceInstall() == 1 && GetTotalAdScore() == 10)
    analytics.LogCustomAdEvent(AdAnalyticsEvents::Ad_score_10_first_day);
}

// --- banner -----------------------------------------------------------------------------------

void TandrelAdsManager::ShowBannerWhenReady() {
  // The wish is stored even if nothing can be shown yet, and OnBannerAdLoaded calls this method
  // again once a banner is ready.
  ShouldShowBanner = true;
  if (IsEditorRun) {
    if (!ShowAdflowInEditor) return;
    bannerAdShown = true;
    OnBannerShow.Raise();
    return;
  }
  // bannerAdShown makes repeated calls harmless: the network call and the signal happen once until
  // the banner is hidden or replaced.
  if (!IsBannerAdReady || !IsInitialized() || !BannerAdUnit || bannerAdShown) return;
  bannerAdShown = true;
  AdsSay("ShowBanner " + *BannerAdUnit);
  bf::AdNetwork::ShowBanner(*BannerAdUnit);
  OnBannerShow.Raise();
}

void TandrelAdsManager::HideBanner() {
  // Withdrawn before the early return, so a banner still loading won't appear when it arrives.
  ShouldShowBanner = false;
  if (!IsInitialized() || IsBannerAdRequesting || !IsBannerAdReady || !bannerAdShown) return;
  bannerAdShown = false;
  AdsSay("HideBanner");
  bf::AdNetwork::HideBanner(BannerAdUnit.value_or(""));
  OnBannerHide.Raise();
}

void TandrelAdsManager::DestroyBanner() {
  if (IsEditorRun || !IsInitialized()) return;
  bannerAdShown = false;
  AdsSay("DestroyBanner");
  bf::AdNetwork::DestroyBanner(BannerAdUnit.value_or(""));
}

void TandrelAdsManager::HideBannerPermanently() {
  // HideBanner returns early while a request is marked as running, so the flag is cleared first.
  // Hiding must also precede DestroyBanner, which clears bannerAdShown and would make HideBanner
  // skip its network call and signal.
  IsBannerAdRequesting = false;
  HideBanner();
  DestroyBanner();
  LoadBannerAdOnInit = false;
  ShouldShowBanner = false;
  IsBannerAdRequesting = false;
  IsBannerAdReady = false;
  bannerAdShown = false;
}

void TandrelAdsManager::SetBannerAdPlacement(const std::string& placementId) {
  if (IsEditorRun || !BannerAdUnit || !bannerAdShown) return;
  bf::AdNetwork::SetBannerPlacement(*BannerAdUnit, placementId);
}
