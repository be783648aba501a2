#pragma once
#include <functional>
#include <optional>
#include <string>

#include "ads/RewardType.h"
#include "platform/core/TypeRegistry.h"
#include "boot/GenericSingleton.h"
#include "persistence/DateTime.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Signal.h"

// The game's only contact with the ad network: starts it when the loader asks, waits for the
// player's consent where it applies, and reports itself ready to the loader. Persistent
// singleton.
class TandrelAdsManager : public GenericSingleton<TandrelAdsManager> {
 public:
  enum class BannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
  };

  BannerPosition BannerAdPosition = BannerPosition::BottomCenter;
  bool LoadRewardedOnInit = true;
  bool LoadInterstitialAdOnInit = true;
  bool LoadBannerAdOnInit = true;
  bool ShowAdflowInEditor = false;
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
  // nothing.
  static inline bool IsEditorRun = false;
  // Opens the consent pop-up; set by the interface module.
  static inline std::function<void()> OpenConsentPopUp;

  bool BannerAdShown() const { return bannerAdShown; }
  bool IsInitialized() const { return bf::AdNetwork::IsInitialized(); }
  int RewardedAdImpression() const { return _RewardedAdImpression; }
  int InterstitialAdImpression() const { return _InterstitialAdImpression; }

  void Initialize();
  void PostInitStuff();
  void CheckGDPRConsent();
  bool IsGDPRApplicable() const;
  void SetAdUnitsFromPlatformAndDevice();
  void SubscribeToCallbacks();

  int GetTotalAdImpressionsInSession() const { return _RewardedAdImpression + _InterstitialAdImpression; }
  int GetTotalAdScoreInSession() const { return _InterstitialAdImpression + 2 * _RewardedAdImpression; }
  int GetTotalAdImpressions() const;
  int GetTotalAdScore() const;

  // Plays a rewarded ad; OnRewardedAdComplete when it pays, OnRewardedAdClosed when none could
  // be shown.
  void ShowReward(const std::string& placementId);
  // Wants the banner on screen; shows it once a banner has loaded.
  void ShowBannerWhenReady();
  // The between-levels moment: the pacing rule decides; ends with OnInterstitialClosed.
  void ShowInterstitial(const std::string& placementId);

  static void ResetSharedStatics();

 protected:
  bool IsPersistant() const override { return true; }
  void OnDisable() override;

 private:
  void OnSdkInitalizedEvent(const bf::AdSdkConfiguration& sdkConfiguration);
  int sdkInitializedListener_ = 0;
  bool readyReported_ = false;
};

template <>
struct bf::EnumNames<TandrelAdsManager::BannerPosition> {
  static constexpr bool known = true;
  static constexpr const char* names[] = {"TopLeft",     "TopCenter",  "TopRight",     "Centered",   "CenterLeft",
                                          "CenterRight", "BottomLeft", "BottomCenter", "BottomRight"};
};
