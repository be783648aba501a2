/*
 * Keeps a flat list of one-shot timers and runs the due ones when Tick gets the current game and
 * real times. Start stores an absolute due time on one of the two clocks. Cancel and CancelOwnedBy
 * only mark entries, and Tick erases the marked ones after its last callback, so cancelling does
 * not shorten the list under a running callback.
 */
#include "platform/core/Timers.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace bf {

void TimerSet::Start(const std::string& name, double seconds, std::function<void()> fn, bool realTime,
                     Component* owner) {
  const double now = realTime ? Time::RealTime() : Time::GameTime();
  // The owner != nullptr flag is stored because a Ref whose owner has died reads the same as one
  // that never had an owner.
  timers_.push_back(Timer{name, now + std::max(0.0, seconds), realTime, std::move(fn), Ref<Component>(owner),
                          owner != nullptr, false, nextOrder_++});
}

void TimerSet::Cancel(const std::string& name, const Component* owner) {
  for (auto& t : timers_)
    if (t.name == name && (t.hasOwner ? t.owner.Get() == owner : owner == nullptr)) t.cancelled = true;
}

bool TimerSet::IsPending(const std::string& name, const Component* owner) const {
  for (auto& t : timers_)
    if (!t.cancelled && t.name == name && (t.hasOwner ? t.owner.Get() == owner : owner == nullptr)) return true;
  return false;
}

void TimerSet::CancelOwnedBy(const Component* owner) {
  for (auto& t : timers_)
    if (t.hasOwner && t.owner.Get() == owner) t.cancelled = true;
}

void TimerSet::Tick(double gameNow, double realNow) {
  // Callbacks may start or cancel timers, so pick one due timer at a time.
  for (;;) {
    Timer* next = nullptr;
    for (auto& t : timers_) {
      if (t.cancelled) continue;
      if (t.hasOwner && !t.owner) {
        t.cancelled = true;
        continue;
      }
      const bool due = t.realTime ? t.due <= realNow + 1e-9 : t.due <= gameNow + 1e-9;
      if (due && (!next || t.due < next->due || (t.due == next->due && t.order < next->order))) next = &t;
    }
    if (!next) break;
    // Marked before the call, so IsPending inside the callback no longer counts this timer. The
    // function is moved out because a Start in the callback may reallocate timers_ and leave next
    // dangling.
    next->cancelled = true;
    auto fn = std::move(next->fn);
    if (fn) fn();
  }
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.cancelled; }),
                timers_.end());
}

}  // namespace bf
