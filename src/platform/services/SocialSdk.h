#pragma once
#include <functional>

#include "platform/services/ServiceEventLog.h"

namespace bf {

struct SocialSdkSettings {
  bool startFails = false;
};

// Desktop stand-in for the social-network SDK: started once, told that the app is active. The
// start-up callback runs on the next frame (an engine timer), after the attempt has ended.
class SocialSdk {
 public:
  static SocialSdkSettings& Settings();
  static bool IsInitialized();
  static void Init(std::function<void()> onInitComplete);
  static void ActivateApp();
  static ServiceEventLog& Events();  // "analytics_social.jsonl"
  static void Reset();
};

}  // namespace bf
