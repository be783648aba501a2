// The value a tween moves: reading and writing its property, fixing its ends, easing between them.
#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/TweenTiming.h"

namespace bf {
namespace {

// The Quat constructor takes w first while the Vec4 slots hold x, y, z, w; both conversions must
// keep this order.
Quat ToQuat(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
Vec4 FromQuat(const Quat& q) { return Vec4(q.x, q.y, q.z, q.w); }

// Length of the change over the components the kind uses. A quaternion reports 0, so a speed-based
// one gets a duration of 0 in SetEnds.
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

// The end value the tween was given, seen from the current value.
Vec4 GivenEnd(const TweenRecord& r, const Vec4& current) {
  if (!r.settings.relative) return r.endInput;
  // Rotations combine by multiplication, not addition: with the current rotation on the left, the
  // given turn is about the object's own axes.
  if (r.kind == TweenValueKind::Quat) return FromQuat(ToQuat(current) * ToQuat(r.endInput));
  return current + r.endInput;
}

// Fixes both ends; a speed-based duration becomes the time the distance takes.
void SetEnds(TweenRecord& r, const Vec4& start, const Vec4& end) {
  r.start = start;
  r.end = end;
  r.change = r.end - r.start;
  // Here duration still holds a speed: a change of 10 at speed 5 becomes 2 seconds. The speed is
  // overwritten, so a second pass would divide by a time instead.
  if (r.settings.speedBased && r.duration > 0.0f) r.duration = Distance(r.kind, r.change) / r.duration;
  r.captured = true;
}

}  // namespace

// An unset handle passes; a set one must still resolve. Read and Write use the transform pointer
// unchecked, so this has to hold before either is called.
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
    // A single axis travels in the x slot whichever axis it is, and Write takes it back from
    // there.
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
      // Reads the position afresh and replaces one component, so tweens on the other axes keep
      // their progress.
      Vec3 p = t->LocalPosition();
      // Needs the X, Y and Z enumerators to be consecutive and in that order: LocalPositionY gives
      // index 1.
      p[static_cast<int>(r.property) - static_cast<int>(TweenProperty::LocalPositionX)] = v.x;
      t->SetLocalPosition(p);
      return;
    }
    case TweenProperty::LocalScale: t->SetLocalScale(Vec3(v)); return;
    case TweenProperty::Rotation: t->SetEulerAngles(Vec3(v)); return;
    case TweenProperty::LocalRotation: t->SetLocalEulerAngles(Vec3(v)); return;
    // The end value comes from the caller and need not have unit length, so the result is
    // normalised before it becomes a rotation.
    case TweenProperty::RotationQuat: t->SetRotation(glm::normalize(ToQuat(v))); return;
    case TweenProperty::LocalRotationQuat: t->SetLocalRotation(glm::normalize(ToQuat(v))); return;
  }
}

// The current value becomes the start, and a relative end is resolved against it, so the result
// depends on when this runs.
void TweenSystem::Capture(TweenRecord& r) {
  const Vec4 current = Read(r);
  SetEnds(r, current, GivenEnd(r, current));
}

void TweenSystem::From(TweenHandle h) {
  TweenRecord* r = Live(h);
  // Refused once the ends are fixed, since they would be swapped under a running tween and a
  // speed-based duration converted twice.
  if (!r || r->isSequence || r->captured || r->property == TweenProperty::None || !TargetAlive(*r)) return;
  const Vec4 current = Read(*r);
  // The ends trade places: with a value of 3 and a relative end of 2, it starts at 5 and returns
  // to 3. The relative and speedBased settings are read here, so they must be set before this
  // call.
  SetEnds(*r, GivenEnd(*r, current), current);
  Write(*r, r->start);
}

// Delay plus all cycles: 0.5 s, then 3 loops of 2 s, gives 6.5. An endless tween counts a single
// cycle.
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
  // The finish belongs to the last cycle: with d = 1, 3 loops and t = 3, the division below would
  // give the start of a fourth cycle, whereas this gives k = 2 at its end.
  if (loops > 0 && t >= d * static_cast<double>(loops) - kTweenEpsilon) {
    k = loops - 1;
    local = d;
  } else if (d <= 0.0) {
    // Time cannot tell cycles of no length apart, so the record's own count supplies the number.
    k = r.zeroCycles;
    local = 0.0;
  } else {
    k = static_cast<int64_t>(std::floor(t / d));
    // For t = 2.5 and d = 1, k is 2 and local 0.5; the min keeps rounding from passing the cycle's
    // end.
    local = std::min(t - static_cast<double>(k) * d, d);
  }
  // Cycles count from 0, so odd ones are return legs. They mirror the time before easing and so
  // retrace the outward curve.
  const bool backwards = r.settings.loopType == LoopType::Yoyo && (k % 2) == 1;
  float eased;
  // Avoids dividing by zero: a cycle without length is already at its far end.
  if (d <= 0.0)
    eased = backwards ? 0.0f : 1.0f;
  else
    eased = EvaluateEase(r.settings.ease, static_cast<float>((backwards ? d - local : local) / d));

  // Returns before the Incremental step, so that loop type adds no turn to quaternions.
  if (r.kind == TweenValueKind::Quat) {
    Write(r, FromQuat(glm::slerp(ToQuat(r.start), ToQuat(r.end), eased)));
    return;
  }
  Vec4 v = r.start + r.change * eased;
  // Each finished cycle shifts the range by one whole change: start 0, change 10, k = 2 and eased
  // 0.5 give 25.
  if (r.settings.loopType == LoopType::Incremental) v += r.change * static_cast<float>(k);
  Write(r, v);
}

}  // namespace bf
