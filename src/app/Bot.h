#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class Ballon;
class BallonManager;
class LevelManager;
class Uimanager;

namespace bf {
class SceneObject;
}

namespace bf::app {

// Plays the game the way a player does, by tapping the screen and nothing else: a tap on the
// home screen starts play, taps on empty sky add balloons, taps on a balloon pop it, and a tap on
// the win or game-over screen moves on or retries. In flight it reads the level ahead (kill zones,
// breakable obstacles, the end's triggers) to keep the figure in a safe height band: cruising
// under the balloons' ceiling where it can, hovering lower (popping and adding balloons) where
// something hangs overhead.
class Bot {
 public:
  struct Settings {
    double menuDelay = 0.8;      // how long a screen is up before the bot presses it
    double retryDelay = 1.0;     // the game-over screen
    double winDelay = 2.5;       // the win screen (the coins land first)
    float lookAhead = 2.4f;      // seconds of flight whose overhead hazards shape the band
    float floorLookAhead = 1.1f; // the same for hazards below (the climb is quick)
    int cruiseBalloons = 4;
    float margin = 0.7f;         // clearance kept to a kill zone
  };

  Bot();
  explicit Bot(Settings settings);
  // Once per frame, before the world steps: looks at the game and maybe queues a tap.
  void Think();

  int Taps() const { return taps_; }

  // A kill zone or obstacle in the flight plane, world units.
  struct Box {
    float x0, x1, y0, y1;
    bool soft;  // breakable: bumping it costs time, not the run
  };

 private:
  struct Band {
    float lo, hi;
  };

  void ThinkMenu(Uimanager& ui, LevelManager& level);
  void ThinkFlight(BallonManager& bm, LevelManager& level);
  void ScanLevel(LevelManager& level);
  Band CorridorAhead(float x, float vx, float cruise, float lowOff, float highOff, bool includeSoft) const;

  bool TapAt(const Vec2& px);
  bool TapSky(BallonManager& bm);
  bool TapBalloon(Ballon& b);

  Settings settings_;
  int taps_ = 0;
  double now_ = 0.0;
  double lastTap_ = -10.0;
  int lastScreen_ = -1;
  double screenSince_ = 0.0;
  Ref<SceneObject> scannedLevel_;
  double scannedAt_ = -10.0;
  std::vector<Box> boxes_;
  float goalX_ = 1e9f, goalY0_ = -1e9f, goalY1_ = 1e9f;
  Vec3 lastHips_{0.0f};
  double lastHipsTime_ = -1.0;
  Vec3 hipsVelocity_{0.0f};
};

}  // namespace bf::app
