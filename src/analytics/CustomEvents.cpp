/*
 * Forwards single events to the cloud service, the attribution service or both. TrackCurrency and
 * TrackScreen drop their call until CloudAnalyticsReady is set, while the attribution methods do
 * not look at that flag and ask for the instance anew for each event.
 */
#include <string>

#include "analytics/TandrelAnalyticsManager.h"
#include "platform/core/Log.h"
#include "platform/services/CloudAnalytics.h"

void TandrelAnalyticsManager::TrackCurrency(GameEvents eventName, double currency) {
  if (!CloudAnalyticsReady) return;
  // The event's name doubles as the parameter's name, so Item_purchase carries a number called
  // Item_purchase.
  bf::CloudAnalytics::LogEvent(EnumName(eventName), EnumName(eventName), currency);
}

void TandrelAnalyticsManager::TrackScreen(const std::string& screenName) {
  if (!CloudAnalyticsReady) return;
  bf::CloudAnalytics::SetCurrentScreen(screenName, "Navigation");
}

void TandrelAnalyticsManager::LogAttributionCustomEvent(const std::string& eventName) {
  bf::Log::Info("Attribution event " + eventName);
  GetAttributionInstance().SendEvent(eventName);
}

void TandrelAnalyticsManager::LogAttributionCustomEvent(GameEvents eventName, const std::string& eventValue) {
  // An empty value means none, and the event goes out by name alone.
  if (eventValue.empty())
    GetAttributionInstance().SendEvent(EnumName(eventName));
  else
    GetAttributionInstance().SendEvent(EnumName(eventName), eventValue);
}

void TandrelAnalyticsManager::LogCustomAdEvent(AdAnalyticsEvents eventName) {
  // Not held back while the cloud service starts: the ad-score milestone must not be lost.
  GetAttributionInstance().SendEvent(EnumName(eventName));
  bf::CloudAnalytics::LogEvent(EnumName(eventName));
}
