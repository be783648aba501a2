#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace bf {
namespace {

// Frame times are floats summed in doubles: a step this close to a boundary counts as on it, so
// 60 frames of 1/60 s end a one-second cycle on the 60th frame and not the 61st.
constexpr double kEpsilon = 1e-6;

Quat ToQuat(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
Vec4 FromQuat(const Quat& q) { return Vec4(q.x, q.y, q.z, q.w); }

float Distance(TweenValueKind kind, const Vec4& change) {
  switch (kind) {
    case TweenValueKind::Float: return std::fabs(change.x);
    case TweenValueKind::Vec2: return glm::length(Vec2(change));
    case TweenValueKind::Vec3: return glm::length(Vec3(change));
    case TweenValueKind::Vec4: return glm::length(change);
    case TweenValueKind::Quat: return 0.0f;
  }
  return 0.0f;
}

TweenValueKind KindOf(TweenProperty p) {
  switch (p) {
    case TweenProperty::LocalPositionX:
    case TweenProperty::LocalPositionY:
    case TweenProperty::LocalPositionZ:
    case TweenProperty::None:
    case TweenProperty::Custom: return TweenValueKind::Float;
    case TweenProperty::RotationQuat:
    case TweenProperty::LocalRotationQuat: return TweenValueKind::Quat;
    default: return TweenValueKind::Vec3;
  }
}

int64_t CurrentFrame() { return World::HasCurrent() ? World::Current().time.frameCount : -2; }

}  // namespace

TweenSystem::TweenSystem() { SetCapacity(200, 50); }
TweenSystem::~TweenSystem() = default;

void TweenSystem::AfterUpdate() {
  const TimeState& t = World::Current().time;
  Run(t.deltaTime, t.unscaledDeltaTime, t.frameCount);
}

void TweenSystem::Tick(double gameDelta, double realDelta) { Run(gameDelta, realDelta, -3); }

// --- storage ---------------------------------------------------------------------------------

void TweenSystem::SetCapacity(int tweens, int sequences) {
  tweenCapacity_ = std::max(tweens, 1);
  sequenceCapacity_ = std::max(sequences, 1);
  const size_t total = static_cast<size_t>(tweenCapacity_ + sequenceCapacity_);
  free_.reserve(total);
  active_.reserve(total);
  dead_.reserve(total);
  if (records_.size() < total) {
    const size_t first = records_.size();
    records_.resize(total);
    // Handed out lowest index first.
    for (size_t i = total; i-- > first;) free_.push_back(static_cast<uint32_t>(i));
  }
}

TweenHandle TweenSystem::Allocate(bool sequence) {
  int& live = sequence ? liveSequences_ : liveTweens_;
  int& capacity = sequence ? sequenceCapacity_ : tweenCapacity_;
  bool& warned = sequence ? warnedSequences_ : warnedTweens_;
  if (++live > capacity) {
    if (!warned) {
      warned = true;
      Log::Warning(std::string("Tween capacity exceeded: more than ") + std::to_string(capacity) +
                   (sequence ? " sequences" : " tweens") + " running; growing the storage");
    }
    SetCapacity(sequence ? tweenCapacity_ : capacity * 2, sequence ? capacity * 2 : sequenceCapacity_);
  }
  uint32_t index;
  if (free_.empty()) {
    records_.emplace_back();
    index = static_cast<uint32_t>(records_.size() - 1);
  } else {
    index = free_.back();
    free_.pop_back();
  }
  TweenRecord& r = records_[index];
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
  if (r.state != TweenRecord::State::Alive) return;
  r.state = TweenRecord::State::Dead;
  if (++r.generation == 0) r.generation = 1;
  (r.isSequence ? liveSequences_ : liveTweens_)--;
  dead_.push_back(index);
  if (r.isSequence)
    for (const TweenSequenceEntry& e : r.entries)
      if (!e.isCallback && records_[e.child].nested && records_[e.child].parent == index) MarkDeadNow(e.child);
}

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
  active_.erase(std::remove_if(active_.begin(), active_.end(),
                               [this](uint32_t i) {
                                 const TweenRecord& r = records_[i];
                                 return r.state != TweenRecord::State::Alive || r.nested;
                               }),
                active_.end());
}

