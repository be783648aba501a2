#pragma once
#include "platform/services/ServiceEventLog.h"

namespace bf {

// Desktop stand-in for the game-analytics SDK: the game only starts it.
class GameAnalyticsSdk {
 public:
  static void Initialize();
  static bool IsInitialized();
  static ServiceEventLog& Events();  // "analytics_game.jsonl"
  static void Reset();
};

}  // namespace bf
