/*
 * Records analytics calls in a local event log and simulates the start-up dependency check. The
 * check waits on a worker thread and then calls the completion there, except in the browser build,
 * where it completes inside the call. Settings, log and collection flag live in one shared state,
 * and the threads are kept apart so that they can be joined.
 */
#include "platform/services/CloudAnalytics.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace bf {
namespace {

struct Workers {
  std::mutex mutex;
  std::vector<std::thread> threads;
  // Destroying a std::thread that is still joinable ends the program, so the workers are waited
  // for first.
  ~Workers() { Join(); }
  void Join() {
    std::vector<std::thread> list;
    {
      // The list is swapped out under the lock and joined without it, so a completion that starts
      // another check can take the mutex instead of deadlocking.
      std::lock_guard<std::mutex> lock(mutex);
      list.swap(threads);
    }
    for (auto& t : list)
      if (t.joinable()) t.join();
  }
};

struct CloudState {
  CloudAnalyticsSettings settings;
  ServiceEventLog events{"analytics_cloud.jsonl"};
  bool collection = false;
};

CloudState& S() {
  static CloudState s;
  return s;
}
Workers& W() {
  static Workers w;
  return w;
}

nlohmann::json ParamsJson(const std::vector<AnalyticsParameter>& ps) {
  nlohmann::json a = nlohmann::json::array();
  for (auto& p : ps) {
    // Each alternative of the variant becomes its own JSON type, so numbers stay numbers and texts
    // stay texts.
    nlohmann::json v = std::visit([](const auto& x) { return nlohmann::json(x); }, p.value);
    a.push_back({{"name", p.name}, {"value", v}});
  }
  return a;
}

}  // namespace

CloudAnalyticsSettings& CloudAnalytics::Settings() { return S().settings; }

void CloudAnalytics::CheckAndFixDependenciesAsync(Completion completion) {
  // A copy for the worker, so later changes to the shared settings neither affect a running check
  // nor race with it.
  const CloudAnalyticsSettings settings = S().settings;
  S().events.Append({{"event", "check_dependencies"}});
  // The request is logged, but the completion is dropped without being called.
  if (settings.neverCompletes) return;
#ifdef __EMSCRIPTEN__
  // No threads in the browser build: the check completes here, on the main thread, and its
  // result lands on the next frame as a worker's would.
  if (completion) completion(settings.result);
  return;
#endif
  std::lock_guard<std::mutex> lock(W().mutex);
  // The completion runs on this worker thread, so it must hand over to the main thread itself
  // anything that belongs there.
  W().threads.emplace_back([settings, completion = std::move(completion)] {
    std::this_thread::sleep_for(std::chrono::duration<double>(settings.checkLatencySeconds));
    if (completion) completion(settings.result);
  });
}

void CloudAnalytics::SetAnalyticsCollectionEnabled(bool on) {
  S().collection = on;
  S().events.Append({{"event", "set_collection_enabled"}, {"value", on}});
}
bool CloudAnalytics::CollectionEnabled() { return S().collection; }

void CloudAnalytics::LogEvent(const std::string& name) {
  S().events.Append({{"event", name}, {"parameters", nlohmann::json::array()}});
}
void CloudAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  S().events.Append({{"event", name}, {"parameters", ParamsJson(parameters)}});
}
void CloudAnalytics::LogEvent(const std::string& name, const std::string& parameter, const std::string& value) {
  LogEvent(name, std::vector<AnalyticsParameter>{{parameter, value}});
}
void CloudAnalytics::LogEvent(const std::string& name, const std::string& parameter, double value) {
  LogEvent(name, std::vector<AnalyticsParameter>{{parameter, value}});
}
void CloudAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  S().events.Append({{"event", "set_user_property"}, {"name", name}, {"value", value}});
}
void CloudAnalytics::SetCurrentScreen(const std::string& screenName, const std::string& screenClass) {
  S().events.Append({{"event", "set_current_screen"}, {"screen", screenName}, {"class", screenClass}});
}

ServiceEventLog& CloudAnalytics::Events() { return S().events; }
void CloudAnalytics::JoinWorkers() { W().Join(); }

void CloudAnalytics::Reset() {
  // Joined first, so that no completion from an earlier check arrives after the reset. This blocks
  // until the running checks have finished their latency.
  JoinWorkers();
  S().settings = {};
  S().events.Clear();
  S().collection = false;
}

}  // namespace bf
