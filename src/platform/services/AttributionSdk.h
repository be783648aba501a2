#pragma once
#include <string>

#include "platform/services/ServiceEventLog.h"

namespace bf {

// One attribution client per API key; the same key always gives the same instance.
class AttributionInstance {
 public:
  explicit AttributionInstance(std::string key) : apiKey(std::move(key)) {}
  void OptIn();
  void Connect();
  void SendEvent(const std::string& name);
  void SendEvent(const std::string& name, const std::string& value);
  const std::string apiKey;
  bool optedIn = false;
  int connectCount = 0;
};

// Desktop stand-in for the install-attribution SDK; events go to "analytics_attribution.jsonl".
class AttributionSdk {
 public:
  static AttributionInstance& GetInstance(const std::string& apiKey);
  static ServiceEventLog& Events();
  static void Reset();
};

}  // namespace bf
