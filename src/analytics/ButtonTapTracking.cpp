/*
 * Sends a tap as a cloud event, or drops it while the service is not ready.
 */
#include <string>

#include "analytics/TandrelAnalyticsManager.h"
#include "platform/services/CloudAnalytics.h"

void TandrelAnalyticsManager::TrackButtonTap(GameEvents eventName, const std::string& paramterName,
                                             const std::string& parameterValue) {
  if (!CloudAnalyticsReady) return;
  // An empty name selects the event without parameters, and parameterValue is then ignored.
  if (paramterName.empty())
    bf::CloudAnalytics::LogEvent(EnumName(eventName));
  else
    bf::CloudAnalytics::LogEvent(EnumName(eventName), paramterName, parameterValue);
}
