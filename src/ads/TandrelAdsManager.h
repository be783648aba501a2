#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdDisplayCondition.h"
#include "ads/RewardType.h"
#include "boot/GenericSingleton.h"
#include "persistence/DateTime.h"
#include "platform/core/TypeRegistry.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Signal.h"

// The game's only contact with the ad network: starts it when the loader asks, waits for the
// player's consent where it applies, preloads a rewarded ad, an interstitial and the banner,
// requests them again after every use or failure, shows them on request, keeps the impression
// counters and the last-ad clock of the interstitial pacing, and reports every step to ad
// analytics. Persistent singleton.
//
// Load failures are retried after 2 s of real time without limit; the start-up requests wait
// InitToRequestDelay of game time. Every network notification arrives on the main thread.
class TandrelAdsManager : public GenericSingleton<TandrelAdsManager> {
 public:
  using BannerPosition = bf::BannerAnchor;

  BannerPosition BannerAdPosition = BannerPosition::BottomCenter;
  bool LoadRewardedOnInit = true;
  bool LoadInterstitialAdOnInit = true;
  bool LoadBannerAdOnInit = true;
  bool ShowAdflowInEditor = false;
  AdDisplayCondition AdDisplayConditions;
  bool bannerAdShown = false;
  bool IsInterstitialAdRequesting = false;
  bool IsRewardedVideoRequesting = false;
  bool IsBannerAdRequesting = false;
  bool IsBannerAdReady = false;
  bool isInitializing = false;
  RewardType currentRewardType = RewardType::Revive;
  static constexpr float loadedFailedReward = 2.0f;
  static constexpr float loadedFailedInterstitial = 2.0f;
  std::optional<std::string> BannerAdUnit, InterstitialAdUnit, RewardedVideoAdUnit;
  DateTime RewardedVideoRequestTime, InterstitialVideoRequestTime, BannerAdRequestTime;
  int _RewardedAdImpression = 0;
  int _InterstitialAdImpression = 0;
  bool HasReceivedReward = false;
  bool ShouldShowBanner = true;
  std::optional<bf::AdSdkConfiguration> AdSdkConfig;
  bool isRewardedAdLoadedInEdtor = true;
  bool isInterstitialAdLoadedInEdtor = false;

  static inline bf::Signal<> OnRewardedAdRequested, OnRewardedAdLoaded, OnRewardedAdClosed, OnRewardedAdComplete,
      OnRewardedAdFailed, OnInterstitialClosed, OnInterstitialLoaded, OnInterstitialRequested, OnInterstitialFailed,
      OnBannerLoaded, OnBannerRequested, OnBannerFailed, OnBannerShow, OnBannerHide;
  static inline int NumberOfGamesPlayedSinceLastAd = 0;
  static inline DateTime LastInterstitialAdTime = DateTime::MinValue();
  static inline DateTime LastAdTime = DateTime::MinValue();
  static inline double TimeBetweenAds = 0.0;

  // A development switch standing in for the engine's editor: no ad network, Initialize does
  // nothing and ShowAdflowInEditor simulates the flow.
  static inline bool IsEditorRun = false;
  // Opens the consent pop-up. The interface module installs the real one (DefaultConsentPopUp);
  // tests may replace it for one game.
  static inline std::function<void()> DefaultConsentPopUp;
  static inline std::function<void()> OpenConsentPopUp;

  bool BannerAdShown() const { return bannerAdShown; }
  bool IsInitialized() const { return bf::AdNetwork::IsInitialized(); }
  int RewardedAdImpression() const { return _RewardedAdImpression; }
  int InterstitialAdImpression() const { return _InterstitialAdImpression; }

  // --- start-up and consent ------------------------------------------------------------------
  void Initialize();
  void PostInitStuff();
  void CheckGDPRConsent();
  bool IsGDPRApplicable() const;
  void SetAdUnitsFromPlatformAndDevice();
  void SubscribeToCallbacks();

  // --- requests --------------------------------------------------------------------------------
  void RequestReward(bool isForce);
  void RequestInterstitial(bool force);
  void RequestBannerAd();
  bool IsRewardedReady() const;

  // --- showing -------------------------------------------------------------------------------
  // Plays a rewarded ad. Exactly one of: OnRewardedAdComplete (the reward is due), OnRewardedAdClosed
  // (none could be shown, the show failed, or it was closed before the reward; raised before the
  // call returns when nothing is loaded) or OnRewardedAdFailed (it failed to display).
  void ShowReward(const std::string& placementId);
  void ShowBannerWhenReady();
  void HideBanner();
  void DestroyBanner();
  void HideBannerPermanently();
  void SetBannerAdPlacement(const std::string& placementId);
  void HasGameStarted();

  // --- interstitial pacing -------------------------------------------------------------------
  bool AreAdDisplayConditionsMet() const;
  bool IsInterstitialReady() const;
  // The between-levels moment: ends in an interstitial on screen (OnInterstitialClosed when it
  // is hidden or fails) or in OnInterstitialClosed before the call returns.
  void ShowInterstitial(const std::string& placementId);

  int GetTotalAdImpressionsInSession() const { return _RewardedAdImpression + _InterstitialAdImpression; }
  int GetTotalAdScoreInSession() const { return _InterstitialAdImpression + 2 * _RewardedAdImpression; }
  int GetTotalAdImpressions() const;
  int GetTotalAdScore() const;
  void SendAdScoreAnalytics();

  static void ResetSharedStatics();

  // --- network notifications (public so that tests can drive them like the network) ---------
  void OnSdkInitalizedEvent(const bf::AdSdkConfiguration& sdkConfiguration);
  void OnRewardedAdLoadedEvent(const std::string& unit);
  void OnRewardedAdLoadFailedEvent(const std::string& unit, int error);
  void OnRewardedAdFailedToDisplayEvent(const std::string& unit, int error);
  void OnRewardedAdShownEvent(const std::string& unit);
  void OnRewardedAdReceivedRewardEvent(const std::string& unit);
  void OnRewardedAdClosedEvent(const std::string& unit);
  void OnInterstitialDismissedEvent(const std::string& unit);
  void OnInterstitialLoadFailedEvent(const std::string& unit, int error);
  void OnInterstitialLoadFailedToDisplayEvent(const std::string& unit, int error);
  void OnInterstitialLoadedEvent(const std::string& unit);
  void OnInterstitialShownEvent(const std::string& unit);
  void OnBannerAdLoaded(const std::string& unit);
  void OnBannerAdFailed(const std::string& unit, int error);
  void OnBannerClicked(const std::string& unit);
  void OnBannerAdExpanded(const std::string& unit);
  void OnBannerAdCollapsed(const std::string& unit);

 protected:
  bool IsPersistant() const override { return true; }
  void OnDisable() override;

 private:
  void RewardedDisplayAccounting();
  void InterstitialDisplayAccounting();
  void UpdateTimeBetweenAds(const DateTime& now);
  std::vector<std::function<void()>> unsubscribers_;
  bool readyReported_ = false;
};

template <>
struct bf::EnumNames<bf::BannerAnchor> {
  static constexpr bool known = true;
  static constexpr const char* names[] = {"TopLeft",     "TopCenter",  "TopRight",     "Centered",   "CenterLeft",
                                          "CenterRight", "BottomLeft", "BottomCenter", "BottomRight"};
};
