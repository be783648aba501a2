/*
 * Turns the steps of an ad's life into cloud analytics events. Kind builds the two opening
 * parameters, ad type and ad unit; the methods append their own and pass the list to Send, which
 * drops it unless CloudAnalyticsReady is set. TrackBannerAd skips Kind and sends the unit alone,
 * and TrackAdDisplayed makes the readiness check itself. Nothing is queued here, so an event
 * raised before the service is ready is gone.
 */
#include <cmath>

#include "analytics/TandrelAnalyticsManager.h"
#include "persistence/PlayerDataManager.h"
#include "platform/core/Log.h"

namespace {
using Params = std::vector<bf::AnalyticsParameter>;

// An AdType outside the enumeration gives an empty Ad_type text, because EnumName returns ""
// instead of indexing past its table.
Params Kind(AdType type, const std::string& unit) {
  return {{"Ad_type", std::string(EnumName(type))}, {"Ad_unit", unit}};
}

void Send(const char* name, const Params& params) {
  if (!TandrelAnalyticsManager::CloudAnalyticsReady) return;
  bf::CloudAnalytics::LogEvent(name, params);
}
}  // namespace

void TandrelAnalyticsManager::TrackAdOnRequest(AdAnalyticsEvents adEvent, AdType adType, const std::string& adUnit) {
  Send(EnumName(adEvent), Kind(adType, adUnit));
}

void TandrelAnalyticsManager::TrackAdOnLoaded(AdAnalyticsEvents adEvent, AdType adType, const std::string& adUnit,
                                              double latency) {
  Params p = Kind(adType, adUnit);
  p.push_back({"Latency", latency});
  Send(EnumName(adEvent), p);
}

void TandrelAnalyticsManager::TrackAdOnFail(AdType adType, const std::string& adUnit, const std::string& error) {
  Params p = Kind(adType, adUnit);
  p.push_back({"Ad_error", error});
  Send(EnumName(AdAnalyticsEvents::Ad_loaded_failed), p);
}

void TandrelAnalyticsManager::TrackAdOnMiss(AdType adType, const std::string& adUnit) {
  Send(EnumName(AdAnalyticsEvents::Ad_missed), Kind(adType, adUnit));
}

void TandrelAnalyticsManager::TrackBannerAd(const std::string& adUnit) {
  Send(EnumName(AdAnalyticsEvents::Banner_displayed), {{"Ad_unit", adUnit}});
}

void TandrelAnalyticsManager::TrackAdDisplayFailed(AdType adType, const std::string& adUnit) {
  Send(EnumName(AdAnalyticsEvents::Ad_displayed_failed), Kind(adType, adUnit));
}

void TandrelAnalyticsManager::TrackAdOnCompleted(AdType adType, const std::string& adUnit, bool isAdComplete) {
  Params p = Kind(adType, adUnit);
  p.push_back({"Ad_complete", std::string(isAdComplete ? "True" : "False")});
  Send(EnumName(AdAnalyticsEvents::Ad_completion), p);
}

void TandrelAnalyticsManager::TrackAdDisplayed(AdType adType, const std::string& adUnit) {
  // Checked here and not through Send, so the player data is left unread when the event would be
  // dropped anyway.
  if (!CloudAnalyticsReady) return;
  const AnalyticsData& tracking = PlayerDataManager::playerData().TrackingData;
  // A count of 0 or 1 is taken as the first ad: with 83.9 seconds played First_ad is "83", and
  // from a count of 2 on it is an empty string.
  const int totalAds = tracking.GetTotalAdImpressions();
  Params p = Kind(adType, adUnit);
  p.push_back({"Total_ads", int64_t{totalAds}});
  p.push_back({"Total_ad_score", int64_t{tracking.GetTotalAdScore()}});
  p.push_back({"Total_days", int64_t{DaysSinceInstall()}});
  // The play time of a player's first ad, in whole seconds.
  p.push_back({"First_ad", totalAds <= 1 ? std::to_string(static_cast<int64_t>(std::trunc(tracking.TimeSpentInGame)))
                                         : std::string()});
  bf::CloudAnalytics::LogEvent(EnumName(AdAnalyticsEvents::Fullscreen_displayed), p);
}
