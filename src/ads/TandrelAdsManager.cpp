#include "ads/TandrelAdsManager.h"

#include "ads/AdvertisementConfig.h"
#include "boot/TandrelGameloader.h"
#include "persistence/PlayerDataManager.h"
#include "platform/core/Log.h"

namespace {
const std::string kStars(70, '*');
const char* kServiceName = "Ads";

void Say(const std::string& text) { bf::Log::Info(kStars + text); }
}  // namespace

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
  OpenConsentPopUp = nullptr;
}

void TandrelAdsManager::Initialize() {
  GameStatics::Register(&TandrelAdsManager::ResetSharedStatics);
  if (IsEditorRun || isInitializing || bf::AdNetwork::IsInitialized()) return;
  TandrelGameloader::AddRequiredComponent(kServiceName);
  isInitializing = true;
  SubscribeToCallbacks();
  SetAdUnitsFromPlatformAndDevice();
  const auto& global = TandrelGameloader::MainGameConfig;
  bf::AdNetwork::SetVerboseLogging(global ? global->ShowDebugLog : true);
  bf::AdNetwork::SetSdkKey(global && global->AdConfig ? global->AdConfig->AdSdkKey : std::string());
  bf::AdNetwork::InitializeSdk();
  Say("Ad SDK initialisation called");
}

void TandrelAdsManager::SubscribeToCallbacks() {
  if (IsEditorRun || sdkInitializedListener_) return;
  bf::Ref<TandrelAdsManager> self(this);
  sdkInitializedListener_ = bf::AdNetwork::OnSdkInitializedEvent().Add([self](const bf::AdSdkConfiguration& c) {
    if (TandrelAdsManager* m = self.Get()) m->OnSdkInitalizedEvent(c);
  });
}

void TandrelAdsManager::OnDisable() {
  if (IsEditorRun || !bf::AdNetwork::IsInitialized() || !sdkInitializedListener_) return;
  bf::AdNetwork::OnSdkInitializedEvent().Remove(sdkInitializedListener_);
  sdkInitializedListener_ = 0;
}

void TandrelAdsManager::SetAdUnitsFromPlatformAndDevice() {
  const auto& global = TandrelGameloader::MainGameConfig;
  const AdvertisementConfig* config = global ? global->AdConfig.get() : nullptr;
  if (!config) {
    BannerAdUnit = InterstitialAdUnit = RewardedVideoAdUnit = std::string();
    return;
  }
  BannerAdUnit = config->GetBannerId();
  InterstitialAdUnit = config->GetInterstitialId();
  RewardedVideoAdUnit = config->GetRewardedId();
}

void TandrelAdsManager::OnSdkInitalizedEvent(const bf::AdSdkConfiguration& sdkConfiguration) {
  AdSdkConfig = sdkConfiguration;
  isInitializing = false;
  PostInitStuff();
  Say("Ad SDK initialised");
}

bool TandrelAdsManager::IsGDPRApplicable() const {
  const bool applies = AdSdkConfig && AdSdkConfig->consentDialogState == bf::ConsentDialogState::Applies;
  bf::Log::Info(std::string(" Is GDPR Applicable ") + (applies ? "True" : "False"));
  return applies;
}

void TandrelAdsManager::CheckGDPRConsent() {
  if (OpenConsentPopUp)
    OpenConsentPopUp();
  else
    Say("Consent is needed but no consent pop-up is available");
}

void TandrelAdsManager::PostInitStuff() {
  if (IsGDPRApplicable()) {
    if (!PlayerDataManager::playerData().TrackingData.HasPlayerGivenGDPRConsent) CheckGDPRConsent();
    if (!PlayerDataManager::playerData().TrackingData.HasPlayerGivenGDPRConsent) {
      TandrelGameloader::SetWaitingForConsent(true);
      return;
    }
  }
  TandrelGameloader::SetWaitingForConsent(false);
  if (readyReported_) return;  // a second accept of the pop-up counts once
  readyReported_ = true;
  TandrelGameloader::AddLoadedComponent(kServiceName);
  LastInterstitialAdTime = DateTime::Now();
  LastAdTime = LastInterstitialAdTime;
}

int TandrelAdsManager::GetTotalAdImpressions() const {
  return PlayerDataManager::playerData().TrackingData.GetTotalAdImpressions();
}
int TandrelAdsManager::GetTotalAdScore() const { return PlayerDataManager::playerData().TrackingData.GetTotalAdScore(); }
