#pragma once
#include "platform/core/EngineSystem.h"

namespace bf::app {

// Counts, at the end of every frame, how often this run reached a game over and a win (a
// transition of the screen manager into the game-over or the win screen) and the distance end of
// a level (the distance challenge starting, or a win without one since play last resumed).
class RunCounters : public EngineSystem {
 public:
  void EndFrame() override;
  int gameOvers = 0;
  int wins = 0;
  int distanceEnds = 0;
  // Game overs before the first distance end; -1 until there is one.
  int gameOversBeforeFirstEnd = -1;
  // Where the figure's hips were at the first game over, and the seconds of play (game time
  // since the flight first showed) until the first distance end; -1 until they happen.
  float firstGameOverX = -1.0f;
  double firstEndSeconds = -1.0;

 private:
  void CountEnd();
  int lastScreen_ = -1;
  bool inChallenge_ = false;
  bool endSinceHud_ = false;
  double playSince_ = -1.0;
};

// The game's fields of the --state-out snapshot (level, screens, figure, tutorial, coins,
// rivals and the run counters of the current world's RunCounters).
void AddGameStateFields();

}  // namespace bf::app
