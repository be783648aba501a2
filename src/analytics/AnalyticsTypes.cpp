/*
 * Makes TandrelAnalyticsManager known to the type registry under the name scene files use.
 */
#include "analytics/AnalyticsTypes.h"

#include "analytics/TandrelAnalyticsManager.h"
#include "platform/core/TypeRegistry.h"

void RegisterAnalyticsTypes() { bf::TypeRegistry::RegisterComponent<TandrelAnalyticsManager>("TandrelAnalyticsManager"); }
