#pragma once
#include <optional>
#include <random>
#include <vector>

#include "app/BotProfile.h"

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
//
// Its skill (0 to 1) stands for a human player: below 1 it reacts late (a press decided now lands
// up to half a second later), misjudges the figure's height by a drifting error and looks less far
// ahead. At 1 it is the sharp bot the levels are tuned against.
//
// With a profile it stands for a kind of player in measured human figures instead (BotProfile):
// every press follows its decision by a reaction time drawn afresh, lands scattered around its
// aim, comes no faster than the thumb taps, and the plan reads only what the screen shows.
//
// The steady tapper (tapperPeriod > 0) is the player who never looks at the level: in flight it
// taps one spot of the sky at a fixed rhythm, whatever is under it. A level it passes asks nothing.
class Bot {
 public:
  struct Settings {
    float lookAhead = 2.4f;      // seconds of flight whose overhead hazards shape the band
    float floorLookAhead = 1.1f; // the same for hazards below (the climb is quick)
    int cruiseBalloons = 4;
    float margin = 0.7f;         // clearance kept to a kill zone
    float skill = 1.0f;
    float tapperPeriod = 0.0f;   // seconds between the steady tapper's taps; 0: the reading bot
    unsigned long seed = 1;      // of the skill's own noise, apart from the game's generator
    std::optional<BotProfile> profile;  // a kind of player; the skill is then unused
  };
  // The settings of a bot of this skill (clamped to [0, 1]); 1 gives the defaults.
  static Settings ForSkill(float skill, unsigned long seed);
  static Settings ForProfile(const BotProfile& profile, unsigned long seed);
  // Where the steady tapper taps: upper right of the screen, in [0, 1] from the top-left.
  static constexpr float kTapperX = 0.85f, kTapperY = 0.12f;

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
  // The next box ahead that reaches down into the cruising line; null when none is in sight.
  const Box* OverheadAhead(float x, float horizon, float cruise) const;
  // Hips height when the figure reaches `entryX` if every balloon went after `delay` seconds.
  static float FallHeightAt(float x, float y, float vx, float vy, float delay, float entryX);
  // Flying under something: true while the plan is handled (drop, glide, catch).
  bool ThinkDrop(BallonManager& bm, float x, float y, const Vec3& v, float cruise, float lowOff, int active,
                 bool canPop);
  void ScanLevel(LevelManager& level);
  Band CorridorAhead(float x, float y, float vx, float cruise, float lowOff, float highOff, bool includeSoft) const;

  // `aimed`: a player's press at a point, which the profile's scatter moves.
  bool TapAt(const Vec2& px, bool aimed = false);
  // Ads and the consent pop-up, as a player meets them (BotAds.cpp). True while one is up: the
  // rest of the game is covered.
  bool ThinkAds();
  bool TapSky();
  bool TapBalloon(Ballon& b);
  bool PopHighest(BallonManager& bm);
  void ThinkTapper(BallonManager& bm, LevelManager& level);
  // A press decided now; with a reaction time it is queued and made later.
  enum class Press { None, Sky, Pop };
  void Act(Press press, BallonManager& bm);
  // Seconds from deciding on this press to making it.
  float ReactionFor(Press press);
  // Whether the plan may see a box: a profile sees what is on the screen, no further.
  bool InView(float x0) const { return x0 <= viewRight_; }

  Settings settings_;
  float reaction_ = 0.0f;        // seconds from a decision to its press
  float misjudge_ = 0.0f;        // spread of the height error, world units
  float planDelay_ = 0.0f;       // seconds a drop is planned to take before the fall starts
  float catchAhead_ = 0.2f;      // seconds ahead a falling figure's catch is judged
  std::mt19937 noise_;
  float heightError_ = 0.0f;
  double errorDrawnAt_ = -10.0;
  Press pending_ = Press::None;
  Press lastPress_ = Press::None;
  double minTapGap_ = 0.0;       // seconds between two taps, at least
  float viewRight_ = 1e9f;       // x of the screen's right edge in the flight plane
  double pendingAt_ = 0.0;
  int taps_ = 0;
  double now_ = 0.0;
  double lastTap_ = -10.0;
  double lastAdPress_ = -10.0;
  Ref<SceneObject> scannedLevel_;
  double scannedAt_ = -10.0;
  int seededLevel_ = -1;
  std::vector<Box> boxes_;
  // A drop under an overhead box: every balloon popped, the figure glides under it and a new
  // balloon catches it beyond.
  bool dropping_ = false;
  float pace_ = 4.5f;  // forward speed, smoothed: a coin's tug jolts the hips for a moment
  Box dropBox_{};
  // The distance end's challenge trigger: where and between which heights to fly through.
  float goalX_ = 1e9f, goalY0_ = -1e9f, goalY1_ = 1e9f;
};

}  // namespace bf::app
