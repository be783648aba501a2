#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace bf {

// Whether the privacy consent dialog applies to this user, as the ad network reports it.
enum class ConsentDialogState { Unknown, Applies, DoesNotApply };

// Behaviour of the desktop ad network. The shipped values are in <assets>/Services/AdNetwork.json;
// the runner overrides the fill rate and the consent state from its options.
struct AdNetworkSettings {
  double initLatencySeconds = 0.5;   // real time from InitializeSdk to the start-up notification
  ConsentDialogState consent = ConsentDialogState::DoesNotApply;
  bool neverInitialises = false;     // an offline device: the start-up notification never comes
  double fillRate = 1.0;             // share of the load requests that get an ad (the rest: no fill)
  double loadLatencySeconds = 0.5;   // real time from a load request to its result
  double loadFailureRate = 0.0;      // share of the load requests that fail with a network error
  double displayFailureRate = 0.0;   // share of the show calls whose ad fails to display
  double rewardedSeconds = 8.0;      // length of a rewarded video; the reward comes at its end
  double interstitialSeconds = 5.0;  // countdown of an interstitial before it can be closed
  double closeAfterSeconds = 3.0;    // a rewarded ad shows its close control after this long
  double autoCloseSeconds = 4.0;     // a finished ad closes by itself after this long (0: never)
  uint64_t seed = 1;                 // of the network's own draws (the game's generator is untouched)
};

// Reads a settings document (a JSON object; every key optional, unknown keys and out-of-range
// values are errors). On failure returns false with a one-line message and leaves `out` as it was.
bool ParseAdNetworkSettings(std::string_view text, AdNetworkSettings& out, std::string& error);
// The same for a file; a missing or unreadable file is an error naming the path.
bool LoadAdNetworkSettingsFile(const std::string& path, AdNetworkSettings& out, std::string& error);

std::string_view ConsentStateName(ConsentDialogState c);

}  // namespace bf
