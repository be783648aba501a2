#pragma once
#include <stdexcept>
#include <string>

#include "platform/core/Math.h"
#include "platform/services/AdNetworkSettings.h"
#include "platform/services/ServiceEventLog.h"
#include "platform/services/Signal.h"

namespace bf {

// What the ad network hands over when it has started.
struct AdSdkConfiguration {
  ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
};

enum class BannerAnchor { TopLeft, TopCenter, TopRight, Centered, CenterLeft, CenterRight, BottomLeft, BottomCenter, BottomRight };
enum class FullScreenAd { None, Rewarded, Interstitial };

// Error codes of the network's failure notifications.
namespace AdError {
constexpr int NoFill = 204;           // the request got no ad
constexpr int NetworkError = -1009;   // the request failed on the way
constexpr int NotReady = -24;         // shown while nothing was loaded for the unit
constexpr int DisplayFailed = -4205;  // the ad could not be played
}  // namespace AdError

// Raised by a show call that cannot be made at all (another full-screen ad is on screen, or there
// is no running world to show it in).
struct AdShowError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Desktop stand-in for the ad mediation SDK. Every notification is delivered on the main thread
// by real-time timers of the current world (never inside the call that caused it), so a paused
// game still gets them. A shown full-screen ad is a card over the whole window (AdCardView) that
// holds the game's clock while it is up, as a phone pauses a game covered by an ad; the banner is
// a strip at its anchor. Requests, loads, failures, displays, rewards and closes go to Events()
// and to "ads.jsonl" of the data folder; the SDK key is logged only as a fingerprint.
class AdNetwork {
 public:
  static AdNetworkSettings& Settings();

  static void SetVerboseLogging(bool on);
  static void SetSdkKey(const std::string& key);
  static void InitializeSdk();
  static bool IsInitialized();
  static const AdSdkConfiguration& Configuration();
  static void SetHasUserConsent(bool consent);
  static bool HasUserConsent();

  // Full-screen ads. Load is answered by a loaded or a load-failed notification after the load
  // latency; a new load of the same unit replaces one under way. IsReady turns false once the ad
  // is shown. Show with nothing loaded is answered by a failed-to-display notification.
  static void LoadRewardedAd(const std::string& unit);
  static bool IsRewardedAdReady(const std::string& unit);
  static void ShowRewardedAd(const std::string& unit, const std::string& placement);
  static void LoadInterstitial(const std::string& unit);
  static bool IsInterstitialReady(const std::string& unit);
  static void ShowInterstitial(const std::string& unit, const std::string& placement);

  // Banner: creating it starts its load; it is on screen only between ShowBanner and HideBanner.
  static void CreateBanner(const std::string& unit, BannerAnchor anchor);
  static void SetBannerBackgroundColor(const std::string& unit, Color color);
  static void ShowBanner(const std::string& unit);
  static void HideBanner(const std::string& unit);
  static void DestroyBanner(const std::string& unit);
  static void SetBannerPlacement(const std::string& unit, const std::string& placement);

  // The full-screen ad on screen, if any, and whether the banner strip is showing.
  static FullScreenAd AdOnScreen();
  static bool BannerOnScreen();
  // Closes the ad on screen as its close control does; false while that control is not offered.
  static bool CloseAdOnScreen();
  static bool CanCloseAdOnScreen();
  // The ad on screen has run to its end (a rewarded one has granted its reward).
  static bool AdOnScreenEnded();

  // Notifications (unit first; failures carry an integer error code).
  static Signal<const AdSdkConfiguration&>& OnSdkInitializedEvent();
  static Signal<const std::string&>& OnRewardedAdLoadedEvent();
  static Signal<const std::string&, int>& OnRewardedAdLoadFailedEvent();
  static Signal<const std::string&, int>& OnRewardedAdFailedToDisplayEvent();
  static Signal<const std::string&>& OnRewardedAdDisplayedEvent();
  static Signal<const std::string&>& OnRewardedAdReceivedRewardEvent();
  static Signal<const std::string&>& OnRewardedAdHiddenEvent();
  static Signal<const std::string&>& OnInterstitialHiddenEvent();
  static Signal<const std::string&, int>& OnInterstitialLoadFailedEvent();
  static Signal<const std::string&, int>& OnInterstitialFailedToDisplayEvent();
  static Signal<const std::string&>& OnInterstitialLoadedEvent();
  static Signal<const std::string&>& OnInterstitialDisplayedEvent();
  static Signal<const std::string&>& OnBannerLoadedEvent();
  static Signal<const std::string&, int>& OnBannerLoadFailedEvent();
  static Signal<const std::string&>& OnBannerClickedEvent();
  static Signal<const std::string&>& OnBannerExpandedEvent();
  static Signal<const std::string&>& OnBannerCollapsedEvent();

  static ServiceEventLog& Events();
  // A short, non-reversible fingerprint of a key for logs: "sha256:" and 8 hex digits.
  static std::string KeyFingerprint(const std::string& key);
  // Back to a fresh, never started network with default settings, no listeners and nothing on
  // screen.
  static void Reset();
};

std::string_view BannerAnchorName(BannerAnchor a);

}  // namespace bf
