// The scheduler: ticks every top-level tween once a frame, answers queries and kills.
#include "platform/tween/TweenSystem.h"

#include <vector>

#include "platform/core/World.h"

namespace bf {

TweenSystem::TweenSystem() { SetCapacity(200, 50); }
TweenSystem::~TweenSystem() = default;

void TweenSystem::AfterUpdate() {
  const TimeState& t = World::Current().time;
  Run(t.deltaTime, t.unscaledDeltaTime, t.frameCount);
}

void TweenSystem::Tick(double gameDelta, double realDelta) { Run(gameDelta, realDelta, -3); }

void TweenSystem::Run(double gameDelta, double realDelta, int64_t frame) {
  busy_++;
  const size_t n = active_.size();  // tweens created by callbacks start next frame
  for (size_t i = 0; i < n; ++i) {
    const uint32_t index = active_[i];
    TweenRecord& r = records_[index];
    if (r.state != TweenRecord::State::Alive || r.nested) continue;
    // Created earlier in this frame: it began at this frame's time.
    const double dt = r.bornFrame == frame ? 0.0 : (r.settings.realTime ? realDelta : gameDelta);
    if (r.isSequence)
      StepSequence(index, dt, false);
    else
      StepTween(index, dt);
  }
  busy_--;
  Flush();
}

bool TweenSystem::IsActive(TweenHandle h) const { return Live(h) != nullptr; }

double TweenSystem::Duration(TweenHandle h) const {
  const TweenRecord* r = Live(h);
  if (!r) return 0.0;
  return r->isSequence ? r->cycle : r->duration;
}

bool TweenSystem::CompleteNow(uint32_t index) {
  TweenRecord& r = records_[index];
  if (!TargetAlive(r) || r.Loops() < 0) {
    MarkDead(index);  // gone, or endless: nothing to complete
    return false;
  }
  busy_++;
  const uint32_t gen = r.generation;
  if (r.isSequence)
    StepSequence(index, 0.0, true);
  else
    StepTween(index, 1e18);  // past any end, whatever a speed-based capture makes of the duration
  if (CheckAlive(index, gen)) MarkDead(index);
  busy_--;
  Flush();
  return true;
}

bool TweenSystem::Kill(TweenHandle h, bool complete) {
  TweenRecord* r = Live(h);
  if (!r || r->nested) return false;
  if (complete)
    CompleteNow(h.index);
  else
    MarkDead(h.index);
  return true;
}

template <typename Pred>
int TweenSystem::KillMatching(Pred pred, bool complete) {
  // Only what runs now: tweens that callbacks start while this runs are left alone.
  std::vector<TweenHandle> matched;
  for (uint32_t index : active_) {
    const TweenRecord& r = records_[index];
    if (r.state == TweenRecord::State::Alive && !r.nested && pred(r)) matched.push_back({index, r.generation});
  }
  int count = 0;
  busy_++;
  for (TweenHandle h : matched) {
    if (!Live(h)) continue;  // ended by an earlier callback
    ++count;
    if (complete)
      CompleteNow(h.index);
    else
      MarkDead(h.index);
  }
  busy_--;
  Flush();
  return count;
}

int TweenSystem::Kill(std::string_view id, bool complete) {
  return KillMatching([id](const TweenRecord& r) { return r.settings.id == id; }, complete);
}

int TweenSystem::KillTweensOf(const Object* target, bool complete) {
  if (!target) return 0;
  const ObjectHandle t = target->Handle();
  return KillMatching([t](const TweenRecord& r) { return r.settings.target == t; }, complete);
}

int TweenSystem::KillAll(bool complete) {
  return KillMatching([](const TweenRecord&) { return true; }, complete);
}

bool TweenSystem::IsRunning(std::string_view id) const {
  for (uint32_t index : active_) {
    const TweenRecord& r = records_[index];
    if (r.state == TweenRecord::State::Alive && !r.nested && r.settings.id == id) return true;
  }
  return false;
}

int TweenSystem::ActiveCount() const {
  int n = 0;
  for (uint32_t index : active_) {
    const TweenRecord& r = records_[index];
    if (r.state == TweenRecord::State::Alive && !r.nested) ++n;
  }
  return n;
}

}  // namespace bf
