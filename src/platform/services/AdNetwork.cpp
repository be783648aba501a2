#include "platform/services/AdNetwork.h"

#include "platform/core/World.h"

namespace bf {
namespace {

struct AdState {
  AdNetworkSettings settings;
  AdSdkConfiguration configuration;
  Signal<const AdSdkConfiguration&> onInitialized;
  ServiceEventLog events{"ads.jsonl"};
  std::string sdkKey;
  bool verbose = false;
  bool starting = false;
  bool initialized = false;
  bool userConsent = false;
  int generation = 0;  // a timer of a reset network does nothing
};

AdState& S() {
  static AdState s;
  return s;
}

std::string_view ConsentName(ConsentDialogState c) {
  switch (c) {
    case ConsentDialogState::Applies: return "applies";
    case ConsentDialogState::DoesNotApply: return "does_not_apply";
    default: return "unknown";
  }
}

}  // namespace

AdNetworkSettings& AdNetwork::Settings() { return S().settings; }

void AdNetwork::SetVerboseLogging(bool on) {
  S().verbose = on;
  S().events.Append({{"event", "set_verbose_logging"}, {"value", on}});
}

void AdNetwork::SetSdkKey(const std::string& key) {
  S().sdkKey = key;
  S().events.Append({{"event", "set_sdk_key"}, {"key", key}});
}

void AdNetwork::InitializeSdk() {
  AdState& s = S();
  s.events.Append({{"event", "initialize"}});
  if (s.starting || s.initialized || s.settings.neverInitialises || !World::HasCurrent()) {
    s.starting = true;
    return;
  }
  s.starting = true;
  const int generation = s.generation;
  World::Current().timers.Start("AdNetwork.Initialize", s.settings.initLatencySeconds, [generation] {
    AdState& st = S();
    if (st.generation != generation || st.initialized) return;
    st.initialized = true;
    st.starting = false;
    st.configuration.consentDialogState = st.settings.consent;
    st.events.Append({{"event", "sdk_initialized"}, {"consent_dialog", ConsentName(st.configuration.consentDialogState)}});
    st.onInitialized.Raise(st.configuration);
  }, /*realTime=*/true);
}

bool AdNetwork::IsInitialized() { return S().initialized; }
const AdSdkConfiguration& AdNetwork::Configuration() { return S().configuration; }

void AdNetwork::SetHasUserConsent(bool consent) {
  S().userConsent = consent;
  S().events.Append({{"event", "set_has_user_consent"}, {"value", consent}});
}
bool AdNetwork::HasUserConsent() { return S().userConsent; }

Signal<const AdSdkConfiguration&>& AdNetwork::OnSdkInitializedEvent() { return S().onInitialized; }

bool AdNetwork::IsRewardedAdReady(const std::string& unit) {
  return S().initialized && S().settings.rewardedFill && !unit.empty();
}

bool AdNetwork::ShowRewardedAd(const std::string& unit, const std::string& placement, std::function<void()> onRewarded) {
  AdState& s = S();
  if (!IsRewardedAdReady(unit) || !World::HasCurrent()) return false;
  s.events.Append({{"event", "show_rewarded"}, {"unit", unit}, {"placement", placement}});
  const int generation = s.generation;
  World::Current().timers.Start("AdNetwork.Rewarded", s.settings.rewardedSeconds,
                                [generation, unit, fn = std::move(onRewarded)] {
                                  AdState& st = S();
                                  if (st.generation != generation) return;
                                  st.events.Append({{"event", "rewarded_granted"}, {"unit", unit}});
                                  if (fn) fn();
                                },
                                /*realTime=*/true);
  return true;
}
ServiceEventLog& AdNetwork::Events() { return S().events; }

void AdNetwork::Reset() {
  AdState& s = S();
  const int generation = s.generation + 1;
  s.settings = {};
  s.configuration = {};
  s.onInitialized.Clear();
  s.events.Clear();
  s.sdkKey.clear();
  s.verbose = s.starting = s.initialized = s.userConsent = false;
  s.generation = generation;
}

}  // namespace bf
