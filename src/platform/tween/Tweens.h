#pragma once
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/core/Math.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/TweenValue.h"

namespace bf {

class Object;
class Transform;

// Game-side entry to the tweening library: every call works on the current world's TweenSystem
// (added on first use). A tween starts playing at once: created during a frame it starts at that
// frame's time, and its start value is read when its delay ends.
//
//   Tweens::ScaleTo(t, Vec3(1.0f), 0.3f).SetEase(Ease::OutBack).SetDelay(1.5f);
//   Tweens::NewSequence().AppendInterval(1.0f).AppendCallback(Save).SetLoops(-1).SetId("AutoSave");
//   Tweens::KillAll(true);  // every tween jumps to its end, completion callbacks run
//
// Other modules add their own tweens (canvas colour, alpha and size; sound volume and pitch) as
// thin functions over To(), passing the component as the target so that the tween ends quietly
// with it and KillTweensOf(component) finds it:
//
//   Tween FadeTo(CanvasGroup& g, float alpha, float duration) {
//     return Tweens::To(&g, [&g] { return g.alpha; }, [&g](float a) { g.alpha = a; }, alpha, duration);
//   }
//
// The getter runs only while the target is alive, so capturing the component by reference is safe.
// Captures up to two pointers stay inside std::function's own buffer (no allocation).
class Tweens {
 public:
  static TweenSystem& System();

  // --- transforms (the target is the transform's scene object) --------------------------
  static Tween ScaleTo(Transform& t, const Vec3& scale, float duration);
  static Tween ScaleTo(Transform& t, float scale, float duration);
  static Tween MoveTo(Transform& t, const Vec3& worldPosition, float duration);
  static Tween LocalMoveTo(Transform& t, const Vec3& localPosition, float duration);
  static Tween LocalMoveX(Transform& t, float x, float duration);
  static Tween LocalMoveY(Transform& t, float y, float duration);
  static Tween LocalMoveZ(Transform& t, float z, float duration);
  // Euler angles in degrees, interpolated as given: a turn to 720 spins twice.
  static Tween RotateTo(Transform& t, const Vec3& worldEulerDegrees, float duration);
  static Tween LocalRotateTo(Transform& t, const Vec3& localEulerDegrees, float duration);
  // Along the shortest arc.
  static Tween RotateTo(Transform& t, const Quat& worldRotation, float duration);
  static Tween LocalRotateTo(Transform& t, const Quat& localRotation, float duration);

  // --- any value through a getter and a setter (float, Vec2, Vec3, Vec4/Color) ------------
  template <typename T, typename Getter, typename Setter>
  static Tween To(const Object* target, Getter getter, Setter setter, const T& end, float duration) {
    using V = TweenValue<T>;
    TweenSystem& s = System();
    TweenHandle h = s.CreateCustomTween(
        target, V::kind, [g = std::move(getter)]() -> Vec4 { return V::Pack(static_cast<T>(g())); },
        [f = std::move(setter)](const Vec4& v) { f(V::Unpack(v)); }, V::Pack(end), duration);
    return Tween(&s, h);
  }
  template <typename T, typename Getter, typename Setter,
            typename = std::enable_if_t<std::is_invocable_v<Getter>>>
  static Tween To(Getter getter, Setter setter, const T& end, float duration) {
    return To<T>(nullptr, std::move(getter), std::move(setter), end, duration);
  }

  // --- timing -----------------------------------------------------------------------------
  // fn runs once after seconds (a tween without a value: ids, Kill and KillAll apply).
  static Tween DelayedCall(float seconds, std::function<void()> fn, bool realTime = false);
  static TweenSequence NewSequence();

  // --- control ----------------------------------------------------------------------------
  static int Kill(std::string_view id, bool complete = false);
  static int Complete(std::string_view id) { return Kill(id, true); }
  static bool IsRunning(std::string_view id);
  static int KillTweensOf(const Object* target, bool complete = false);
  static int KillTweensOf(Transform& t, bool complete = false);
  // complete: every tween jumps to its end and its callbacks run; endless ones are only killed.
  static int KillAll(bool complete = false);
  static int ActiveCount();
  static void SetCapacity(int tweens, int sequences);
};

}  // namespace bf
