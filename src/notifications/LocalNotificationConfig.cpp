#include "notifications/LocalNotificationConfig.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "localization/LocalizedText.h"
#include "platform/core/Time.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/io/Application.h"
#include "platform/services/LocalNotifications.h"

namespace {

// Candidate times of a day, in minutes after midnight; consecutive pairs are the windows.
constexpr int kWeekday[] = {7 * 60 + 30, 9 * 60 + 30, 12 * 60, 14 * 60, 18 * 60, 22 * 60};
// Both tables must keep an even length in ascending order, and GetAdjustedSeconds repeats their
// lengths as 2 and 6.
constexpr int kWeekend[] = {10 * 60, 22 * 60};

// Seconds since 1970 (UTC) of a moment on the local clock: `minutes` after midnight of the local
// day `day`. mktime knows the zone's rules, so a day with a daylight-saving change has the length
// it really has.
double LocalMinuteToUnix(std::tm day, int minutes) {
  day.tm_hour = 0;
  day.tm_min = minutes;
  day.tm_sec = 0;
  day.tm_isdst = -1;
  return static_cast<double>(std::mktime(&day));
}

}  // namespace

int LocalNotificationConfig::GetAdjustedSeconds(float seconds) const {
  // The nominal moment is `seconds` of real time from now; its window is drawn on the local clock
  // of its day, and the delay is the real time between the two zoned moments. Differences of local
  // clock readings would be an hour off across a daylight-saving change.
  using namespace std::chrono;
  const double now = duration<double>(bf::WallClock::Now().time_since_epoch()).count();
  const double due = now + static_cast<double>(seconds);
  const std::time_t dueSecond = static_cast<std::time_t>(std::floor(due));
  std::tm day{};
  localtime_r(&dueSecond, &day);
  const bool weekend = day.tm_wday == 0 || day.tm_wday == 6;
  const int* candidates = weekend ? kWeekend : kWeekday;
  const int count = weekend ? 2 : 6;

  int closest = 0;
  double best = -1;
  for (int i = 0; i < count; ++i) {
    const double distance = std::fabs(LocalMinuteToUnix(day, candidates[i]) - due);
    if (best < 0 || distance < best) {  // on a tie the earlier candidate stays
      best = distance;
      closest = i;
    }
  }
  const int start = candidates[closest - closest % 2];
  const int length = candidates[closest - closest % 2 + 1] - start;
  const int minute = bf::Random::Range(0, length);
  const double chosen = LocalMinuteToUnix(day, start + minute);
  return static_cast<int>(std::nearbyint(chosen - now));  // a half goes to the even neighbour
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
