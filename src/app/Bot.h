#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class Ballon;
class BallonManager;
class LevelManager;

namespace bf {
class SceneObject;
}

namespace bf::app {

// Plays the game the way a player does, by tapping the screen and nothing else: the screens'
// controls (tap to play, next level, retry; pressed through UiAutomation), taps on empty sky to
// add balloons and on a balloon to pop it. In flight it reads the level ahead (kill zones,
// breakable obstacles, the end's triggers) to keep the figure in a safe height band: cruising
// under the balloons' ceiling where it can, hovering lower (popping and adding balloons) where
// something hangs overhead.
class Bot {
 public:
  struct Settings {
    float lookAhead = 2.4f;      // seconds of flight whose overhead hazards shape the band
    float floorLookAhead = 1.1f; // the same for hazards below (the climb is quick)
    int cruiseBalloons = 4;
    float margin = 0.7f;         // clearance kept to a kill zone
  };

  Bot();
  explicit Bot(Settings settings);
  // Once per frame, before the world steps: looks at the game and maybe queues a tap.
  void Think();

  // Presses the bot made in play (the screens' controls are pressed by UiAutomation).
  int Taps() const { return taps_; }

 private:
  // A kill zone or obstacle in the flight plane, world units.
  struct Box {
    float x0, x1, y0, y1;
    bool soft;  // breakable: bumping it costs time, not the run
  };
  struct Band {
    float lo, hi;
  };

  void ThinkFlight(BallonManager& bm, LevelManager& level);
  void ScanLevel(LevelManager& level);
  Band CorridorAhead(float x, float y, float vx, float cruise, float lowOff, float highOff, bool includeSoft) const;

  bool TapAt(const Vec2& px);
  bool TapSky();
  bool TapBalloon(Ballon& b);

  Settings settings_;
  int taps_ = 0;
  double now_ = 0.0;
  double lastTap_ = -10.0;
  Ref<SceneObject> scannedLevel_;
  double scannedAt_ = -10.0;
  std::vector<Box> boxes_;
  // The distance end's challenge trigger: where and between which heights to fly through.
  float goalX_ = 1e9f, goalY0_ = -1e9f, goalY1_ = 1e9f;
};

}  // namespace bf::app