TweenRecord* TweenSystem::Live(TweenHandle h) {
  if (!h || h.index >= records_.size()) return nullptr;
  TweenRecord& r = records_[h.index];
  return r.generation == h.generation && r.state == TweenRecord::State::Alive ? &r : nullptr;
}
const TweenRecord* TweenSystem::Live(TweenHandle h) const {
  return const_cast<TweenSystem*>(this)->Live(h);
}
bool TweenSystem::CheckAlive(uint32_t index, uint32_t gen) const {
  const TweenRecord& r = records_[index];
  return r.generation == gen && r.state == TweenRecord::State::Alive;
}

// --- creation --------------------------------------------------------------------------------

TweenHandle TweenSystem::CreateTransformTween(Transform& t, TweenProperty p, const Vec4& end, float duration) {
  TweenHandle h = Allocate(false);
  TweenRecord& r = records_[h.index];
  r.property = p;
  r.kind = KindOf(p);
  r.transform = &t;
  if (SceneObject* owner = t.Owner()) r.transformOwner = r.settings.target = owner->Handle();
  r.endInput = end;
  r.duration = std::max(duration, 0.0f);
  return h;
}

TweenHandle TweenSystem::CreateCustomTween(const Object* target, TweenValueKind kind, TweenGetter getter,
                                           TweenSetter setter, const Vec4& end, float duration) {
  TweenHandle h = Allocate(false);
  TweenRecord& r = records_[h.index];
  r.property = TweenProperty::Custom;
  r.kind = kind;
  r.getter = std::move(getter);
  r.setter = std::move(setter);
  if (target) r.settings.target = target->Handle();
  r.endInput = end;
  r.duration = std::max(duration, 0.0f);
  return h;
}

TweenHandle TweenSystem::CreateDelayedCall(float seconds, std::function<void()> fn, bool realTime) {
  TweenHandle h = Allocate(false);
  TweenRecord& r = records_[h.index];
  r.duration = std::max(seconds, 0.0f);
  r.settings.ease = Ease::Linear;
  r.settings.realTime = realTime;
  r.settings.onComplete = std::move(fn);
  return h;
}

TweenHandle TweenSystem::CreateSequence() { return Allocate(true); }

TweenSettings* TweenSystem::Settings(TweenHandle h) {
  TweenRecord* r = Live(h);
  return r ? &r->settings : nullptr;
}

void TweenSystem::SetTarget(TweenHandle h, const Object* target) {
  if (TweenRecord* r = Live(h)) r->settings.target = target ? target->Handle() : ObjectHandle{};
}

// --- values ----------------------------------------------------------------------------------

bool TweenSystem::TargetAlive(const TweenRecord& r) const {
  if (r.settings.target && !HandleTable::Resolve(r.settings.target)) return false;
  if (r.transformOwner && !HandleTable::Resolve(r.transformOwner)) return false;
  return true;
}

Vec4 TweenSystem::Read(const TweenRecord& r) const {
  const Transform* t = r.transform;
  switch (r.property) {
    case TweenProperty::None: return Vec4(0.0f);
    case TweenProperty::Custom: return r.getter ? r.getter() : Vec4(0.0f);
    case TweenProperty::Position: return Vec4(t->Position(), 0.0f);
    case TweenProperty::LocalPosition: return Vec4(t->LocalPosition(), 0.0f);
    case TweenProperty::LocalPositionX: return Vec4(t->LocalPosition().x, 0.0f, 0.0f, 0.0f);
    case TweenProperty::LocalPositionY: return Vec4(t->LocalPosition().y, 0.0f, 0.0f, 0.0f);
    case TweenProperty::LocalPositionZ: return Vec4(t->LocalPosition().z, 0.0f, 0.0f, 0.0f);
    case TweenProperty::LocalScale: return Vec4(t->LocalScale(), 0.0f);
    case TweenProperty::Rotation: return Vec4(t->EulerAngles(), 0.0f);
    case TweenProperty::LocalRotation: return Vec4(t->LocalEulerAngles(), 0.0f);
    case TweenProperty::RotationQuat: return FromQuat(t->Rotation());
    case TweenProperty::LocalRotationQuat: return FromQuat(t->LocalRotation());
  }
  return Vec4(0.0f);
}

