#pragma once
#include <vector>

#include "notifications/NotificationData.h"
#include "platform/core/Asset.h"

// The reminder schedule (GlobalGameConfig.NotificationConfig): replaces the device's reminders
// with one per entry of GeneralNotifications, each moved into a daytime window near its nominal
// due time so that none arrives at night.
class LocalNotificationConfig : public bf::Asset {
 public:
  std::vector<NotificationData> GeneralNotifications;
  std::vector<NotificationData> DataNotifications;  // never read: the data-driven schedule adds nothing
  bool DoGeneralORData = false;  // choose the schedule at random, even odds
  bool DoGeneral = true;         // otherwise: true = the general schedule

  // Asks for permission, removes every delivered and pending reminder, then schedules.
  void ScheduleLocalNotifications();
  // One request per entry of GeneralNotifications, identifier = its position.
  void DoGeneralNotifications();
  // The data-driven alternative: schedules nothing.
  void DoDataNotifications() {}
  // Seconds from now to a random whole minute inside the daytime window closest to now + seconds.
  // Weekday windows 07:30-09:30, 12:00-14:00, 18:00-22:00; weekend window 10:00-22:00.
  int GetAdjustedSeconds(float seconds) const;
};

void RegisterNotificationTypes();
