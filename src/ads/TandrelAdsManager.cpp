/*
 * Starts the ad SDK, connects its notifications to the manager and schedules the first ad
 * requests. Initialize reports the service to the loader as required, subscribes, chooses the unit
 * ids and starts the SDK. The initialised notification leads to PostInitStuff, which holds
 * everything back while consent is needed and missing, and otherwise reports the service as loaded
 * and starts the delayed requests. PostInitStuff can therefore be run again once consent is given.
 * Static signals and counters outlive the manager and are reset by ResetSharedStatics.
 */
#include "ads/TandrelAdsManager.h"

#include "ads/AdsLog.h"
#include "ads/AdvertisementConfig.h"
#include "boot/GameStatics.h"
#include "boot/TandrelGameloader.h"
#include "persistence/PlayerDataManager.h"
#include "platform/core/World.h"

namespace {
const char* kServiceName = "Ads";
}  // namespace

// Removes the listeners of all the static signals and returns the shared pacing state to its
// starting values. A pop-up replaced for one game goes back to the installed default.
void TandrelAdsManager::ResetSharedStatics() {
  for (auto* s : {&OnRewardedAdRequested, &OnRewardedAdLoaded, &OnRewardedAdClosed, &OnRewardedAdComplete,
                  &OnRewardedAdFailed, &OnInterstitialClosed, &OnInterstitialLoaded, &OnInterstitialRequested,
                  &OnInterstitialFailed, &OnBannerLoaded, &OnBannerRequested, &OnBannerFailed, &OnBannerShow,
                  &OnBannerHide})
    s->Clear();
  NumberOfGamesPlayedSinceLastAd = 0;
  LastInterstitialAdTime = DateTime::MinValue();
  LastAdTime = DateTime::MinValue();
  TimeBetweenAds = 0.0;
  IsEditorRun = false;
  OpenConsentPopUp = DefaultConsentPopUp;
}

void TandrelAdsManager::Initialize() {
  // Registered before the early return, so editor runs hand over their reset function too.
  GameStatics::Register(&TandrelAdsManager::ResetSharedStatics);
  // A second call during or after start-up must not add the required service again or restart the
  // SDK.
  if (IsEditorRun || isInitializing || bf::AdNetwork::IsInitialized()) return;
  TandrelGameloader::AddRequiredComponent(kServiceName);
  isInitializing = true;
  // Listeners and unit ids must be in place before InitializeSdk, because the initialised
  // notification leads to PostInitStuff, which reads the ids.
  SubscribeToCallbacks();
  SetAdUnitsFromPlatformAndDevice();
  const auto& global = TandrelGameloader::MainGameConfig;
  bf::AdNetwork::SetVerboseLogging(global ? global->ShowDebugLog : true);
  bf::AdNetwork::SetSdkKey(global && global->AdConfig ? global->AdConfig->AdSdkKey : std::string());
  bf::AdNetwork::InitializeSdk();
  AdsSay("Ad SDK initialisation called");
}

void TandrelAdsManager::SubscribeToCallbacks() {
  // A non-empty list means the listeners are already attached; adding them again would run each
  // handler twice per notification.
  if (IsEditorRun || !unsubscribers_.empty()) return;
  bf::Ref<TandrelAdsManager> self(this);
  // One listener per network notification, each calling its handler while the manager lives.
  auto on = [&](auto& signal, auto handler) {
    // The listener holds a checked reference instead of a bare pointer, so a notification arriving
    // after the manager is gone does nothing.
    const int id = signal.Add([self, handler](auto&&... args) {
      if (TandrelAdsManager* m = self.Get()) (m->*handler)(args...);
    });
    // Keeps the signal by reference with its listener id, so OnDisable can detach exactly these
    // listeners. The signal must outlive the stored function.
    unsubscribers_.push_back([&signal, id] { signal.Remove(id); });
  };
  using N = bf::AdNetwork;
  using M = TandrelAdsManager;
  on(N::OnSdkInitializedEvent(), &M::OnSdkInitalizedEvent);
  on(N::OnRewardedAdLoadedEvent(), &M::OnRewardedAdLoadedEvent);
  on(N::OnRewardedAdLoadFailedEvent(), &M::OnRewardedAdLoadFailedEvent);
  on(N::OnRewardedAdFailedToDisplayEvent(), &M::OnRewardedAdFailedToDisplayEvent);
  on(N::OnRewardedAdDisplayedEvent(), &M::OnRewardedAdShownEvent);
  on(N::OnRewardedAdReceivedRewardEvent(), &M::OnRewardedAdReceivedRewardEvent);
  on(N::OnRewardedAdHiddenEvent(), &M::OnRewardedAdClosedEvent);
  on(N::OnInterstitialHiddenEvent(), &M::OnInterstitialDismissedEvent);
  on(N::OnInterstitialLoadFailedEvent(), &M::OnInterstitialLoadFailedEvent);
  on(N::OnInterstitialFailedToDisplayEvent(), &M::OnInterstitialLoadFailedToDisplayEvent);
  on(N::OnInterstitialLoadedEvent(), &M::OnInterstitialLoadedEvent);
  on(N::OnInterstitialDisplayedEvent(), &M::OnInterstitialShownEvent);
  on(N::OnBannerLoadedEvent(), &M::OnBannerAdLoaded);
  on(N::OnBannerLoadFailedEvent(), &M::OnBannerAdFailed);
  on(N::OnBannerClickedEvent(), &M::OnBannerClicked);
  on(N::OnBannerExpandedEvent(), &M::OnBannerAdExpanded);
  on(N::OnBannerCollapsedEvent(), &M::OnBannerAdCollapsed);
}

