/*
 * Starts the social, cloud, game-events and attribution services and keeps the flags that tracking
 * methods check. Initialize names the component to the loader, then launches the services; the
 * social and cloud starts report back through callbacks, the rest runs inline. The cloud result
 * travels from a worker thread through the main-thread queue to OnCloudAnalyticsStarted, which
 * sets CloudAnalyticsReady, sends the daily session event when due and tells the loader.
 * ResetSharedStatics clears the flags and makes results still under way stale.
 */
#include "analytics/TandrelAnalyticsManager.h"

#include "boot/TandrelGameloader.h"
#include "persistence/PlayerDataManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/GameAnalyticsSdk.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/SocialSdk.h"

namespace {
const char* kServiceName = "Analytics";
int g_generation = 0;  // completions of a run that was reset are dropped

std::string StatusName(bf::DependencyStatus s) {
  switch (s) {
    case bf::DependencyStatus::Available: return "Available";
    case bf::DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case bf::DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    default: return "UnavailableOther";
  }
}
}  // namespace

void TandrelAnalyticsManager::ResetSharedStatics() {
  CloudAnalyticsReady = false;
  IsGameEventsAndAttributionReady = false;
  IsSocialSdkReady = false;
  // A check started under generation 0 finds 1 when its posted completion runs, so it cannot mark
  // the new run as ready.
  ++g_generation;
}

std::string TandrelAnalyticsManager::AttributionKey() {
  const auto& g = TandrelGameloader::MainGameConfig;
  return g ? g->AttributionApiKey : std::string();
}

void TandrelAnalyticsManager::Initialize() {
  GameStatics::Register(&TandrelAnalyticsManager::ResetSharedStatics);
  if (IsInitialized()) return;
  TandrelGameloader::AddRequiredComponent(kServiceName);

  if (bf::SocialSdk::IsInitialized()) {
    bf::SocialSdk::ActivateApp();
  } else {
    // The callback may come after the component is gone; Get() then gives null and nothing is
    // called.
    bf::Ref<TandrelAnalyticsManager> self(this);
    bf::SocialSdk::Init([self] {
      if (auto* m = self.Get()) m->InitSocialSdkCallback();
    });
  }

  const auto& global = TandrelGameloader::MainGameConfig;
  const bool cloudOff = global && global->DeactivateCloudAnalytics;
  // No start-up check runs when the service is switched off, so the component is reported loaded
  // right here.
  if (cloudOff) TandrelGameloader::AddLoadedComponent(kServiceName);
  if (!CloudAnalyticsReady && !cloudOff) {
    // Held weakly, so a pending check does not keep the queue alive; once the queue is gone the
    // result is dropped.
    std::weak_ptr<bf::MainThreadQueue> queue = bf::MainThreadDispatcher::QueueOf(bf::World::Current());
    const int generation = g_generation;
    bf::CloudAnalytics::CheckAndFixDependenciesAsync([queue, generation](bf::DependencyStatus status) {
      // Worker thread: only hand over.
      if (auto q = queue.lock())
        q->Post([generation, status] {
          if (generation == g_generation) OnCloudAnalyticsStarted(status);
        });
    });
  }

  if (IsGameEventsAndAttributionReady) return;
  bf::GameAnalyticsSdk::Initialize();
  if (!AttributionKey().empty()) InitAttribution();
  IsGameEventsAndAttributionReady = true;
}

void TandrelAnalyticsManager::OnCloudAnalyticsStarted(bf::DependencyStatus status) {
  if (status != bf::DependencyStatus::Available) {
    bf::Log::Warning("Could not resolve all cloud analytics dependencies: " + StatusName(status));
    return;
  }
  // Has to be set before TrackSessionStart, which sends nothing while the flag is false.
  CloudAnalyticsReady = true;
  bf::CloudAnalytics::SetAnalyticsCollectionEnabled(true);
  bf::Log::Info("Cloud analytics is ready");
  TandrelAnalyticsManager* self = Instance();
  AnalyticsData& tracking = PlayerDataManager::playerData().TrackingData;
  const int day = self->DaysSinceInstall();
  // Limits the session event to one per install day: with 1 stored and today being day 3, 3 is
  // stored and the event goes out; a later start that day finds 3 < 3 false.
  if (tracking.DayOfPlayer < day) {
    tracking.DayOfPlayer = day;
    self->TrackSessionStart(tracking.LastSessionTime);
  }
  TandrelGameloader::AddLoadedComponent(kServiceName);
}

bf::AttributionInstance& TandrelAnalyticsManager::GetAttributionInstance() {
  return bf::AttributionSdk::GetInstance(AttributionKey());
}

void TandrelAnalyticsManager::InitAttribution() {
  bf::AttributionInstance& a = GetAttributionInstance();
  a.OptIn();
  a.Connect();
}

void TandrelAnalyticsManager::InitSocialSdkCallback() {
  if (bf::SocialSdk::IsInitialized())
    bf::SocialSdk::ActivateApp();
  else
    bf::Log::Warning("Failed to initialize the social network SDK");
  // Set on failure too: the flag means the attempt has ended, so a failed SDK does not hold
  // IsInitialized() at false.
  IsSocialSdkReady = true;
}

int TandrelAnalyticsManager::DaysSinceInstall() const {
  const DateTime install = PlayerDataManager::playerData().TrackingData.DateOfInstall;
  return DateTime::Now().DaysSince(install) + 1;
}

void TandrelAnalyticsManager::TrackSessionStart(const DateTime& lastSessionTime) {
  if (!CloudAnalyticsReady) return;
  // MinValue stands for no earlier session and gives 0 days, not the span since that date.
  const int daysLast = lastSessionTime == DateTime::MinValue() ? 0 : DateTime::Now().DaysSince(lastSessionTime);
  bf::CloudAnalytics::LogEvent(EnumName(GameEvents::First_daily_session),
                               {{"Total_days", int64_t{DaysSinceInstall()}},
                                {"Days_last_session", int64_t{daysLast}},
                                {"Total_ad_score", int64_t{PlayerDataManager::playerData().TrackingData.GetTotalAdScore()}}});
}

void TandrelAnalyticsManager::SetProperties() {
  const std::string model = PlayerDataManager::playerData().useSD ? "Chibi" : "Jam";
  bf::CloudAnalytics::SetUserProperty("Model", model);
  bf::Log::Info("PROPERTIES " + model);
}

void TandrelAnalyticsManager::OnApplicationPause(bool paused) {
  if (!paused && !AttributionKey().empty()) InitAttribution();
}
