/*
 * Keeps one attribution client per API key and writes what each is told to do to a shared event
 * log. GetInstance creates or finds the client, whose methods append lines marked with the key's
 * fingerprint.
 */
#include "platform/services/AttributionSdk.h"

#include <map>
#include <memory>

#include "platform/io/Digest.h"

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
// The key never reaches the log: a short fingerprint tells keys apart (as the ad network logs its).
std::string Fingerprint(const std::string& key) {
  const Sha256Digest d = Sha256(key);
  return "sha256:" + ToHex(std::span<const uint8_t>(d.data(), 4));
}
}  // namespace

void AttributionInstance::OptIn() {
  optedIn = true;
  S().events.Append({{"event", "opt_in"}, {"fingerprint", Fingerprint(apiKey)}});
}
void AttributionInstance::Connect() {
  // Counts every call, so repeated connects can be told from a single one.
  connectCount++;
  S().events.Append({{"event", "connect"}, {"fingerprint", Fingerprint(apiKey)}});
}
void AttributionInstance::SendEvent(const std::string& name) {
  S().events.Append({{"event", name}, {"fingerprint", Fingerprint(apiKey)}});
}
void AttributionInstance::SendEvent(const std::string& name, const std::string& value) {
  S().events.Append({{"event", name}, {"fingerprint", Fingerprint(apiKey)}, {"value", value}});
}

AttributionInstance& AttributionSdk::GetInstance(const std::string& apiKey) {
  // The index operator adds an empty pointer for a new key, which the next line fills; later calls
  // find it set.
  auto& slot = S().instances[apiKey];
  if (!slot) slot = std::make_unique<AttributionInstance>(apiKey);
  return *slot;
}
ServiceEventLog& AttributionSdk::Events() { return S().events; }
void AttributionSdk::Reset() {
  S().events.Clear();
  // Destroys the clients, so references obtained from GetInstance must not be used after this.
  S().instances.clear();
}

}  // namespace bf
