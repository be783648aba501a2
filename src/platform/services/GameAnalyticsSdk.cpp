/*
 * Records start-up as a flag and a logged event, both held in one static created on first use.
 * Reset clears the flag and the events in memory, but not lines already in the file.
 */
#include "platform/services/GameAnalyticsSdk.h"

namespace bf {
namespace {
struct GaState {
  ServiceEventLog events{"analytics_game.jsonl"};
  bool initialized = false;
};
GaState& S() {
  static GaState s;
  return s;
}
}  // namespace

void GameAnalyticsSdk::Initialize() {
  S().initialized = true;
  S().events.Append({{"event", "initialize"}});
}
bool GameAnalyticsSdk::IsInitialized() { return S().initialized; }
ServiceEventLog& GameAnalyticsSdk::Events() { return S().events; }
void GameAnalyticsSdk::Reset() {
  S().events.Clear();
  S().initialized = false;
}

}  // namespace bf
