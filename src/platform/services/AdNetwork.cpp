/*
 * Simulates an ad SDK on real-time timers: a request is answered after a delay by a loaded or a
 * failed signal, chosen from the configured rates. The functions share one AdState. A full-screen
 * ad goes from Load to a ready Slot, through Show to the OnScreen record and its card, and leaves
 * through Close; the banner has its own create, show, hide and destroy path. Work put off with
 * After is dropped once Reset has changed the generation, and load results and the steps of a
 * shown ad also compare tokens, so a late timer leaves newer state alone.
 */
#include "platform/services/AdNetwork.h"

#include <cmath>
#include <map>
#include <random>

#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/io/Digest.h"
#include "platform/services/AdCardView.h"

namespace bf {
namespace {

// Load state of one unit. A new load leaves ready as it is, so an ad already loaded can still be
// shown while its replacement is under way or after that one failed.
struct Slot {
  bool loading = false;
  bool ready = false;
  int token = 0;  // a newer load replaces the result of an older one
};

// The ad on the card; kind None means there is none. Show fills the fields by position, so their
// order matters.
struct OnScreen {
  FullScreenAd kind = FullScreenAd::None;
  std::string unit;
  double startedAt = 0.0;  // real seconds
  double length = 0.0;
  bool ended = false;
  bool granted = false;
  bool closable = false;
  // Tells this showing from a later one, for the timers that outlive an ad closed early.
  int token = 0;
};

// The single banner slot: creating another banner replaces it, whatever its unit. CreateBanner
// fills the fields by position.
struct Banner {
  std::string unit;
  BannerAnchor anchor = BannerAnchor::BottomCenter;
  Color background{1.0f};
  bool created = false, loading = false, loaded = false, shown = false;
  int token = 0;
};

struct AdState {
  AdNetworkSettings settings;
  AdSdkConfiguration configuration;
  ServiceEventLog events{"ads.jsonl"};
  std::mt19937_64 rng{1};
  // The generator is seeded at the first real draw, so a seed set before that counts and a later
  // one waits for Reset.
  bool seeded = false;
  bool verbose = false;
  bool starting = false;
  bool initialized = false;
  bool userConsent = false;
  int generation = 0;  // a timer of a reset network does nothing
  // Starts at 1 because a default Slot, OnScreen or Banner has token 0, which therefore matches no
  // waiting timer.
  int nextToken = 1;
  std::map<std::string, Slot> rewarded, interstitial;
  OnScreen shown;
  Banner banner;

