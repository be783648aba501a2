/*
 * Runs coroutines across frames. Start takes over the coroutine, gives it a SequenceState and runs
 * it to its first wait; each wait writes its kind and due time into that state through Suspend,
 * and the Resume passes later continue those whose wait is over. Nested sequences share the state
 * of the outermost one, which remembers only the innermost suspended coroutine. Finished or
 * stopped states are first marked, and Collect frees them once no sequence is being resumed.
 */
#include "platform/core/Sequence.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bf {
namespace {
thread_local SequenceState* g_running = nullptr;

void Suspend(Co::Handle h, WaitKind kind, double until = 0.0) {
  // root is the state of the outermost sequence, so a wait inside a nested Co parks the whole
  // chain.
  SequenceState* s = h.promise().root;
  s->current = h;
  s->wait = kind;
  s->until = until;
  s->frame = Time::FrameCount();
}
}  // namespace

std::coroutine_handle<> Co::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  // A nested Co hands control straight back to the Co that awaited it; the outermost one has no
  // continuation, so control returns to Resume.
  if (p.continuation) return p.continuation;
  if (p.root) p.root->done = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> Co::await_suspend(Handle parent) noexcept {
  // Passed down before the nested body runs, since its waits reach the state through root.
  h_.promise().root = parent.promise().root;
  h_.promise().continuation = parent;
  return h_;
}

void Co::await_resume() {
  // An exception from the nested body surfaces in the awaiting Co, climbs level by level and is
  // logged by Resume if nothing catches it.
  if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
}

void WaitSeconds::await_suspend(Co::Handle h) const {
  Suspend(h, WaitKind::GameSeconds, Time::GameTime() + seconds);
}
void WaitRealSeconds::await_suspend(Co::Handle h) const {
  Suspend(h, WaitKind::RealSeconds, Time::RealTime() + seconds);
}
void NextFrame::await_suspend(Co::Handle h) const { Suspend(h, WaitKind::NextFrame); }
void EndOfFrame::await_suspend(Co::Handle h) const { Suspend(h, WaitKind::EndOfFrame); }
void NextPhysicsStep::await_suspend(Co::Handle h) const { Suspend(h, WaitKind::NextPhysicsStep); }
void WaitUntil::await_suspend(Co::Handle h) const {
  Suspend(h, WaitKind::Condition);
  h.promise().root->condition = pred;
  h.promise().root->conditionValue = true;
}
void WaitWhile::await_suspend(Co::Handle h) const {
  Suspend(h, WaitKind::Condition);
  h.promise().root->condition = pred;
  h.promise().root->conditionValue = false;
}

SequenceScheduler::~SequenceScheduler() { StopAll(); }

SequenceState* SequenceScheduler::Running() { return g_running; }

SequenceHandle SequenceScheduler::Start(Co co, Component* owner) {
  if (!co.Valid()) return {};
  auto st = std::make_unique<SequenceState>();
  st->id = nextId_++;
  st->top = co.Release();
  st->top.promise().root = st.get();
  st->current = st->top;
  st->owner = owner;
  // Tells a sequence that never had an owner from one whose owner is gone.
  st->hasOwner = owner != nullptr;
  SequenceState* raw = st.get();
  states_.push_back(std::move(st));
  // Like a direct call: runs to its first wait inside this call.
  Resume(*raw);
  // The id is copied first, because Collect frees the state if the sequence has already finished.
  SequenceHandle h{raw->id};
  Collect();
  return h;
}

void SequenceScheduler::Resume(SequenceState& s) {
  if (s.done || s.stopped) return;
  SequenceState* prev = g_running;
  g_running = &s;
  // Cleared before resuming, as the coroutine sets its next wait during the call.
  s.wait = WaitKind::None;
  s.condition = nullptr;
  depth_++;
  s.current.resume();
  depth_--;
  g_running = prev;
  if (s.top.done()) {
    s.done = true;
    if (s.top.promise().error) {
      try {
        std::rethrow_exception(s.top.promise().error);
      } catch (const std::exception& e) {
        Log::Error(std::string("Timed sequence failed: ") + e.what());
      } catch (...) {
        Log::Error("Timed sequence failed");
      }
    }
  }
}

