// Building tweens and sequences: creation, settings and the steps of a sequence.
#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenSystem.h"

namespace bf {
namespace {

// Single axes travel as one float, while Euler rotations fall to the default and interpolate as
// three plain numbers. Only the quaternion properties get Quat.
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

}  // namespace

// Only records the request. The start value is not read here: playback calls Capture once the
// delay is over, so the tween begins from whatever the transform holds then.
TweenHandle TweenSystem::CreateTransformTween(Transform& t, TweenProperty p, const Vec4& end, float duration) {
  TweenHandle h = Allocate(false);
  TweenRecord& r = records_[h.index];
  r.property = p;
  r.kind = KindOf(p);
  r.transform = &t;
  // The owner is stored twice because SetTarget can replace settings.target, while transformOwner
  // keeps naming the object that holds the transform.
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

// The wait is the duration of a tween without a property, and fn is its onComplete. Setting
// OnComplete on the returned handle therefore replaces fn.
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

// Null for an ended or unknown handle, which is how the fluent setters turn into no-ops.
TweenSettings* TweenSystem::Settings(TweenHandle h) {
  TweenRecord* r = Live(h);
  return r ? &r->settings : nullptr;
}

void TweenSystem::SetTarget(TweenHandle h, const Object* target) {
  if (TweenRecord* r = Live(h)) r->settings.target = target ? target->Handle() : ObjectHandle{};
}

// Shared by Append, Join and Insert. On false neither record was changed.
bool TweenSystem::AddEntry(TweenHandle seq, double at, TweenHandle tween, bool join) {
  TweenRecord* s = Live(seq);
  TweenRecord* c = Live(tween);
  if (!s || !s->isSequence || s->locked || !c || c == s) return false;
  // A tween that has already moved or belongs to a sequence is refused, since its progress would
  // not match a place on the new timeline.
  if (c->isSequence || c->nested || c->started || c->elapsed > 0.0) {
    Log::Warning("Tween sequence: only a fresh tween can be added to a sequence");
    return false;
  }
  if (join) at = s->lastAt;
  if (at < 0.0) at = 0.0;
  // Flush drops nested records from active_, and MarkDeadNow uses parent to find the children that
  // die with the sequence.
  c->nested = true;
  c->parent = seq.index;
  TweenSequenceEntry e;
  e.at = at;
  e.child = tween.index;
  // upper_bound places the new step behind those with an equal time, so steps at 1, 1 keep the
  // order they were added in.
  auto pos = std::upper_bound(s->entries.begin(), s->entries.end(), at,
                              [](double t, const TweenSequenceEntry& x) { return t < x.at; });
  s->entries.insert(pos, std::move(e));
  // Only tweens move lastAt, so a Join after an interval or callback still lines up with the last
  // tween.
  s->lastAt = at;
  // The cycle can grow but not shrink: with a cycle of 3, inserting a 1 second tween at 0.5 leaves
  // it at 3.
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
  // An interval has no entry; it just moves the end. After a 1 second tween and a 0.5 second
  // interval, the next Append lands at 1.5.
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
  // Stretches the cycle to reach a callback placed after the last tween; playback stops at the
  // cycle's end and would otherwise not get to it.
  s->cycle = std::max(s->cycle, at);
  return true;
}

}  // namespace bf
