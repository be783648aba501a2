/*
 * Rebuilds the reminders on pause and on quit. A quit after a pause adds no duplicates, because
 * each run clears the earlier reminders first.
 */
#include "notifications/NotificationScheduler.h"

#include "boot/TandrelGameloader.h"
#include "notifications/LocalNotificationConfig.h"

bool NotificationScheduler::Schedule() {
  const auto& global = TandrelGameloader::MainGameConfig;
  if (!global || !global->NotificationConfig) return false;
  global->NotificationConfig->ScheduleLocalNotifications();
  return true;
}

void NotificationScheduler::OnApplicationPause(bool paused) {
  if (paused) Schedule();
}

void NotificationScheduler::OnApplicationQuit() { Schedule(); }
