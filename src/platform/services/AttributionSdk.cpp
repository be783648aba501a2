/*
 * Keeps one attribution client per API key and records the clients' calls in a single shared event
 * log, each entry tagged with the key. Clients and log live in one function-local static, built on
 * first access.
 */
#include "platform/services/AttributionSdk.h"

#include <map>
#include <memory>

namespace bf {
namespace {
struct AttributionState {
  ServiceEventLog events{"analytics_attribution.jsonl"};
  std::map<std::string, std::unique_ptr<AttributionInstance>> instances;
};
AttributionState& S() {
  static AttributionState s;
  return s;
}
}  // namespace

void AttributionInstance::OptIn() {
  optedIn = true;
  S().events.Append({{"event", "opt_in"}, {"key", apiKey}});
}
void AttributionInstance::Connect() {
  connectCount++;
  S().events.Append({{"event", "connect"}, {"key", apiKey}});
}
void AttributionInstance::SendEvent(const std::string& name) {
  S().events.Append({{"event", name}, {"key", apiKey}});
}
void AttributionInstance::SendEvent(const std::string& name, const std::string& value) {
  S().events.Append({{"event", name}, {"key", apiKey}, {"value", value}});
}

AttributionInstance& AttributionSdk::GetInstance(const std::string& apiKey) {
  // A new key gets an empty slot here, filled just below; holding clients by pointer keeps
  // returned references valid as the map grows.
  auto& slot = S().instances[apiKey];
  if (!slot) slot = std::make_unique<AttributionInstance>(apiKey);
  return *slot;
}
ServiceEventLog& AttributionSdk::Events() { return S().events; }
void AttributionSdk::Reset() {
  S().events.Clear();
  // Destroys the clients, so references obtained earlier must not be used after this.
  S().instances.clear();
}

}  // namespace bf
