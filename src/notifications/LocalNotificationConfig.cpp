/*
 * Replaces the device's reminders with a fresh set timed to fall in daytime windows.
 * ScheduleLocalNotifications clears the old ones and picks a branch; the general branch asks
 * GetAdjustedSeconds for each entry's delay, translates its text and files the request. Delays
 * count from the moment of the call, so each run yields new times, partly random.
 */
#include "notifications/LocalNotificationConfig.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "localization/LocalizedText.h"
#include "persistence/DateTime.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/io/Application.h"
#include "platform/services/LocalNotifications.h"

namespace {

constexpr int64_t kTicksPerMinute = 60 * DateTime::kTicksPerSecond;

// Candidate times of a day, in minutes after midnight; consecutive pairs are the windows.
constexpr int kWeekday[] = {7 * 60 + 30, 9 * 60 + 30, 12 * 60, 14 * 60, 18 * 60, 22 * 60};
// Both tables must keep an even length in ascending order, and GetAdjustedSeconds repeats their
// lengths as 2 and 6.
constexpr int kWeekend[] = {10 * 60, 22 * 60};

// 0001-01-01, day 0 of the ticks, was a Monday.
bool IsWeekend(const DateTime& date) { return (date.ticks / DateTime::kTicksPerDay) % 7 >= 5; }

}  // namespace

// The day type and the candidates come from the day the reminder is due, not from today. A due
// time of 02:00 on a weekday therefore moves forward to the 07:30 window of that same day.
int LocalNotificationConfig::GetAdjustedSeconds(float seconds) const {
  const DateTime now = DateTime::Now();
  const DateTime due = now.AddSeconds(seconds);
  const DateTime day = due.Date();
  const bool weekend = IsWeekend(day);
  const int* candidates = weekend ? kWeekend : kWeekday;
  const int count = weekend ? 2 : 6;

  int closest = 0;
  int64_t best = -1;
  for (int i = 0; i < count; ++i) {
    const int64_t distance = std::llabs(day.ticks + candidates[i] * kTicksPerMinute - due.ticks);
    if (best < 0 || distance < best) {  // on a tie the earlier candidate stays
      best = distance;
      closest = i;
    }
  }
  // Rounding the index down to even finds the start of its window. Due at 16:00 on a weekday,
  // 14:00 (index 3) and 18:00 (index 4) are equally near; index 3 stays, so start is index 2,
  // 12:00, and length is 120 minutes.
  const int start = candidates[closest - closest % 2];
  const int length = candidates[closest - closest % 2 + 1] - start;
  const int minute = bf::Random::Range(0, length);
  // The random minute can fall before now even when the due time is ahead, which makes the result
  // zero or negative; the caller has to check for that.
  const DateTime chosen{day.ticks + (start + minute) * kTicksPerMinute};
  return static_cast<int>(std::nearbyint(chosen.SecondsSince(now)));  // a half goes to the even neighbour
}

void LocalNotificationConfig::ScheduleLocalNotifications() {
  // The answer is only logged; the steps below do not wait for it.
  bf::LocalNotifications::RequestAuthorization([](bool ok, const std::string& error) {
    if (ok)
      bf::Log::Info("Authorization granted");
    else
      bf::Log::Info("User declined: " + error);
  });
  // Clearing comes first because an entry skipped this time would otherwise leave its request from
  // the previous schedule pending.
  bf::LocalNotifications::RemoveAllDeliveredNotifications();
  bf::LocalNotifications::RemoveAllPendingNotifications();
  // With DoGeneralORData set, DoGeneral is ignored and the draw of 0 or 1 decides. The data branch
  // adds nothing, so after the clearing above no reminders remain.
  const bool general = DoGeneralORData ? bf::Random::Range(0, 2) == 0 : DoGeneral;
  if (general)
    DoGeneralNotifications();
  else
    DoDataNotifications();
}

void LocalNotificationConfig::DoGeneralNotifications() {
  const std::string title(bf::Application::ProductName());
  for (size_t i = 0; i < GeneralNotifications.size(); ++i) {
    const NotificationData& entry = GeneralNotifications[i];
    const int interval = GetAdjustedSeconds(static_cast<float>(entry.NotificationHour) * 3600.0f);
    // A window already behind us (an entry due in a few hours, late in the day) cannot be shown.
    if (interval <= 0) {
      bf::Log::Info("Reminder " + std::to_string(i) + " skipped: its window is " + std::to_string(-interval) +
                    " s in the past");
      // Skipping does not renumber: later entries keep their list position as identifier.
      continue;
    }
    bf::NotificationRequest request{static_cast<int>(i), title,
                                    LocalizedText::GetLocalizedText(entry.NotificationText), interval};
    bf::LocalNotifications::AddNotificationRequest(request, [](bool ok, const std::string& error) {
      if (!ok) bf::Log::Warning(error);
    });
  }
}