void TweenSystem::Write(TweenRecord& r, const Vec4& v) {
  Transform* t = r.transform;
  switch (r.property) {
    case TweenProperty::None: return;
    case TweenProperty::Custom:
      if (r.setter) r.setter(v);
      return;
    case TweenProperty::Position: t->SetPosition(Vec3(v)); return;
    case TweenProperty::LocalPosition: t->SetLocalPosition(Vec3(v)); return;
    case TweenProperty::LocalPositionX:
    case TweenProperty::LocalPositionY:
    case TweenProperty::LocalPositionZ: {
      Vec3 p = t->LocalPosition();
      p[static_cast<int>(r.property) - static_cast<int>(TweenProperty::LocalPositionX)] = v.x;
      t->SetLocalPosition(p);
      return;
    }
    case TweenProperty::LocalScale: t->SetLocalScale(Vec3(v)); return;
    case TweenProperty::Rotation: t->SetEulerAngles(Vec3(v)); return;
    case TweenProperty::LocalRotation: t->SetLocalEulerAngles(Vec3(v)); return;
    case TweenProperty::RotationQuat: t->SetRotation(glm::normalize(ToQuat(v))); return;
    case TweenProperty::LocalRotationQuat: t->SetLocalRotation(glm::normalize(ToQuat(v))); return;
  }
}

void TweenSystem::Capture(TweenRecord& r) {
  const Vec4 current = Read(r);
  r.start = current;
  if (!r.settings.relative)
    r.end = r.endInput;
  else if (r.kind == TweenValueKind::Quat)
    r.end = FromQuat(ToQuat(current) * ToQuat(r.endInput));
  else
    r.end = current + r.endInput;
  r.change = r.end - r.start;
  if (r.settings.speedBased && r.duration > 0.0f) r.duration = Distance(r.kind, r.change) / r.duration;
  r.captured = true;
}

void TweenSystem::From(TweenHandle h) {
  TweenRecord* r = Live(h);
  if (!r || r->isSequence || r->captured || r->property == TweenProperty::None || !TargetAlive(*r)) return;
  const Vec4 current = Read(*r);
  Vec4 from = r->endInput;
  if (r->settings.relative)
    from = r->kind == TweenValueKind::Quat ? FromQuat(ToQuat(current) * ToQuat(from)) : current + from;
  r->start = from;
  r->end = current;
  r->change = r->end - r->start;
  if (r->settings.speedBased && r->duration > 0.0f) r->duration = Distance(r->kind, r->change) / r->duration;
  r->captured = true;
  Write(*r, r->start);
}

double TweenSystem::TweenLength(const TweenRecord& r) const {
  const int64_t loops = r.Loops();
  return r.settings.delay + static_cast<double>(r.duration) * static_cast<double>(loops < 0 ? 1 : loops);
}

