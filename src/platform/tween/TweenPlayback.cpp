// Playing one tween or sequence forward by a step, with its callbacks and loops.
#include <algorithm>
#include <functional>
#include <utility>

#include "platform/tween/TweenSystem.h"
#include "platform/tween/TweenTiming.h"

namespace bf {
namespace {

// A callback that runs once: taken out of the record before it runs.
std::function<void()> Take(std::function<void()>& fn) {
  std::function<void()> out = std::move(fn);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly.
  fn = nullptr;
  return out;
}

}  // namespace

// While busy_ is raised Flush does nothing, so a callback may kill tweens, even its own, without
// their records being cleared under it. Those records wait for a later Flush.
void TweenSystem::RunCallback(std::function<void()>& fn) {
  if (!fn) return;
  busy_++;
  fn();
  busy_--;
}

void TweenSystem::Finish(uint32_t index) {
  TweenRecord& r = records_[index];
  r.completed = true;
  // Dead before its callback runs: the callback sees it finished and may reuse its id.
  std::function<void()> done = Take(r.settings.onComplete);
  // Holds recycling off across both MarkDead and the callback, so the slot cannot be handed to a
  // tween that the callback creates.
  busy_++;
  MarkDead(index);
  if (done) done();
  busy_--;
  Flush();
}

void TweenSystem::StepTween(uint32_t index, double dt) {
  TweenRecord& r = records_[index];
  // Remembered so that CheckAlive can tell after each callback whether this tween was killed
  // meanwhile.
  const uint32_t gen = r.generation;
  if (!TargetAlive(r)) {
    MarkDead(index);
    return;
  }
  r.elapsed += dt;
  if (!r.started) {
    // The epsilon absorbs rounding from summed frame times, which could otherwise hold the start
    // back by a frame.
    if (r.elapsed + kTweenEpsilon < r.settings.delay) return;
    r.started = true;
    if (!r.captured) Capture(r);
    if (r.settings.onStart) {
      std::function<void()> fn = Take(r.settings.onStart);
      RunCallback(fn);
      // onStart may have killed the tween or destroyed its target. In the second case the tween
      // still has to be ended here, before ApplyAt writes to the target.
      if (!CheckAlive(index, gen) || !TargetAlive(r)) {
        if (CheckAlive(index, gen)) MarkDead(index);
        return;
      }
    }
  }
  // Time beyond the delay counts at once: with a delay of 0.5, an elapsed time of 0.6 starts the
  // value at 0.1.
  const double t = std::max(0.0, r.elapsed - r.settings.delay);
  ApplyAt(r, t);
  const int64_t loops = r.Loops();
  // Elapsed time cannot be divided into cycles of length zero, so they are counted by step
  // instead.
  if (loops < 0 && r.duration <= 0.0f) r.zeroCycles++;
  if (r.settings.onUpdate) {
    // Runs in place rather than being taken out, because it is needed again next step.
    RunCallback(r.settings.onUpdate);
    if (!CheckAlive(index, gen)) return;
  }
  // A duration of 2 with 3 loops ends at t = 6. A zero duration ends on the first step after the
  // delay.
  if (loops > 0 && t >= static_cast<double>(r.duration) * static_cast<double>(loops) - kTweenEpsilon) Finish(index);
}

// Puts a nested tween at p, measured from its place in the sequence with its delay included. False
// means a callback ended the tween and the caller must stop; a skipped tween returns true.
// Completion only sets a flag instead of calling Finish, since a looping sequence needs the record
// again.
bool TweenSystem::GotoTween(uint32_t index, double p, bool forward) {
  TweenRecord& r = records_[index];
  const uint32_t gen = r.generation;
  if (!TargetAlive(r)) return true;  // a nested tween whose target is gone is skipped quietly
  if (!r.started) {
    // Playing backwards does not start a tween that had not been reached.
    if (!forward || p + kTweenEpsilon < r.settings.delay) return true;
    r.started = true;
    if (!r.captured) Capture(r);
    if (r.settings.onStart) {
      std::function<void()> fn = Take(r.settings.onStart);
      RunCallback(fn);
      if (!CheckAlive(index, gen)) return false;
      if (!TargetAlive(r)) return true;
    }
  }
  const double t = std::max(0.0, p - r.settings.delay);
  ApplyAt(r, t);
  if (r.settings.onUpdate) {
    RunCallback(r.settings.onUpdate);
    if (!CheckAlive(index, gen)) return false;
  }
  const double length = TweenLength(r) - r.settings.delay;
  if (forward && !r.completed && t >= length - kTweenEpsilon) {
    r.completed = true;
    if (r.settings.onComplete) {
      std::function<void()> fn = Take(r.settings.onComplete);
      RunCallback(fn);
      if (!CheckAlive(index, gen)) return false;
    }
  }
  return true;
}

// Plays the part of the cycle from a to b, both counted forward. Odd yoyo cycles are mirrored and
// walk the steps in reverse: with a cycle of 4, moving from 1 to 2 becomes 3 to 2.
bool TweenSystem::MoveSequence(uint32_t index, double a, double b) {
  TweenRecord& r = records_[index];
  const uint32_t gen = r.generation;
  const double d = r.cycle;
  const bool backwards = r.settings.loopType == LoopType::Yoyo && (r.cycleIndex % 2) == 1;
  const double from = backwards ? d - a : a;
  const double to = backwards ? d - b : b;
  const bool fresh = r.freshCycle;
  r.freshCycle = false;
  const size_t n = r.entries.size();  // steps are locked while it plays
  for (size_t j = 0; j < n; ++j) {
    TweenSequenceEntry& e = r.entries[backwards ? n - 1 - j : j];
    if (e.isCallback) {
      // The starting point is excluded and the end included, so a callback at 1 runs in the step
      // from 0 to 1 and not again from 1 to 2. A fresh cycle includes its starting point too,
      // otherwise a callback at 0 would be missed.
      const bool crossed =
          backwards ? ((e.at < from - kTweenEpsilon || (fresh && e.at <= from + kTweenEpsilon)) && e.at >= to - kTweenEpsilon)
                    : ((e.at > from + kTweenEpsilon || (fresh && e.at >= from - kTweenEpsilon)) && e.at <= to + kTweenEpsilon);
      if (crossed) {
        RunCallback(e.callback);
        if (!CheckAlive(index, gen)) return false;
      }
      continue;
    }
    TweenRecord& child = records_[e.child];
    if (!backwards) {
      // A completed child is left alone, so it does not overwrite a later tween of the same value.
      if (child.completed || to + kTweenEpsilon < e.at) continue;
    } else if (!child.started) {
      continue;
    }
    // Clamping lands a child exactly on its end or start however far the step goes: a child at 1
    // with length 2 gets p = 2 when to is 5.
    const double p = std::clamp(to - e.at, 0.0, TweenLength(child));
    if (!GotoTween(e.child, p, !backwards)) return false;
    if (!CheckAlive(index, gen)) return false;
  }
  return true;
}

void TweenSystem::NextCycle(TweenRecord& r) {
  r.cyclePos = 0.0;
  // A yoyo turns round on a step it just ran; running it again there would double it.
  r.freshCycle = r.settings.loopType != LoopType::Yoyo;
  const size_t n = r.entries.size();
  for (size_t j = 0; j < n; ++j) {
    const TweenSequenceEntry& e = r.entries[r.settings.loopType == LoopType::Restart ? n - 1 - j : j];
    if (e.isCallback) continue;
    TweenRecord& child = records_[e.child];
    child.completed = false;
    switch (r.settings.loopType) {
      case LoopType::Restart:
        // Back to the start, last step first, so the earliest step's start value wins.
        if (child.started && TargetAlive(child)) ApplyAt(child, 0.0);
        // captured stays set, so the replay uses the original start value rather than reading a
        // new one.
        child.started = false;
        break;
      case LoopType::Incremental:
        // Quaternions are left out because adding components does not combine rotations.
        if (child.captured && child.kind != TweenValueKind::Quat) {
          // The shift is what the child really moved in one cycle: a change of 10 over 3
          // incremental loops gives 30, while an even number of yoyo loops ends where it began and
          // gives 0.
          const Vec4 total = child.settings.loopType == LoopType::Incremental
                                 ? child.change * static_cast<float>(child.Loops())
                                 : (child.settings.loopType == LoopType::Yoyo && child.Loops() % 2 == 0
                                        ? Vec4(0.0f)
                                        : child.change);
          child.start += total;
          child.end += total;
        }
        child.started = false;
        break;
      case LoopType::Yoyo: break;
    }
  }
}

void TweenSystem::StepSequence(uint32_t index, double dt, bool toEnd) {
  TweenRecord& r = records_[index];
  const uint32_t gen = r.generation;
  if (!TargetAlive(r)) {
    MarkDead(index);
    return;
  }
  // Set even while the delay is running. MoveSequence relies on it, as it walks entries by index
  // across callbacks.
  r.locked = true;
  double remaining = dt;
  if (!r.started) {
    const double need = r.settings.delay - r.delayElapsed;
    if (!toEnd && remaining + kTweenEpsilon < need) {
      r.delayElapsed += remaining;
      return;
    }
    // What is left after the delay goes into the first cycle: with 0.1 of delay remaining, a step
    // of 0.3 plays 0.2.
    remaining = std::max(0.0, remaining - need);
    r.delayElapsed = r.settings.delay;
    r.started = true;
    if (r.settings.onStart) {
      std::function<void()> fn = Take(r.settings.onStart);
      RunCallback(fn);
      if (!CheckAlive(index, gen)) return;
    }
  }
  const int64_t loops = r.Loops();
  // An endless sequence has no end to jump to.
  if (toEnd && loops < 0) return;
  // One step may span several cycles. With a cycle of 1, a position of 0.8 and 2.5 to play, it
  // finishes 0.2, plays two whole cycles and stops 0.3 into the next. onUpdate still runs once for
  // the whole step.
  for (;;) {
    const double need = r.cycle - r.cyclePos;
    if (!toEnd && remaining + kTweenEpsilon < need) {
      if (!MoveSequence(index, r.cyclePos, r.cyclePos + remaining)) return;
      r.cyclePos += remaining;
      break;
    }
    if (!MoveSequence(index, r.cyclePos, r.cycle)) return;
    remaining = std::max(0.0, remaining - need);
    r.cycleIndex++;
    if (loops > 0 && r.cycleIndex >= loops) {
      if (r.settings.onUpdate) {
        RunCallback(r.settings.onUpdate);
        if (!CheckAlive(index, gen)) return;
      }
      Finish(index);
      return;
    }
    NextCycle(r);
    // Such a cycle uses up no time, so an endless sequence would never leave this loop without the
    // break.
    if (r.cycle <= 0.0 && !toEnd) break;  // a zero-length cycle plays once a frame
  }
  if (r.settings.onUpdate) RunCallback(r.settings.onUpdate);
}

}  // namespace bf
