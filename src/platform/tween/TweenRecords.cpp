// The running records: pooled storage, handles to it, and recycling deferred while callbacks run.
#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/TweenSystem.h"

namespace bf {
namespace {

// The fallback differs from the -1 that bornFrame holds in a record not yet used.
int64_t CurrentFrame() { return World::HasCurrent() ? World::Current().time.frameCount : -2; }

}  // namespace

// Sets the limits that trigger the warning and reserves storage for both kinds together. Lower
// values reduce the limits but do not remove records, so existing indices stay valid.
void TweenSystem::SetCapacity(int tweens, int sequences) {
  tweenCapacity_ = std::max(tweens, 1);
  sequenceCapacity_ = std::max(sequences, 1);
  const size_t total = static_cast<size_t>(tweenCapacity_ + sequenceCapacity_);
  free_.reserve(total);
  active_.reserve(total);
  dead_.reserve(total);
  if (records_.size() < total) {
    const size_t first = records_.size();
    // Allocate takes from the back of free_, hence the reverse fill: for indices 0 to 3 it pushes
    // 3, 2, 1, 0.
    records_.resize(total);
    // Handed out lowest index first.
    for (size_t i = total; i-- > first;) free_.push_back(static_cast<uint32_t>(i));
  }
}

// Hands out a record reset to defaults, growing the storage rather than failing when the limit is
// passed.
TweenHandle TweenSystem::Allocate(bool sequence) {
  int& live = sequence ? liveSequences_ : liveTweens_;
  int& capacity = sequence ? sequenceCapacity_ : tweenCapacity_;
  bool& warned = sequence ? warnedSequences_ : warnedTweens_;
  // Tweens and sequences are counted apart. With a capacity of 4, the fifth one doubles it to 8
  // and leaves the other kind's limit alone.
  if (++live > capacity) {
    if (!warned) {
      warned = true;
      Log::Warning(std::string("Tween capacity exceeded: more than ") + std::to_string(capacity) +
                   (sequence ? " sequences" : " tweens") + " running; growing the storage");
    }
    SetCapacity(sequence ? tweenCapacity_ : capacity * 2, sequence ? capacity * 2 : sequenceCapacity_);
  }
  uint32_t index;
  // Possible even below capacity: dead records no longer count as live, but their slots return to
  // free_ only in Flush.
  if (free_.empty()) {
    records_.emplace_back();
    index = static_cast<uint32_t>(records_.size() - 1);
  } else {
    index = free_.back();
    free_.pop_back();
  }
  TweenRecord& r = records_[index];
  // A recycled slot still holds its last user's values, so a field added to TweenRecord needs a
  // reset here or in Flush. Flush already cleared the callbacks, id, accessors and entries.
  r.state = TweenRecord::State::Alive;
  r.isSequence = sequence;
  r.nested = false;
  r.parent = 0;
  r.settings.ease = sequence ? Ease::Linear : defaultEase_;
  r.settings.delay = 0.0f;
  r.settings.loops = 1;
  r.settings.loopType = LoopType::Restart;
  r.settings.realTime = false;
  r.settings.relative = false;
  r.settings.speedBased = false;
  r.settings.target = {};
  r.property = TweenProperty::None;
  r.kind = TweenValueKind::Float;
  r.transform = nullptr;
  r.transformOwner = {};
  r.endInput = r.start = r.end = r.change = Vec4(0.0f);
  r.duration = 0.0f;
  r.captured = false;
  r.elapsed = 0.0;
  r.started = false;
  r.completed = false;
  r.zeroCycles = 0;
  r.bornFrame = CurrentFrame();
  r.cycle = 0.0;
  r.lastAt = 0.0;
  r.delayElapsed = 0.0;
  r.cyclePos = 0.0;
  r.cycleIndex = 0;
  r.freshCycle = true;
  r.locked = false;
  active_.push_back(index);
  return {index, r.generation};
}

void TweenSystem::MarkDead(uint32_t index) {
  busy_++;  // a sequence's steps die with it before anything is recycled
  MarkDeadNow(index);
  busy_--;
  Flush();
}

void TweenSystem::MarkDeadNow(uint32_t index) {
  TweenRecord& r = records_[index];
  // Killing twice must have no effect; a second pass would lower the live count again and put the
  // same slot into free_ twice.
  if (r.state != TweenRecord::State::Alive) return;
  r.state = TweenRecord::State::Dead;
  // Advancing the generation makes every handle to this use of the slot fail in Live. Zero is
  // skipped on wrap-around because it means no tween.
  if (++r.generation == 0) r.generation = 1;
  (r.isSequence ? liveSequences_ : liveTweens_)--;
  dead_.push_back(index);
  // The nested and parent checks spare a record whose slot has since gone to a tween outside this
  // sequence. AddEntry refuses sequences as steps, so this goes one level deep.
  if (r.isSequence)
    for (const TweenSequenceEntry& e : r.entries)
      if (!e.isCallback && records_[e.child].nested && records_[e.child].parent == index) MarkDeadNow(e.child);
}

// Recycles everything that died, but only once no callback or kill is in progress; otherwise the
// records stay in dead_ for a later call.
void TweenSystem::Flush() {
  if (busy_ > 0 || dead_.empty()) return;
  for (uint32_t index : dead_) {
    TweenRecord& r = records_[index];
    r.state = TweenRecord::State::Free;
    // Let go of whatever the callbacks captured; the buffers stay for the next tween.
    r.settings.onStart = nullptr;
    r.settings.onUpdate = nullptr;
    r.settings.onComplete = nullptr;
    r.settings.id.clear();
    r.getter = nullptr;
    r.setter = nullptr;
    r.entries.clear();
    free_.push_back(index);
  }
  dead_.clear();
  // Done in the same call that frees the slots, so a reused index cannot be listed twice. Nested
  // tweens leave the list here as well, and the rest keep their order.
  active_.erase(std::remove_if(active_.begin(), active_.end(),
                               [this](uint32_t i) {
                                 const TweenRecord& r = records_[i];
                                 return r.state != TweenRecord::State::Alive || r.nested;
                               }),
                active_.end());
}

// Resolves a handle, giving null for an empty one, an index out of range, or a slot whose tween
// ended or was replaced.
TweenRecord* TweenSystem::Live(TweenHandle h) {
  if (!h || h.index >= records_.size()) return nullptr;
  TweenRecord& r = records_[h.index];
  return r.generation == h.generation && r.state == TweenRecord::State::Alive ? &r : nullptr;
}
const TweenRecord* TweenSystem::Live(TweenHandle h) const {
  return const_cast<TweenSystem*>(this)->Live(h);
}
// For code that already holds an index and runs callbacks: unlike Live it does no range check, so
// the index must come from an existing record.
bool TweenSystem::CheckAlive(uint32_t index, uint32_t gen) const {
  const TweenRecord& r = records_[index];
  return r.generation == gen && r.state == TweenRecord::State::Alive;
}

}  // namespace bf
