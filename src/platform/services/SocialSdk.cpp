/*
 * Imitates an SDK start-up whose outcome is taken from the settings. Init logs the attempt and
 * leaves its completion to the current world's timers, or runs it at once when there is no world.
 */
#include "platform/services/SocialSdk.h"

#include "platform/core/World.h"

namespace bf {
namespace {
struct SocialState {
  SocialSdkSettings settings;
  ServiceEventLog events{"analytics_social.jsonl"};
  bool initialized = false;
  int generation = 0;
};
SocialState& S() {
  static SocialState s;
  return s;
}
}  // namespace

SocialSdkSettings& SocialSdk::Settings() { return S().settings; }
bool SocialSdk::IsInitialized() { return S().initialized; }

void SocialSdk::Init(std::function<void()> onInitComplete) {
  S().events.Append({{"event", "init"}});
  const int generation = S().generation;
  auto finish = [generation, cb = std::move(onInitComplete)] {
    // Reset advances the generation, so a completion started at 0 finds 1 and drops both the flag
    // change and the callback.
    if (S().generation != generation) return;
    // Read on completion, so startFails may still be changed after Init. The flag is set first, so
    // the callback can query IsInitialized.
    S().initialized = !S().settings.startFails;
    if (cb) cb();
  };
  if (World::HasCurrent())
    World::Current().timers.Start("SocialSdk.Init", 0.0, std::move(finish), /*realTime=*/true);
  else
    finish();
}

void SocialSdk::ActivateApp() { S().events.Append({{"event", "activate_app"}}); }
ServiceEventLog& SocialSdk::Events() { return S().events; }

void SocialSdk::Reset() {
  S().settings = {};
  S().events.Clear();
  S().initialized = false;
  S().generation++;
}

}  // namespace bf
