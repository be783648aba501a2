#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/services/ServiceEventLog.h"

namespace bf {

// Result of the cloud analytics start-up check; only Available means the service can be used.
enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };

struct AnalyticsParameter {
  std::string name;
  std::variant<int64_t, double, std::string> value;
};

struct CloudAnalyticsSettings {
  double checkLatencySeconds = 0.2;  // wall time the worker takes for the start-up check
  DependencyStatus result = DependencyStatus::Available;
  bool neverCompletes = false;  // the check hangs (offline device)
};

// Desktop stand-in for the cloud analytics SDK. The start-up check runs on a worker thread and
// calls its completion there, as the phone SDK may; callers hand the result to the main thread.
// Events go to Events() and to "analytics_cloud.jsonl" of the data folder.
class CloudAnalytics {
 public:
  static CloudAnalyticsSettings& Settings();

  using Completion = std::function<void(DependencyStatus)>;
  static void CheckAndFixDependenciesAsync(Completion completion);

  static void SetAnalyticsCollectionEnabled(bool on);
  static bool CollectionEnabled();
  static void LogEvent(const std::string& name);
  static void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);
  static void LogEvent(const std::string& name, const std::string& parameter, const std::string& value);
  static void LogEvent(const std::string& name, const std::string& parameter, double value);
  static void SetUserProperty(const std::string& name, const std::string& value);
  static void SetCurrentScreen(const std::string& screenName, const std::string& screenClass);

  static ServiceEventLog& Events();
  // Waits until every start-up check worker has finished.
  static void JoinWorkers();
  static void Reset();  // joins the workers, then forgets settings and events
};

}  // namespace bf
