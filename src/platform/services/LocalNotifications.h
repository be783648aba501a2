#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace bf {

// One reminder handed to the service: shown `seconds` from the moment it is added.
struct NotificationRequest {
  int identifier = 0;
  std::string title;
  std::string body;
  int64_t seconds = 0;
};

// A reminder the service keeps: due at dueLocal ("yyyy-MM-ddTHH:mm:ss", local clock), scheduled
// `seconds` before that.
struct StoredNotification {
  int identifier = 0;
  std::string title;
  std::string body;
  std::string dueLocal;
  int64_t seconds = 0;
  int64_t dueUnix = 0;  // seconds since 1970 (UTC), for ordering and delivery
};

struct LocalNotificationSettings {
  bool grantPermission = true;                           // the player's answer to the permission prompt
  std::string declineMessage = "The user denied notifications";
  bool rejectRequests = false;                           // the device refuses every request
  std::string rejectMessage = "The notification could not be scheduled";
};

// Desktop stand-in for the phone's local-notification service. Its store is "reminders.json" in
// the data folder, rewritten atomically on every change:
//   {"pending": [{"identifier", "title", "body", "due", "seconds"}...], "delivered": [...]}
// A pending reminder whose due time has passed counts as delivered (moved there, and logged as
// shown) the next time the store is read. Results are reported through the callbacks before the
// calls return.
class LocalNotifications {
 public:
  using Result = std::function<void(bool ok, const std::string& error)>;

  static LocalNotificationSettings& Settings();
  static void RequestAuthorization(Result done);
  static void RemoveAllDeliveredNotifications();
  static void RemoveAllPendingNotifications();
  static void AddNotificationRequest(const NotificationRequest& request, Result done);

  static std::vector<StoredNotification> Pending();
  static std::vector<StoredNotification> Delivered();
  static std::filesystem::path FilePath();
  static void Reset();  // settings back to their defaults (the store stays on disk)
};

}  // namespace bf
