#pragma once
#include <functional>
#include <string>

#include "platform/services/ServiceEventLog.h"
#include "platform/services/Signal.h"

namespace bf {

// Whether the privacy consent dialog applies to this user, as the ad network reports it.
enum class ConsentDialogState { Unknown, Applies, DoesNotApply };

// What the ad network hands over when it has started.
struct AdSdkConfiguration {
  ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
};

// Behaviour of the desktop ad network; the runner and tests set it before the game starts it.
struct AdNetworkSettings {
  double initLatencySeconds = 0.5;  // real time from InitializeSdk to the start-up notification
  ConsentDialogState consent = ConsentDialogState::DoesNotApply;
  bool neverInitialises = false;  // an offline device: the start-up notification never comes
  bool rewardedFill = true;        // a rewarded ad is ready whenever the network has started
  double rewardedSeconds = 1.0;    // real time a rewarded ad plays before it grants the reward
};

// Desktop stand-in for the ad mediation SDK. Everything runs on the main thread: the start-up
// notification is delivered by a real-time engine timer of the current world. Every call the game
// makes is recorded in Events() and in "ads.jsonl" of the data folder.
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

  static Signal<const AdSdkConfiguration&>& OnSdkInitializedEvent();

  // Rewarded ads: ready once started (with fill on); showing one plays it for rewardedSeconds
  // of real time and then calls onRewarded on the main thread. False when none could be shown.
  static bool IsRewardedAdReady(const std::string& unit);
  static bool ShowRewardedAd(const std::string& unit, const std::string& placement, std::function<void()> onRewarded);

  static ServiceEventLog& Events();
  // Back to a fresh, never started network with default settings and no listeners.
  static void Reset();
};

}  // namespace bf
