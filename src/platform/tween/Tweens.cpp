/*
 * Forwards the static tween calls to the TweenSystem of the current world. Transform calls pack
 * their end value into a Vec4, name the property to move and go through Make, which returns a
 * Tween tied to the system that created it. Delayed calls and sequences are wrapped the same way,
 * while the control calls pass straight through. No state is kept here; the system is looked up
 * again on each call.
 */
#include "platform/tween/Tweens.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace bf {
namespace {

Tween Make(Transform& t, TweenProperty p, const Vec4& end, float duration) {
  TweenSystem& s = Tweens::System();
  return Tween(&s, s.CreateTransformTween(t, p, end, duration));
}
// Slot order x, y, z, w, the same as the system uses when it turns the slots back into a rotation.
Vec4 FromQuat(const Quat& q) { return Vec4(q.x, q.y, q.z, q.w); }

}  // namespace

// The lookup follows World::Current(), so a Kill by id reaches only tweens of the world that is
// current at the time of the call.
TweenSystem& Tweens::System() { return *World::Current().GetOrAddSystem<TweenSystem>(); }

Tween Tweens::ScaleTo(Transform& t, const Vec3& scale, float duration) {
  return Make(t, TweenProperty::LocalScale, Vec4(scale, 0.0f), duration);
}
// One factor for all three axes: 2 becomes (2, 2, 2).
Tween Tweens::ScaleTo(Transform& t, float scale, float duration) { return ScaleTo(t, Vec3(scale), duration); }
Tween Tweens::MoveTo(Transform& t, const Vec3& p, float duration) {
  return Make(t, TweenProperty::Position, Vec4(p, 0.0f), duration);
}
Tween Tweens::LocalMoveTo(Transform& t, const Vec3& p, float duration) {
  return Make(t, TweenProperty::LocalPosition, Vec4(p, 0.0f), duration);
}
// Moves one component only, so X, Y and Z tweens can run together on one transform; LocalMoveTo
// writes all three and would compete with them.
Tween Tweens::LocalMoveX(Transform& t, float x, float duration) {
  return Make(t, TweenProperty::LocalPositionX, Vec4(x, 0.0f, 0.0f, 0.0f), duration);
}
Tween Tweens::LocalMoveY(Transform& t, float y, float duration) {
  return Make(t, TweenProperty::LocalPositionY, Vec4(y, 0.0f, 0.0f, 0.0f), duration);
}
Tween Tweens::LocalMoveZ(Transform& t, float z, float duration) {
  return Make(t, TweenProperty::LocalPositionZ, Vec4(z, 0.0f, 0.0f, 0.0f), duration);
}
// The angles are blended as plain numbers, component by component, whereas the Quat overload below
// blends with slerp.
Tween Tweens::RotateTo(Transform& t, const Vec3& euler, float duration) {
  return Make(t, TweenProperty::Rotation, Vec4(euler, 0.0f), duration);
}
Tween Tweens::LocalRotateTo(Transform& t, const Vec3& euler, float duration) {
  return Make(t, TweenProperty::LocalRotation, Vec4(euler, 0.0f), duration);
}
Tween Tweens::RotateTo(Transform& t, const Quat& q, float duration) {
  return Make(t, TweenProperty::RotationQuat, FromQuat(q), duration);
}
Tween Tweens::LocalRotateTo(Transform& t, const Quat& q, float duration) {
  return Make(t, TweenProperty::LocalRotationQuat, FromQuat(q), duration);
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> fn, bool realTime) {
  TweenSystem& s = System();
  return Tween(&s, s.CreateDelayedCall(seconds, std::move(fn), realTime));
}
TweenSequence Tweens::NewSequence() {
  TweenSystem& s = System();
  return TweenSequence(&s, s.CreateSequence());
}

// Returns how many top-level tweens were ended; with complete set, endless ones are counted too
// although they are merely killed.
int Tweens::Kill(std::string_view id, bool complete) { return System().Kill(id, complete); }
bool Tweens::IsRunning(std::string_view id) { return System().IsRunning(id); }
int Tweens::KillTweensOf(const Object* target, bool complete) { return System().KillTweensOf(target, complete); }
// Matches on the owner's handle, so a tween whose target was set to some other object, such as a
// component, is not found even if it moves this transform.
int Tweens::KillTweensOf(Transform& t, bool complete) { return System().KillTweensOf(t.Owner(), complete); }
int Tweens::KillAll(bool complete) { return System().KillAll(complete); }
int Tweens::ActiveCount() { return System().ActiveCount(); }
// The system already reserves 200 tweens and 50 sequences when it is constructed; this replaces
// those figures.
void Tweens::SetCapacity(int tweens, int sequences) { System().SetCapacity(tweens, sequences); }

}  // namespace bf