void SequenceScheduler::Stop(SequenceHandle h) {
  for (auto& s : states_)
    if (s->id == h.id) s->stopped = true;
  Collect();
}

void SequenceScheduler::StopOwnedBy(const Component* owner) {
  for (auto& s : states_)
    if (s->hasOwner && (s->owner.Get() == owner || !s->owner)) s->stopped = true;
  Collect();
}

void SequenceScheduler::StopAll() {
  for (auto& s : states_) s->stopped = true;
  Collect();
}

bool SequenceScheduler::IsRunning(SequenceHandle h) const {
  for (auto& s : states_)
    if (s->id == h.id) return !s->done && !s->stopped;
  return false;
}

size_t SequenceScheduler::RunningCount() const {
  size_t n = 0;
  for (auto& s : states_)
    if (!s->done && !s->stopped) n++;
  return n;
}

void SequenceScheduler::Collect() {
  if (depth_ > 0) return;  // a frame is being resumed; freeing it now would pull the stack away
  auto it = std::remove_if(states_.begin(), states_.end(), [](auto& s) {
    if (s->done || s->stopped) {
      // Destroying the outermost frame also destroys the Co objects held in it, and with them the
      // nested frames.
      if (s->top) s->top.destroy();
      return true;
    }
    return false;
  });
  states_.erase(it, states_.end());
}

void SequenceScheduler::ResumeAfterUpdate() {
  const double gameNow = Time::GameTime();
  const double realNow = Time::RealTime();
  const int64_t frame = Time::FrameCount();
  // Index loop: sequences started while resuming are appended and wait for the next round.
  const size_t n = states_.size();
  for (size_t i = 0; i < n && i < states_.size(); ++i) {
    SequenceState* s = states_[i].get();
    if (s->done || s->stopped) continue;
    if (s->hasOwner && !s->owner) {
      s->stopped = true;
      continue;
    }
    bool ready = false;
    switch (s->wait) {
      // The small margin absorbs rounding: a wait until 2.0 ends at 1.9999999995.
      case WaitKind::GameSeconds: ready = gameNow >= s->until - 1e-9; break;
      case WaitKind::RealSeconds: ready = realNow >= s->until - 1e-9; break;
      // A wait begun in frame 10 is ready from frame 11, even if this pass runs again within frame
      // 10.
      case WaitKind::NextFrame: ready = frame > s->frame; break;
      case WaitKind::Condition: ready = s->condition && s->condition() == s->conditionValue; break;
      default: break;
    }
    if (ready) Resume(*s);
  }
  Collect();
}

void SequenceScheduler::ResumePhysicsStep() {
  // Each state is visited once, so a sequence that waits for another physics step goes on at a
  // later call.
  const size_t n = states_.size();
  for (size_t i = 0; i < n && i < states_.size(); ++i) {
    SequenceState* s = states_[i].get();
    if (s->done || s->stopped || s->wait != WaitKind::NextPhysicsStep) continue;
    if (s->hasOwner && !s->owner) {
      s->stopped = true;
      continue;
    }
    Resume(*s);
  }
  Collect();
}

void SequenceScheduler::ResumeEndOfFrame() {
  // Sequences started in this pass lie beyond n and wait for a later one.
  const size_t n = states_.size();
  for (size_t i = 0; i < n && i < states_.size(); ++i) {
    SequenceState* s = states_[i].get();
    if (s->done || s->stopped || s->wait != WaitKind::EndOfFrame) continue;
    if (s->hasOwner && !s->owner) {
      s->stopped = true;
      continue;
    }
    Resume(*s);
  }
  Collect();
}

}  // namespace bf