void TandrelAdsManager::OnDisable() {
  if (IsEditorRun || !bf::AdNetwork::IsInitialized()) return;
  for (auto& off : unsubscribers_) off();
  // Emptying the list lets SubscribeToCallbacks attach the listeners again later.
  unsubscribers_.clear();
}

void TandrelAdsManager::SetAdUnitsFromPlatformAndDevice() {
  const auto& global = TandrelGameloader::MainGameConfig;
  const AdvertisementConfig* config = global ? global->AdConfig.get() : nullptr;
  if (!config) {
    // Empty ids make PostInitStuff skip the start-up requests and the show methods report that no
    // ad is available.
    BannerAdUnit = InterstitialAdUnit = RewardedVideoAdUnit = std::string();
    return;
  }
  BannerAdUnit = config->GetBannerId();
  InterstitialAdUnit = config->GetInterstitialId();
  RewardedVideoAdUnit = config->GetRewardedId();
}

void TandrelAdsManager::OnSdkInitalizedEvent(const bf::AdSdkConfiguration& sdkConfiguration) {
  // Stored before PostInitStuff, whose consent check reads it.
  AdSdkConfig = sdkConfiguration;
  isInitializing = false;
  PostInitStuff();
  AdsSay("Ad SDK initialised");
}

bool TandrelAdsManager::IsGDPRApplicable() const {
  // Without a stored configuration the answer is false.
  const bool applies = AdSdkConfig && AdSdkConfig->consentDialogState == bf::ConsentDialogState::Applies;
  bf::Log::Info(std::string(" Is GDPR Applicable ") + TrueFalse(applies));
  return applies;
}

void TandrelAdsManager::CheckGDPRConsent() {
  if (OpenConsentPopUp)
    OpenConsentPopUp();
  else
    bf::Log::Error("The player's consent is needed but there is no consent pop-up to ask for it");
}

void TandrelAdsManager::PostInitStuff() {
  if (IsGDPRApplicable()) {
    if (!PlayerDataManager::playerData().TrackingData.HasPlayerGivenGDPRConsent) CheckGDPRConsent();
    // Read again because the pop-up may have recorded consent during the call. If it is still
    // missing, the loader is told to wait and no ad is requested.
    if (!PlayerDataManager::playerData().TrackingData.HasPlayerGivenGDPRConsent) {
      TandrelGameloader::SetWaitingForConsent(true);
      return;
    }
  }
  TandrelGameloader::SetWaitingForConsent(false);
  // A second accept (or a second start-up notification) must not count the service twice nor
  // schedule the start-up requests again.
  if (readyReported_) return;
  readyReported_ = true;
  TandrelGameloader::AddLoadedComponent(kServiceName);
  // Both clocks start now, so the time condition needs MinTimeBeforeAd seconds from start-up
  // before the first interstitial: with 20, not before second 20. Enough played games can still
  // allow one sooner.
  LastInterstitialAdTime = DateTime::Now();
  LastAdTime = LastInterstitialAdTime;
  // Falls back to 0.3 s, the config's own default, when no config is loaded.
  const float delay = [] {
    const auto& g = TandrelGameloader::MainGameConfig;
    return g && g->AdConfig ? g->AdConfig->InitToRequestDelay : 0.3f;
  }();
  bf::TimerSet& timers = bf::World::Current().timers;
  bf::Ref<TandrelAdsManager> self(this);
  // The matching request method cancels its timer by this name, so an earlier direct request
  // replaces the delayed one. Formats with an empty unit id get no timer.
  if (LoadBannerAdOnInit && !BannerAdUnit.value_or("").empty())
    timers.Start("DelayedRequest1", delay, [self] { if (auto* m = self.Get()) m->RequestBannerAd(); }, false, this);
  if (LoadInterstitialAdOnInit && !InterstitialAdUnit.value_or("").empty())
    timers.Start("DelayedRequest2", delay, [self] { if (auto* m = self.Get()) m->RequestInterstitial(false); }, false,
                 this);
  if (LoadRewardedOnInit && !RewardedVideoAdUnit.value_or("").empty())
    timers.Start("DelayedRequest3", delay, [self] { if (auto* m = self.Get()) m->RequestReward(false); }, false, this);
}

void TandrelAdsManager::HasGameStarted() {
  bf::Log::Info("///// HasGameStarted ??? ");
  // With MinNumberOfGames at 2, the second call after an ad meets the games condition; both
  // display accounting methods set the count back to 0.
  NumberOfGamesPlayedSinceLastAd += 1;
}

int TandrelAdsManager::GetTotalAdImpressions() const {
  return PlayerDataManager::playerData().TrackingData.GetTotalAdImpressions();
}
int TandrelAdsManager::GetTotalAdScore() const { return PlayerDataManager::playerData().TrackingData.GetTotalAdScore(); }
