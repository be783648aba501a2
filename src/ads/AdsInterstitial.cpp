/*
 * Decides whether an interstitial may be shown, passes it to the ad network and handles the
 * display notifications that follow. ShowInterstitial raises OnInterstitialClosed itself when
 * nothing is shown, so a caller waiting for that signal can continue. After a dismissal or a
 * display failure the handlers request the next ad and raise the same signal.
 */
#include "ads/AdsLog.h"
#include "ads/TandrelAdsManager.h"
#include "analytics/TandrelAnalyticsManager.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"

bool TandrelAdsManager::AreAdDisplayConditionsMet() const {
  return AdDisplayConditions.IsConditionMet(NumberOfGamesPlayedSinceLastAd, DateTime::Now().SecondsSince(LastAdTime));
}

bool TandrelAdsManager::IsInterstitialReady() const {
  bool ready = isInterstitialAdLoadedInEdtor;
  if (!IsEditorRun) {
    const std::string unit = InterstitialAdUnit.value_or("");
    ready = !unit.empty() && bf::AdNetwork::IsInterstitialReady(unit) && IsInitialized();
  }
  AdsSay(std::string("IsInterstitialReady : ") + TrueFalse(ready));
  return ready;
}

void TandrelAdsManager::ShowInterstitial(const std::string& placementId) {
  const std::string star(70, '*');
  auto step = [&](int n, bool withPlacement) {
    bf::Log::Info(star + (n == 5 ? "" : " ") + "ShowInterstitial " + std::to_string(n) +
                  (withPlacement ? " : " + placementId : ""));
  };
  step(0, false);
  const bool allowed = AreAdDisplayConditionsMet();
  const std::string unit = InterstitialAdUnit.value_or("");
  const bool ready = !unit.empty() && bf::AdNetwork::IsInterstitialReady(unit);
  // Availability is tested before pacing, so a missing ad ends at step 1 even when pacing would
  // have refused it too.
  if (unit.empty() || !ready || !IsInitialized() || IsInterstitialAdRequesting) {
    step(1, true);
    // A miss is reported only when pacing allowed an ad, so refusals by the rule don't count as
    // missing inventory.
    if (allowed && IsInitialized() && ((!unit.empty() && !ready) || IsInterstitialAdRequesting))
      TandrelAnalyticsManager::Instance()->TrackAdOnMiss(AdType::Interstitial, unit);
    OnInterstitialClosed.Raise();
    return;
  }
  step(2, true);
  if (!allowed) {
    step(3, true);
    OnInterstitialClosed.Raise();
    return;
  }
  step(4, true);
  step(5, false);
  SendAdScoreAnalytics();
  try {
    bf::AdNetwork::ShowInterstitial(unit, placementId);
  } catch (const std::exception& e) {
    step(6, true);
    bf::Log::Info(e.what());
    OnInterstitialClosed.Raise();
  }
}

void TandrelAdsManager::OnInterstitialShownEvent(const std::string& unit) {
  // Android counts the display here and iPhone counts it on dismissal, so one display isn't
  // counted in both handlers.
  if (bf::Application::Platform() == bf::EmulatedPlatform::Android) InterstitialDisplayAccounting();
  AdsSay("Interstitial displayed " + unit);
}

void TandrelAdsManager::OnInterstitialDismissedEvent(const std::string& unit) {
  AdsSay("Interstitial hidden " + unit);
  if (bf::Application::Platform() == bf::EmulatedPlatform::IPhone) InterstitialDisplayAccounting();
  // Must be cleared first: an unforced RequestInterstitial returns at once while this flag is set.
  IsInterstitialAdRequesting = false;
  RequestInterstitial(false);
  OnInterstitialClosed.Raise();
}

void TandrelAdsManager::OnInterstitialLoadFailedToDisplayEvent(const std::string& unit, int error) {
  IsInterstitialAdRequesting = false;
  AdsSay("Interstitial failed to display, error " + std::to_string(error));
  TandrelAnalyticsManager::Instance()->TrackAdOnFail(AdType::Interstitial, unit, std::to_string(error));
  // Drops a pending retry, since the forced request below already starts a load.
  bf::World::Current().timers.Cancel("RequestInterstitial", this);
  RequestInterstitial(true);
  OnInterstitialClosed.Raise();
}
