/*
 * Binds the reminder configuration's keys to its members so that asset files can supply the
 * entries and the two switches.
 */
#include "notifications/LocalNotificationConfig.h"
#include "platform/core/TypeRegistry.h"

void RegisterNotificationTypes() {
  using C = LocalNotificationConfig;
  bf::TypeRegistry::RegisterAsset<C>("LocalNotificationConfig")
      .Field("GeneralNotifications", &C::GeneralNotifications)
      .Field("DataNotifications", &C::DataNotifications)
      .Field("DoGeneralORData", &C::DoGeneralORData)
      .Field("DoGeneral", &C::DoGeneral);
}