// t: time since the delay ended.
void TweenSystem::ApplyAt(TweenRecord& r, double t) {
  if (r.property == TweenProperty::None) return;
  const double d = r.duration;
  const int64_t loops = r.Loops();
  int64_t k;
  double local;
  if (loops > 0 && t >= d * static_cast<double>(loops) - kEpsilon) {
    k = loops - 1;
    local = d;
  } else if (d <= 0.0) {
    k = r.zeroCycles;
    local = 0.0;
  } else {
    k = static_cast<int64_t>(std::floor(t / d));
    local = std::min(t - static_cast<double>(k) * d, d);
  }
  const bool backwards = r.settings.loopType == LoopType::Yoyo && (k % 2) == 1;
  float eased;
  if (d <= 0.0)
    eased = backwards ? 0.0f : 1.0f;
  else
    eased = EvaluateEase(r.settings.ease, static_cast<float>((backwards ? d - local : local) / d));

  if (r.kind == TweenValueKind::Quat) {
    Write(r, FromQuat(glm::slerp(ToQuat(r.start), ToQuat(r.end), eased)));
    return;
  }
  Vec4 v = r.start + r.change * eased;
  if (r.settings.loopType == LoopType::Incremental) v += r.change * static_cast<float>(k);
  Write(r, v);
}

// --- playing ---------------------------------------------------------------------------------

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
  std::function<void()> done = std::move(r.settings.onComplete);
  r.settings.onComplete = nullptr;
  busy_++;
  MarkDead(index);
  if (done) done();
  busy_--;
  Flush();
}

void TweenSystem::StepTween(uint32_t index, double dt) {
  TweenRecord& r = records_[index];
  const uint32_t gen = r.generation;
  if (!TargetAlive(r)) {
    MarkDead(index);
    return;
  }
  r.elapsed += dt;
  if (!r.started) {
    if (r.elapsed + kEpsilon < r.settings.delay) return;
    r.started = true;
    if (!r.captured) Capture(r);
    if (r.settings.onStart) {
      std::function<void()> fn = std::move(r.settings.onStart);
      r.settings.onStart = nullptr;
      RunCallback(fn);
      if (!CheckAlive(index, gen) || !TargetAlive(r)) {
        if (CheckAlive(index, gen)) MarkDead(index);
        return;
      }
    }
  }
  const double t = std::max(0.0, r.elapsed - r.settings.delay);
  ApplyAt(r, t);
  const int64_t loops = r.Loops();
  if (loops < 0 && r.duration <= 0.0f) r.zeroCycles++;
  if (r.settings.onUpdate) {
    RunCallback(r.settings.onUpdate);
    if (!CheckAlive(index, gen)) return;
  }
  if (loops > 0 && t >= static_cast<double>(r.duration) * static_cast<double>(loops) - kEpsilon) Finish(index);
}