  Signal<const AdSdkConfiguration&> onInitialized;
  Signal<const std::string&> rewardedLoaded, rewardedDisplayed, rewardedReward, rewardedHidden;
  Signal<const std::string&, int> rewardedLoadFailed, rewardedDisplayFailed;
  Signal<const std::string&> interstitialHidden, interstitialLoaded, interstitialDisplayed;
  Signal<const std::string&, int> interstitialLoadFailed, interstitialDisplayFailed;
  Signal<const std::string&> bannerLoaded, bannerClicked, bannerExpanded, bannerCollapsed;
  Signal<const std::string&, int> bannerLoadFailed;
};

AdState& S() {
  static AdState s;
  return s;
}

double RealNow() { return World::HasCurrent() ? World::Current().time.unscaledTime : 0.0; }

void Log(nlohmann::json e) {
  // Rounded to milliseconds: 12.34567 becomes 12346 and is logged as 12.346. Without a world the
  // time is 0.
  e["t"] = std::round(RealNow() * 1000.0) / 1000.0;
  S().events.Append(std::move(e));
}

// A draw of the network's own generator: true with the given probability.
bool Chance(double rate) {
  // Rates of 0 and 1 are settled without a draw, so they do not advance the generator. With a rate
  // of 0.25 a draw of 0.1 gives true and one of 0.6 gives false.
  AdState& s = S();
  if (rate >= 1.0) return true;
  if (rate <= 0.0) return false;
  if (!s.seeded) {
    s.rng.seed(s.settings.seed);
    s.seeded = true;
  }
  return UniformUnit(s.rng) < rate;
}

// Runs fn on the main thread after `seconds` of real time, unless the network was reset.
void After(double seconds, std::function<void()> fn) {
  // Without a world the work is dropped, not run at once, so a load requested then gets no answer.
  if (!World::HasCurrent()) return;
  // Reset does not cancel timers, so each remembers the generation it was started in: one started
  // in generation 3 does nothing when it fires in generation 4.
  const int generation = S().generation;
  World::Current().timers.Start("AdNetwork", seconds, [generation, fn = std::move(fn)] {
    if (S().generation == generation) fn();
  }, /*realTime=*/true);
}

// A plain flag, not a count: one release ends the hold. That is enough because Show refuses a
// second full-screen ad.
void HoldGameClock(bool held) {
  if (World::HasCurrent()) World::Current().time.gameTimeHeld = held;
}

const char* KindName(FullScreenAd k) {
  return k == FullScreenAd::Rewarded ? "rewarded" : k == FullScreenAd::Interstitial ? "interstitial" : "none";
}

// Anything but Rewarded selects the interstitial slots; callers pass only the two real kinds.
std::map<std::string, Slot>& Slots(FullScreenAd kind) {
  return kind == FullScreenAd::Rewarded ? S().rewarded : S().interstitial;
}

// One load of a full-screen unit: no fill, a network error or an ad, after the load latency.
void Load(FullScreenAd kind, const std::string& unit) {
  AdState& s = S();
  Log({{"event", "request"}, {"kind", KindName(kind)}, {"unit", unit}});
  Slot& slot = Slots(kind)[unit];
  slot.loading = true;
  // Taking a new token disowns the load under way for this unit.
  slot.token = s.nextToken++;
  const int token = slot.token;
  After(s.settings.loadLatencySeconds, [kind, unit, token] {
    AdState& st = S();
    Slot& sl = Slots(kind)[unit];
    // Two loads within the latency may hold tokens 5 and 6: the first timer finds 6 and leaves
    // silently, so the pair gets one answer.
    if (sl.token != token) return;
    sl.loading = false;
    int error = 0;
    // Checked when the latency has passed, so a request made before start-up can still succeed if
    // start-up finishes in time. The fill draw is made only for requests that survive the failure
    // draw: a failure rate of 0.1 and a fill rate of 0.5 give 10% network errors, 45% no fill and
    // 45% ads.
    if (!st.initialized || unit.empty())
      error = AdError::NetworkError;
    else if (Chance(st.settings.loadFailureRate))
      error = AdError::NetworkError;
    else if (!Chance(st.settings.fillRate))
      error = AdError::NoFill;
    if (error) {
      Log({{"event", "load_failed"}, {"kind", KindName(kind)}, {"unit", unit}, {"error", error}});
      (kind == FullScreenAd::Rewarded ? st.rewardedLoadFailed : st.interstitialLoadFailed).Raise(unit, error);
      return;
    }
    // Set before the signal is raised, so a listener can show the ad straight from its handler.
    sl.ready = true;
    Log({{"event", "loaded"}, {"kind", KindName(kind)}, {"unit", unit}});
    (kind == FullScreenAd::Rewarded ? st.rewardedLoaded : st.interstitialLoaded).Raise(unit);
  });
}

void DisplayFailed(FullScreenAd kind, const std::string& unit, int error) {
  Log({{"event", "display_failed"}, {"kind", KindName(kind)}, {"unit", unit}, {"error", error}});
  // The zero delay lets the show call return before its listeners hear of the failure.
  After(0.0, [kind, unit, error] {
    AdState& st = S();
    (kind == FullScreenAd::Rewarded ? st.rewardedDisplayFailed : st.interstitialDisplayFailed).Raise(unit, error);
  });
}

std::string CountdownText() {
  const OnScreen& a = S().shown;
  // Rounded up, so a started second counts whole: an ad of 8 s begun at 10.0 has 5.7 s left at
  // 12.3 and reads 6. The clamp keeps the number from going negative if the end timer fires a
  // little late; the final text waits for the ended flag.
  const int left = static_cast<int>(std::ceil(std::max(0.0, a.startedAt + a.length - RealNow())));
  if (a.kind == FullScreenAd::Rewarded)
    return a.ended ? "Reward earned!" : "Reward in " + std::to_string(left) + " s";
  return a.ended ? "You can close the ad" : "Ad ends in " + std::to_string(left) + " s";
}

void Close(bool automatic) {
  AdState& s = S();
  // A copy, because the record is cleared next while the log line and the hidden signal still need
  // its values.
  OnScreen a = s.shown;
  if (a.kind == FullScreenAd::None) return;
  // Cleared before the hidden signal goes out, so a listener can show the next ad. It also makes
  // the remaining timers of this ad find nothing to act on.
  s.shown = {};
  AdCardView::HideCard();
  HoldGameClock(false);
  Log({{"event", "close"}, {"kind", KindName(a.kind)}, {"unit", a.unit}, {"completed", a.ended},
       {"rewarded", a.granted}, {"automatic", automatic}});
  After(0.0, [a] {
    AdState& st = S();
    (a.kind == FullScreenAd::Rewarded ? st.rewardedHidden : st.interstitialHidden).Raise(a.unit);
  });
}

void Show(FullScreenAd kind, const std::string& unit, const std::string& placement) {
  AdState& s = S();
  // Only these two cases throw; the other failures are reported through the failed-to-display
  // signal.
  if (!World::HasCurrent()) throw AdShowError("there is no running game to show the ad in");
  if (s.shown.kind != FullScreenAd::None) throw AdShowError("a full-screen ad is already on screen");
  Slot& slot = Slots(kind)[unit];
  if (!s.initialized || !slot.ready) {
    DisplayFailed(kind, unit, AdError::NotReady);
    return;
  }
  // The ad is used up before the failure draw, so one that fails to display must be loaded again
  // too.
  slot.ready = false;
  if (Chance(s.settings.displayFailureRate)) {
    DisplayFailed(kind, unit, AdError::DisplayFailed);
    return;
  }
  const bool rewarded = kind == FullScreenAd::Rewarded;
  // Filled before the card is put up, since the card's frame callback reads this record for the
  // countdown and the close control.
  s.shown = {kind, unit, RealNow(), rewarded ? s.settings.rewardedSeconds : s.settings.interstitialSeconds,
             false, false, false, s.nextToken++};
  const int token = s.shown.token;
  // True while this very showing is up. If the ad with token 7 is closed early and another opens
  // with token 8, the timers of the first compare 7 with 8 and stop.
  auto current = [token] { return S().shown.kind != FullScreenAd::None && S().shown.token == token; };
  // Closing goes through CloseAdOnScreen, which checks closable again, so Escape or a tap does
  // nothing before the control is offered.
  AdCardView::ShowCard(kind, [] { AdNetwork::CloseAdOnScreen(); },
                       [] { AdCardView::SetCard(CountdownText(), S().shown.closable); });
  HoldGameClock(true);
  Log({{"event", "display"}, {"kind", KindName(kind)}, {"unit", unit}, {"placement", placement}});
  After(0.0, [kind, unit] {
    AdState& st = S();
    (kind == FullScreenAd::Rewarded ? st.rewardedDisplayed : st.interstitialDisplayed).Raise(unit);
  });
  // Only a rewarded ad can be left before its end. The minimum covers short ads: with a length of
  // 2 s and a close delay of 3 s the control comes at 2 s.
  if (rewarded)
    After(std::min(s.settings.closeAfterSeconds, s.shown.length), [current] {
      if (current()) S().shown.closable = true;
    });
  // The end of the ad, and the only place a reward is given. With the default times a rewarded ad
  // can be closed from 3 s, but closing it at 5 s means this timer finds it gone at 8 s and grants
  // nothing.
  After(s.shown.length, [current, rewarded, unit] {
    if (!current()) return;
    AdState& st = S();
    st.shown.ended = true;
    st.shown.closable = true;
    if (rewarded) {
      st.shown.granted = true;
      Log({{"event", "reward"}, {"kind", "rewarded"}, {"unit", unit}});
      st.rewardedReward.Raise(unit);
    }
    // Counted from the end of the ad: by default a rewarded one closes by itself 8 + 4 = 12 s
    // after it was shown. If a reward listener has closed it already, the timer does nothing.
    if (st.settings.autoCloseSeconds > 0.0)
      After(st.settings.autoCloseSeconds, [current] {
        if (current()) Close(/*automatic=*/true);
      });
  });
}

}  // namespace

AdNetworkSettings& AdNetwork::Settings() { return S().settings; }

void AdNetwork::SetVerboseLogging(bool on) {
  S().verbose = on;
  Log({{"event", "set_verbose_logging"}, {"value", on}});
}

std::string AdNetwork::KeyFingerprint(const std::string& key) {
  // Four digest bytes make the 8 hex digits; equal keys always give equal fingerprints, while
  // different keys could in rare cases share one.
  const Sha256Digest d = Sha256(key);
  return "sha256:" + ToHex(std::span<const uint8_t>(d.data(), 4));
}

void AdNetwork::SetSdkKey(const std::string& key) {
  // The key itself never reaches the log: only that one was set and a fingerprint to tell keys
  // apart.
  Log({{"event", "set_sdk_key"}, {"key_set", !key.empty()}, {"fingerprint", KeyFingerprint(key)}});
}

void AdNetwork::InitializeSdk() {
  AdState& s = S();
  Log({{"event", "initialize"}});
  // A repeated call is only logged. With neverInitialises the network is left marked as starting
  // and no timer is set.
  if (s.starting || s.initialized || s.settings.neverInitialises || !World::HasCurrent()) {
    s.starting = true;
    return;
  }
  s.starting = true;
  After(s.settings.initLatencySeconds, [] {
    AdState& st = S();
    if (st.initialized) return;
    st.initialized = true;
    st.starting = false;
    // Copied before the signal is raised, so listeners and Configuration() see the same consent
    // state.
    st.configuration.consentDialogState = st.settings.consent;
    Log({{"event", "sdk_initialized"}, {"consent_dialog", ConsentStateName(st.configuration.consentDialogState)}});
    st.onInitialized.Raise(st.configuration);
  });
}

bool AdNetwork::IsInitialized() { return S().initialized; }
const AdSdkConfiguration& AdNetwork::Configuration() { return S().configuration; }

void AdNetwork::SetHasUserConsent(bool consent) {
  S().userConsent = consent;
  Log({{"event", "set_has_user_consent"}, {"value", consent}});
}
bool AdNetwork::HasUserConsent() { return S().userConsent; }

void AdNetwork::LoadRewardedAd(const std::string& unit) { Load(FullScreenAd::Rewarded, unit); }
bool AdNetwork::IsRewardedAdReady(const std::string& unit) {
  // Uses find rather than the index operator, so asking about an unknown unit does not create a
  // slot for it.
  auto it = S().rewarded.find(unit);
  return S().initialized && it != S().rewarded.end() && it->second.ready;
}
void AdNetwork::ShowRewardedAd(const std::string& unit, const std::string& placement) {
  Show(FullScreenAd::Rewarded, unit, placement);
}
void AdNetwork::LoadInterstitial(const std::string& unit) { Load(FullScreenAd::Interstitial, unit); }
bool AdNetwork::IsInterstitialReady(const std::string& unit) {
  auto it = S().interstitial.find(unit);
  return S().initialized && it != S().interstitial.end() && it->second.ready;
}
void AdNetwork::ShowInterstitial(const std::string& unit, const std::string& placement) {
  Show(FullScreenAd::Interstitial, unit, placement);
}

void AdNetwork::CreateBanner(const std::string& unit, BannerAnchor anchor) {
  AdState& s = S();
  Log({{"event", "request"}, {"kind", "banner"}, {"unit", unit}, {"anchor", BannerAnchorName(anchor)}});
  AdCardView::HideBanner();
  // Replaces the previous banner but carries its background colour over. The flags start as
  // created and loading, not loaded and not shown.
  s.banner = {unit, anchor, s.banner.background, true, true, false, false, s.nextToken++};
  const int token = s.banner.token;
  After(s.settings.loadLatencySeconds, [token] {
    AdState& st = S();
    Banner& b = st.banner;
    // Fails after another CreateBanner, which took a newer token, and after DestroyBanner, which
    // put the token back to 0.
    if (b.token != token || !b.created) return;
    b.loading = false;
    int error = 0;
    if (!st.initialized || b.unit.empty() || Chance(st.settings.loadFailureRate))
      error = AdError::NetworkError;
    else if (!Chance(st.settings.fillRate))
      error = AdError::NoFill;
    if (error) {
      Log({{"event", "load_failed"}, {"kind", "banner"}, {"unit", b.unit}, {"error", error}});
      st.bannerLoadFailed.Raise(b.unit, error);
      return;
    }
    b.loaded = true;
    Log({{"event", "loaded"}, {"kind", "banner"}, {"unit", b.unit}});
    st.bannerLoaded.Raise(b.unit);
  });
}

void AdNetwork::SetBannerBackgroundColor(const std::string& unit, Color color) {
  Banner& b = S().banner;
  // Takes effect when the strip is next put up; one already showing keeps its colour. The banner
  // must have been created first, or the unit does not match and the colour is ignored.
  if (b.unit == unit) b.background = color;
}

void AdNetwork::ShowBanner(const std::string& unit) {
  Banner& b = S().banner;
  // A call made too early is not remembered: the caller has to show the banner again once the
  // loaded signal has come.
  if (!b.created || !b.loaded || b.unit != unit) {
    Log({{"event", "banner_show_ignored"}, {"unit", unit}});
    return;
  }
  if (!b.shown) Log({{"event", "banner_show"}, {"unit", unit}, {"anchor", BannerAnchorName(b.anchor)}});
  b.shown = true;
  // The view is asked separately from the shown flag, so repeated calls do not build a second
  // strip.
  if (!AdCardView::BannerShown())
    AdCardView::ShowBanner(b.anchor, b.background, [unit] {
      Log({{"event", "banner_clicked"}, {"unit", unit}});
      S().bannerClicked.Raise(unit);
      S().bannerExpanded.Raise(unit);
      // A click counts as expanding the banner, and one second of real time later as collapsing
      // it.
      After(1.0, [unit] { S().bannerCollapsed.Raise(unit); });
    });
}

void AdNetwork::HideBanner(const std::string& unit) {
  Banner& b = S().banner;
  if (b.unit != unit || !b.shown) return;
  // The banner stays loaded, so it can be shown again without a new load.
  b.shown = false;
  AdCardView::HideBanner();
  Log({{"event", "banner_hide"}, {"unit", unit}});
}

void AdNetwork::DestroyBanner(const std::string& unit) {
  Banner& b = S().banner;
  if (b.unit != unit) return;
  // Also resets the background colour, and clears the token so that a load under way is ignored.
  b = {};
  AdCardView::HideBanner();
  Log({{"event", "banner_destroy"}, {"unit", unit}});
}

void AdNetwork::SetBannerPlacement(const std::string& unit, const std::string& placement) {
  Log({{"event", "banner_placement"}, {"unit", unit}, {"placement", placement}});
}

FullScreenAd AdNetwork::AdOnScreen() { return S().shown.kind; }
bool AdNetwork::BannerOnScreen() { return S().banner.shown && AdCardView::BannerShown(); }
bool AdNetwork::CanCloseAdOnScreen() { return S().shown.kind != FullScreenAd::None && S().shown.closable; }
bool AdNetwork::AdOnScreenEnded() { return S().shown.kind != FullScreenAd::None && S().shown.ended; }
bool AdNetwork::CloseAdOnScreen() {
  if (!CanCloseAdOnScreen()) return false;
  Close(/*automatic=*/false);
  return true;
}

Signal<const AdSdkConfiguration&>& AdNetwork::OnSdkInitializedEvent() { return S().onInitialized; }
Signal<const std::string&>& AdNetwork::OnRewardedAdLoadedEvent() { return S().rewardedLoaded; }
Signal<const std::string&, int>& AdNetwork::OnRewardedAdLoadFailedEvent() { return S().rewardedLoadFailed; }
Signal<const std::string&, int>& AdNetwork::OnRewardedAdFailedToDisplayEvent() { return S().rewardedDisplayFailed; }
Signal<const std::string&>& AdNetwork::OnRewardedAdDisplayedEvent() { return S().rewardedDisplayed; }
Signal<const std::string&>& AdNetwork::OnRewardedAdReceivedRewardEvent() { return S().rewardedReward; }
Signal<const std::string&>& AdNetwork::OnRewardedAdHiddenEvent() { return S().rewardedHidden; }
Signal<const std::string&>& AdNetwork::OnInterstitialHiddenEvent() { return S().interstitialHidden; }
Signal<const std::string&, int>& AdNetwork::OnInterstitialLoadFailedEvent() { return S().interstitialLoadFailed; }
Signal<const std::string&, int>& AdNetwork::OnInterstitialFailedToDisplayEvent() {
  return S().interstitialDisplayFailed;
}
Signal<const std::string&>& AdNetwork::OnInterstitialLoadedEvent() { return S().interstitialLoaded; }
Signal<const std::string&>& AdNetwork::OnInterstitialDisplayedEvent() { return S().interstitialDisplayed; }
Signal<const std::string&>& AdNetwork::OnBannerLoadedEvent() { return S().bannerLoaded; }
Signal<const std::string&, int>& AdNetwork::OnBannerLoadFailedEvent() { return S().bannerLoadFailed; }
Signal<const std::string&>& AdNetwork::OnBannerClickedEvent() { return S().bannerClicked; }
Signal<const std::string&>& AdNetwork::OnBannerExpandedEvent() { return S().bannerExpanded; }
Signal<const std::string&>& AdNetwork::OnBannerCollapsedEvent() { return S().bannerCollapsed; }

ServiceEventLog& AdNetwork::Events() { return S().events; }

void AdNetwork::Reset() {
  AdState& s = S();
  // Released here because the record of the ad is about to vanish without passing through Close.
  if (s.shown.kind != FullScreenAd::None) HoldGameClock(false);
  // Done while the old state still exists, since the callbacks held by the views read it.
  AdCardView::Clear();
  const int generation = s.generation + 1;
  // Rebuilt in the same storage, so S() keeps returning a valid object at the same address with
  // every field at its default.
  s.~AdState();
  new (&s) AdState();
  // Carried over and raised by one: starting again from 0 would let timers from generation 0
  // match.
  s.generation = generation;
}

std::string_view BannerAnchorName(BannerAnchor a) {
  // Indexed by the enum value, so the order must follow BannerAnchor: BottomCenter is 7 and gives
  // "bottom_center". A new anchor needs its name at the same position.
  static constexpr const char* names[] = {"top_left",    "top_center",  "top_right",     "centered",    "center_left",
                                          "center_right", "bottom_left", "bottom_center", "bottom_right"};
  return names[static_cast<int>(a)];
}

}  // namespace bf
