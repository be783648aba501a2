/*
 * Gives access to the current world's clock, measures real frame time and supplies a wall clock
 * that can be pinned. The Time getters and setters go through State, so they act on whichever
 * world is current at the call.
 */
#include "platform/core/Time.h"

#include "platform/core/World.h"

namespace bf {

TimeState& Time::State() { return World::Current().time; }
float Time::DeltaTime() { return State().deltaTime; }
float Time::UnscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return State().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float s) {
  if (s > 0.0f) State().fixedDeltaTime = s;
}
float Time::TimeScale() { return State().timeScale; }
void Time::SetTimeScale(float s) { State().timeScale = s < 0.0f ? 0.0f : s; }
double Time::GameTime() { return State().time; }
double Time::RealTime() { return State().unscaledTime; }
int64_t Time::FrameCount() { return State().frameCount; }

double RealFrameClock::NextFrameSeconds() {
  auto now = std::chrono::steady_clock::now();
  // The first call has no earlier reading and returns 0.
  double dt = last_ ? std::chrono::duration<double>(now - *last_).count() : 0.0;
  last_ = now;
  return dt;
}

namespace {
std::optional<WallClock::TimePoint>& Pinned() {
  static std::optional<WallClock::TimePoint> p;
  return p;
}
}  // namespace

WallClock::TimePoint WallClock::Now() {
  return Pinned() ? *Pinned() : std::chrono::system_clock::now();
}
void WallClock::Set(TimePoint t) { Pinned() = t; }
// Also pins the clock: a free-running one freezes at now plus s.
void WallClock::Advance(std::chrono::seconds s) { Pinned() = Now() + s; }
void WallClock::Reset() { Pinned().reset(); }

}  // namespace bf
