/*
 * Loads rewarded ads, interstitials and banners and handles the load results. A request records
 * its start time, calls the network, sets its requesting flag and raises a signal; the loaded
 * handler clears the flag and reports the time taken. Failed full-screen loads start a named timer
 * that requests again. In an editor run a 3 second timer calls the loaded handler in place of the
 * network. Timers are keyed by name and manager, so the same names must be used to start, query
 * and cancel them.
 */
#include "ads/AdsLog.h"
#include "ads/TandrelAdsManager.h"
#include "analytics/TandrelAnalyticsManager.h"
#include "platform/core/World.h"

namespace {
// Stands in for the interstitial unit id in editor runs and reaches analytics through the loaded
// handler.
const std::string kEditorUnit = "testeditor";

double SecondsSince(const DateTime& t) { return DateTime::Now().SecondsSince(t); }
TandrelAnalyticsManager& Analytics() { return *TandrelAnalyticsManager::Instance(); }
}  // namespace

void TandrelAdsManager::RequestReward(bool isForce) {
  bf::TimerSet& timers = bf::World::Current().timers;
  // This call takes the place of the delayed start-up request, so that one must not fire later and
  // ask again.
  timers.Cancel("DelayedRequest3", this);
  // The timer callbacks hold this reference and test it when they fire, because the manager may be
  // gone by then.
  bf::Ref<TandrelAdsManager> self(this);
  if (IsEditorRun) {
    // Without the simulated flow an editor request changes no state and raises no signal.
    if (!ShowAdflowInEditor) return;
    HasReceivedReward = false;
    RewardedVideoRequestTime = DateTime::Now();
    isRewardedAdLoadedInEdtor = false;
    IsRewardedVideoRequesting = true;
    AdsSay("RequestReward (editor)");
    timers.Start("EditorRewardedLoaded", 3.0, [self] {
      if (auto* m = self.Get()) m->OnRewardedAdLoadedEvent(m->RewardedVideoAdUnit.value_or(""));
    }, /*realTime=*/true, this);
    OnRewardedAdRequested.Raise();
    return;
  }
  // Even a forced request does nothing until the SDK is initialised.
  if (!IsInitialized()) return;
  const std::string unit = RewardedVideoAdUnit.value_or("");
  // An unforced request is dropped when an ad is ready, a load is running or a retry is waiting.
  // Force skips all three tests, which the retry itself and the display failure handler rely on.
  if (!isForce && (bf::AdNetwork::IsRewardedAdReady(unit) || IsRewardedVideoRequesting ||
                   timers.IsPending("RequestReward", this)))
    return;
  // Cleared for the new ad; otherwise OnRewardedAdClosedEvent would take the previous ad's reward
  // as this one's and not raise OnRewardedAdClosed.
  HasReceivedReward = false;
  RewardedVideoRequestTime = DateTime::Now();
  bf::AdNetwork::LoadRewardedAd(unit);
  IsRewardedVideoRequesting = true;
  AdsSay("RequestReward " + unit + (isForce ? " (forced)" : ""));
  OnRewardedAdRequested.Raise();
}

// Follows the same path as RequestReward with its own flag, timers and signal; there is no reward
// state to clear.
void TandrelAdsManager::RequestInterstitial(bool force) {
  bf::TimerSet& timers = bf::World::Current().timers;
  timers.Cancel("DelayedRequest2", this);
  bf::Ref<TandrelAdsManager> self(this);
  if (IsEditorRun) {
    if (!ShowAdflowInEditor) return;
    InterstitialVideoRequestTime = DateTime::Now();
    isInterstitialAdLoadedInEdtor = false;
    IsInterstitialAdRequesting = true;
    AdsSay("RequestInterstitial (editor)");
    timers.Start("EditorInterstitialLoaded", 3.0, [self] {
      if (auto* m = self.Get()) m->OnInterstitialLoadedEvent(kEditorUnit);
    }, /*realTime=*/true, this);
    OnInterstitialRequested.Raise();
    return;
  }
  if (!IsInitialized()) return;
  const std::string unit = InterstitialAdUnit.value_or("");
  if (!force && (bf::AdNetwork::IsInterstitialReady(unit) || IsInterstitialAdRequesting ||
                 timers.IsPending("RequestInterstitial", this)))
    return;
  InterstitialVideoRequestTime = DateTime::Now();
  bf::AdNetwork::LoadInterstitial(unit);
  IsInterstitialAdRequesting = true;
  AdsSay("RequestInterstitial " + unit + (force ? " (forced)" : ""));
  OnInterstitialRequested.Raise();
}

void TandrelAdsManager::RequestBannerAd() {
  bf::World::Current().timers.Cancel("DelayedRequest1", this);
  if (!IsInitialized()) return;
  BannerAdRequestTime = DateTime::Now();
  // The banner is being created anew, so the shown and ready flags of an earlier one no longer
  // apply. ShowBannerWhenReady does nothing outside the editor until OnBannerAdLoaded sets the
  // ready flag.
  bannerAdShown = false;
  IsBannerAdRequesting = true;
  IsBannerAdReady = false;
  const std::string unit = BannerAdUnit.value_or("");
  bf::AdNetwork::CreateBanner(unit, BannerAdPosition);
  bf::AdNetwork::SetBannerBackgroundColor(unit, bf::Color(1.0f));
  AdsSay("RequestBannerAd " + unit);
  OnBannerRequested.Raise();
}

