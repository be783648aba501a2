#pragma once
#include <string>

#include "analytics/AnalyticsEnums.h"
#include "boot/GenericSingleton.h"
#include "persistence/DateTime.h"
#include "platform/services/AttributionSdk.h"
#include "platform/services/CloudAnalytics.h"

// Starts the four analytics services and reports itself ready to the loader once the cloud
// analytics service is up (or switched off). Persistent singleton.
//
// The cloud service's start-up check completes on a worker thread; its completion is posted to
// the world's main-thread queue and handled at the start of a later frame, before it touches the
// player data, the readiness flag or the loader's counters.
class TandrelAnalyticsManager : public GenericSingleton<TandrelAnalyticsManager> {
 public:
  static inline bool CloudAnalyticsReady = false;
  static inline bool IsGameEventsAndAttributionReady = false;
  static inline bool IsSocialSdkReady = false;
  static bool IsInitialized() { return CloudAnalyticsReady && IsGameEventsAndAttributionReady && IsSocialSdkReady; }

  void Initialize();
  void InitAttribution();
  bf::AttributionInstance& GetAttributionInstance();
  void InitSocialSdkCallback();
  // Install-day number: 1 on the day of install.
  int DaysSinceInstall() const;
  bool IsUserInDay(int day) const { return day == DaysSinceInstall(); }
  void TrackSessionStart(const DateTime& lastSessionTime);
  // "Level_start", then restarts the level-run timer that "Level_end" reports.
  void TrackLevelStart();
  // "Level_end" (cloud) and the ten-level attribution milestone.
  void TrackLeveEnd(bool victory, int bonus);
  // "Item-purchased": coins bought this item.
  void TrackPurchase(const std::string& skin);
  // "Daily_reward": the prize of this calendar day (from 1) was claimed.
  void TrackDailyReward(int day);
  // The event with one decimal parameter of the same name.
  void TrackCurrency(GameEvents eventName, double currency);
  // The screen now shown, screen class "Navigation".
  void TrackScreen(const std::string& screenName);
  void SetProperties();
  // A tap on a tracked control: the event alone, or with one text parameter.
  void TrackButtonTap(GameEvents eventName, const std::string& paramterName, const std::string& parameterValue);

  // --- ad events (AdAnalytics.cpp): one cloud event each, nothing while the cloud service is
  // not ready ------------------------------------------------------------------------------
  void TrackAdOnRequest(AdAnalyticsEvents adEvent, AdType adType, const std::string& adUnit);
  void TrackAdOnLoaded(AdAnalyticsEvents adEvent, AdType adType, const std::string& adUnit, double latency);
  void TrackAdOnFail(AdType adType, const std::string& adUnit, const std::string& error);
  void TrackAdOnMiss(AdType adType, const std::string& adUnit);
  void TrackBannerAd(const std::string& adUnit);
  void TrackAdDisplayFailed(AdType adType, const std::string& adUnit);
  void TrackAdOnCompleted(AdType adType, const std::string& adUnit, bool isAdComplete);
  void TrackAdDisplayed(AdType adType, const std::string& adUnit);

  // Attribution events: by name (also logged), or named by the member with an optional value.
  void LogAttributionCustomEvent(const std::string& eventName);
  void LogAttributionCustomEvent(GameEvents eventName, const std::string& eventValue);
  // To the attribution service, then to the cloud service without parameters, whatever the
  // cloud service's readiness.
  void LogCustomAdEvent(AdAnalyticsEvents eventName);

  static void ResetSharedStatics();

 protected:
  bool IsPersistant() const override { return true; }
  void OnApplicationPause(bool paused) override;

 private:
  static void OnCloudAnalyticsStarted(bf::DependencyStatus status);
  static std::string AttributionKey();
};