bool TweenSystem::GotoTween(uint32_t index, double p, bool forward) {
  TweenRecord& r = records_[index];
  const uint32_t gen = r.generation;
  if (!TargetAlive(r)) return true;  // a nested tween whose target is gone is skipped quietly
  if (!r.started) {
    if (!forward || p + kEpsilon < r.settings.delay) return true;
    r.started = true;
    if (!r.captured) Capture(r);
    if (r.settings.onStart) {
      std::function<void()> fn = std::move(r.settings.onStart);
      r.settings.onStart = nullptr;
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
  if (forward && !r.completed && t >= length - kEpsilon) {
    r.completed = true;
    if (r.settings.onComplete) {
      std::function<void()> fn = std::move(r.settings.onComplete);
      r.settings.onComplete = nullptr;
      RunCallback(fn);
      if (!CheckAlive(index, gen)) return false;
    }
  }
  return true;
}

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
      const bool crossed =
          backwards ? ((e.at < from - kEpsilon || (fresh && e.at <= from + kEpsilon)) && e.at >= to - kEpsilon)
                    : ((e.at > from + kEpsilon || (fresh && e.at >= from - kEpsilon)) && e.at <= to + kEpsilon);
      if (crossed) {
        RunCallback(e.callback);
        if (!CheckAlive(index, gen)) return false;
      }
      continue;
    }
    TweenRecord& child = records_[e.child];
    if (!backwards) {
      if (child.completed || to + kEpsilon < e.at) continue;
    } else if (!child.started) {
      continue;
    }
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
        child.started = false;
        break;
      case LoopType::Incremental:
        if (child.captured && child.kind != TweenValueKind::Quat) {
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
  r.locked = true;
  double remaining = dt;
  if (!r.started) {
    const double need = r.settings.delay - r.delayElapsed;
    if (!toEnd && remaining + kEpsilon < need) {
      r.delayElapsed += remaining;
      return;
    }
    remaining = std::max(0.0, remaining - need);
    r.delayElapsed = r.settings.delay;
    r.started = true;
    if (r.settings.onStart) {
      std::function<void()> fn = std::move(r.settings.onStart);
      r.settings.onStart = nullptr;
      RunCallback(fn);
      if (!CheckAlive(index, gen)) return;
    }
  }
  const int64_t loops = r.Loops();
  if (toEnd && loops < 0) return;
  for (;;) {
    const double need = r.cycle - r.cyclePos;
    if (!toEnd && remaining + kEpsilon < need) {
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
    if (r.cycle <= 0.0 && !toEnd) break;  // a zero-length cycle plays once a frame
  }
  if (r.settings.onUpdate) RunCallback(r.settings.onUpdate);
}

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

// --- sequences -------------------------------------------------------------------------------

bool TweenSystem::AddEntry(TweenHandle seq, double at, TweenHandle tween, bool join) {
  TweenRecord* s = Live(seq);
  TweenRecord* c = Live(tween);
  if (!s || !s->isSequence || s->locked || !c || c == s) return false;
  if (c->isSequence || c->nested || c->started || c->elapsed > 0.0) {
    Log::Warning("Tween sequence: only a fresh tween can be added to a sequence");
    return false;
  }
  if (join) at = s->lastAt;
  if (at < 0.0) at = 0.0;
  c->nested = true;
  c->parent = seq.index;
  TweenSequenceEntry e;
  e.at = at;
  e.child = tween.index;
  auto pos = std::upper_bound(s->entries.begin(), s->entries.end(), at,
                              [](double t, const TweenSequenceEntry& x) { return t < x.at; });
  s->entries.insert(pos, std::move(e));
  s->lastAt = at;
  s->cycle = std::max(s->cycle, at + TweenLength(*c));
  return true;
}

bool TweenSystem::Append(TweenHandle seq, TweenHandle tween) {
  const TweenRecord* s = Live(seq);
  return s && AddEntry(seq, s->cycle, tween, false);
}
bool TweenSystem::Join(TweenHandle seq, TweenHandle tween) { return AddEntry(seq, 0.0, tween, true); }
bool TweenSystem::Insert(TweenHandle seq, double at, TweenHandle tween) { return AddEntry(seq, at, tween, false); }

bool TweenSystem::AppendInterval(TweenHandle seq, double seconds) {
  TweenRecord* s = Live(seq);
  if (!s || !s->isSequence || s->locked) return false;
  s->cycle += std::max(seconds, 0.0);
  return true;
}

bool TweenSystem::AppendCallback(TweenHandle seq, std::function<void()> fn) {
  const TweenRecord* s = Live(seq);
  return s && InsertCallback(seq, s->cycle, std::move(fn));
}

bool TweenSystem::InsertCallback(TweenHandle seq, double at, std::function<void()> fn) {
  TweenRecord* s = Live(seq);
  if (!s || !s->isSequence || s->locked) return false;
  if (at < 0.0) at = 0.0;
  TweenSequenceEntry e;
  e.at = at;
  e.isCallback = true;
  e.callback = std::move(fn);
  auto pos = std::upper_bound(s->entries.begin(), s->entries.end(), at,
                              [](double t, const TweenSequenceEntry& x) { return t < x.at; });
  s->entries.insert(pos, std::move(e));
  s->cycle = std::max(s->cycle, at);
  return true;
}

// --- control ---------------------------------------------------------------------------------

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