bool TandrelAdsManager::IsRewardedReady() const {
  bool ready = isRewardedAdLoadedInEdtor;
  // Outside the editor the simulated flag is overwritten, so the network's answer alone decides,
  // and an empty unit id is never ready.
  if (!IsEditorRun) {
    const std::string unit = RewardedVideoAdUnit.value_or("");
    ready = !unit.empty() && bf::AdNetwork::IsRewardedAdReady(unit) && IsInitialized();
  }
  AdsSay(std::string("IsRewardedReady : ") + TrueFalse(ready));
  return ready;
}

// --- load results -------------------------------------------------------------------------------

void TandrelAdsManager::OnRewardedAdLoadedEvent(const std::string& unit) {
  IsRewardedVideoRequesting = false;
  // Set by real loads as well, but IsRewardedReady uses it only in editor runs.
  isRewardedAdLoadedInEdtor = true;
  AdsSay("Rewarded ad loaded " + unit);
  // The last argument is the load time in seconds: a request at 10 s that loads at 12.5 s reports
  // 2.5.
  Analytics().TrackAdOnLoaded(AdAnalyticsEvents::Fullscreen_loaded, AdType::Rewarded, RewardedVideoAdUnit.value_or(""),
                              SecondsSince(RewardedVideoRequestTime));
  OnRewardedAdLoaded.Raise();
}

void TandrelAdsManager::OnRewardedAdLoadFailedEvent(const std::string& unit, int error) {
  IsRewardedVideoRequesting = false;
  bf::TimerSet& timers = bf::World::Current().timers;
  // Cancelling before starting keeps a single retry pending when failures follow each other
  // closely.
  timers.Cancel("RequestReward", this);
  AdsSay("Rewarded Ad Will Be Requested After : " + std::to_string(static_cast<int>(loadedFailedReward)) + "secs");
  bf::Ref<TandrelAdsManager> self(this);
  timers.Start("RequestReward", loadedFailedReward, [self] {
    // Forced, so neither the readiness test nor the pending-timer test can stop the retry.
    if (auto* m = self.Get()) m->RequestReward(true);
  }, /*realTime=*/true, this);
  AdsSay("Rewarded ad failed to load, error " + std::to_string(error));
  Analytics().TrackAdOnFail(AdType::Rewarded, unit, std::to_string(error));
  OnRewardedAdFailed.Raise();
}

void TandrelAdsManager::OnInterstitialLoadedEvent(const std::string& unit) {
  AdsSay("Interstitial loaded " + unit);
  IsInterstitialAdRequesting = false;
  isInterstitialAdLoadedInEdtor = true;
  Analytics().TrackAdOnLoaded(AdAnalyticsEvents::Fullscreen_loaded, AdType::Interstitial, unit,
                              SecondsSince(InterstitialVideoRequestTime));
  OnInterstitialLoaded.Raise();
}

void TandrelAdsManager::OnInterstitialLoadFailedEvent(const std::string& unit, int error) {
  // Cleared so that the later unforced request isn't turned away as already loading.
  IsInterstitialAdRequesting = false;
  AdsSay("Interstitial failed to load, error " + std::to_string(error));
  Analytics().TrackAdOnFail(AdType::Interstitial, unit, std::to_string(error));
  bf::TimerSet& timers = bf::World::Current().timers;
  timers.Cancel("RequestInterstitial", this);
  AdsSay("Interstitial Ad Will Be Requested After : " + std::to_string(static_cast<int>(loadedFailedInterstitial)));
  bf::Ref<TandrelAdsManager> self(this);
  timers.Start("RequestInterstitial", loadedFailedInterstitial, [self] {
    // Unforced, unlike the rewarded retry: it loads nothing if an interstitial has become ready in
    // the meantime.
    if (auto* m = self.Get()) m->RequestInterstitial(false);
  }, /*realTime=*/true, this);
  OnInterstitialFailed.Raise();
}

void TandrelAdsManager::OnBannerAdLoaded(const std::string& unit) {
  AdsSay("Banner loaded " + unit);
  // All three flags must be set before ShowBannerWhenReady, which returns early if the banner
  // counts as shown or isn't ready.
  bannerAdShown = false;
  IsBannerAdRequesting = false;
  IsBannerAdReady = true;
  // Carries out a show request made before the banner had loaded; after HideBanner the flag is
  // false and the new banner stays hidden.
  if (ShouldShowBanner) ShowBannerWhenReady();
  OnBannerLoaded.Raise();
}

void TandrelAdsManager::OnBannerAdFailed(const std::string& unit, int error) {
  AdsSay("Banner failed to load, error " + std::to_string(error));
  Analytics().TrackAdOnFail(AdType::Banner, unit, std::to_string(error));
  bannerAdShown = false;
  IsBannerAdReady = false;
  OnBannerFailed.Raise();
}

void TandrelAdsManager::OnBannerClicked(const std::string& unit) { AdsSay("Banner clicked " + unit); }
void TandrelAdsManager::OnBannerAdExpanded(const std::string& unit) { AdsSay("Banner expanded " + unit); }
void TandrelAdsManager::OnBannerAdCollapsed(const std::string& unit) { AdsSay("Banner collapsed " + unit); }
