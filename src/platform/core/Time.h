#pragma once
#include <chrono>
#include <cstdint>
#include <optional>

namespace bf {

// Clock state of the running world. Game time is scaled by `timeScale`; real time is not.
struct TimeState {
  float deltaTime = 0.0f;          // scaled frame time (fixedDeltaTime inside a physics step)
  float unscaledDeltaTime = 0.0f;  // real frame time
  float fixedDeltaTime = 0.02f;    // physics step
  float timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;  // a slow frame is clamped to this much game time
  int maxPhysicsStepsPerFrame = 8;       // and never runs more physics steps than this
  double time = 0.0;                     // game time since start
  double unscaledTime = 0.0;             // real time since start
  double fixedTime = 0.0;
  int64_t frameCount = 0;
  bool inPhysicsStep = false;
  // A full-screen view of an outside service (an ad) covers the game: no game time passes, as a
  // phone pauses a game under an ad. Real time goes on.
  bool gameTimeHeld = false;
  int targetFrameRate = 60;
  int vSyncCount = 1;
};

// Static access for game code, reading the current world's clock.
class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float s);
  static float TimeScale();
  static void SetTimeScale(float s);
  static double GameTime();
  static double RealTime();
  static int64_t FrameCount();
  static TimeState& State();
};

// Source of real elapsed time: the system's steady clock, or a deterministic one that advances a
// fixed step per frame (headless runs and tests).
class FrameClock {
 public:
  virtual ~FrameClock() = default;
  // Seconds of real time that passed since the previous call.
  virtual double NextFrameSeconds() = 0;
};

class RealFrameClock : public FrameClock {
 public:
  double NextFrameSeconds() override;

 private:
  std::optional<std::chrono::steady_clock::time_point> last_;
};

class FixedFrameClock : public FrameClock {
 public:
  explicit FixedFrameClock(double step = 1.0 / 60.0) : step_(step) {}
  double NextFrameSeconds() override { return step_; }
  void SetStep(double s) { step_ = s; }

 private:
  double step_;
};

// Local wall clock ("now"); tests can pin it.
class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  static TimePoint Now();
  static void Set(TimePoint t);  // pins "now"
  static void Advance(std::chrono::seconds s);
  static void Reset();  // back to the system clock
};

}  // namespace bf
