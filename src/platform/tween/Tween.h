#pragma once
#include <functional>
#include <string_view>

#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenSystem.h"

namespace bf {

class Object;

// Fluent settings shared by tweens and sequences. Every call is safe on a tween that already
// ended (it does nothing), so handles can be kept and used freely. Settings apply from the next
// step; configure a tween before adding it to a sequence, which measures it then.
template <typename Self>
class TweenControls {
 public:
  TweenHandle Handle() const { return handle_; }
  TweenSystem* System() const { return system_; }
  // Alive: playing or waiting for its delay.
  bool IsActive() const { return system_ && system_->IsActive(handle_); }
  // One cycle without the delay.
  double Duration() const { return system_ ? system_->Duration(handle_) : 0.0; }

  Self& SetEase(Ease e) { return Set([&](TweenSettings& s) { s.ease = e; }); }
  Self& SetDelay(float seconds) { return Set([&](TweenSettings& s) { s.delay = seconds < 0.0f ? 0.0f : seconds; }); }
  // loops: cycles to play, -1 without end.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    return Set([&](TweenSettings& s) {
      s.loops = loops < 0 ? -1 : loops;
      s.loopType = type;
    });
  }
  Self& SetId(std::string_view id) { return Set([&](TweenSettings& s) { s.id.assign(id); }); }
  // realTime: advance by unscaled real time (plays while the time scale is 0).
  Self& SetUpdate(bool realTime) { return Set([&](TweenSettings& s) { s.realTime = realTime; }); }
  // The tween ends quietly (no callbacks) once target is destroyed; KillTweensOf(target) finds it.
  Self& SetTarget(const Object* target) {
    if (system_) system_->SetTarget(handle_, target);
    return self();
  }
  Self& SetRelative(bool on = true) { return Set([&](TweenSettings& s) { s.relative = on; }); }
  // The duration given at creation becomes a speed in units per second.
  Self& SetSpeedBased(bool on = true) { return Set([&](TweenSettings& s) { s.speedBased = on; }); }
  Self& OnStart(std::function<void()> fn) { return Set([&](TweenSettings& s) { s.onStart = std::move(fn); }); }
  Self& OnUpdate(std::function<void()> fn) { return Set([&](TweenSettings& s) { s.onUpdate = std::move(fn); }); }
  Self& OnComplete(std::function<void()> fn) { return Set([&](TweenSettings& s) { s.onComplete = std::move(fn); }); }

  // complete: jump to the end first (end values, remaining steps and callbacks run).
  bool Kill(bool complete = false) { return system_ && system_->Kill(handle_, complete); }
  bool Complete() { return Kill(true); }

 protected:
  TweenControls() = default;
  TweenControls(TweenSystem* system, TweenHandle handle) : system_(system), handle_(handle) {}

  template <typename Fn>
  Self& Set(Fn&& fn) {
    if (system_)
      if (TweenSettings* s = system_->Settings(handle_)) fn(*s);
    return self();
  }
  Self& self() { return static_cast<Self&>(*this); }

  TweenSystem* system_ = nullptr;
  TweenHandle handle_{};
};

// A single tween: a value moving from where it is to an end value.
class Tween : public TweenControls<Tween> {
 public:
  Tween() = default;
  Tween(TweenSystem* system, TweenHandle handle) : TweenControls(system, handle) {}

  // Swaps the ends: the value jumps to the given end value now and plays back to where it was.
  Tween& From() {
    if (system_) system_->From(handle_);
    return *this;
  }
};

// Steps played on one timeline: tweens, intervals and callbacks. Build it before its first frame;
// tweens added to it belong to it (they no longer answer to ids or KillAll on their own).
class TweenSequence : public TweenControls<TweenSequence> {
 public:
  TweenSequence() = default;
  TweenSequence(TweenSystem* system, TweenHandle handle) : TweenControls(system, handle) {}

  // After everything added so far.
  TweenSequence& Append(const Tween& t) { return Do([&] { system_->Append(handle_, t.Handle()); }); }
  // Together with the tween added last.
  TweenSequence& Join(const Tween& t) { return Do([&] { system_->Join(handle_, t.Handle()); }); }
  TweenSequence& Insert(float atSeconds, const Tween& t) {
    return Do([&] { system_->Insert(handle_, atSeconds, t.Handle()); });
  }
  TweenSequence& AppendInterval(float seconds) { return Do([&] { system_->AppendInterval(handle_, seconds); }); }
  TweenSequence& AppendCallback(std::function<void()> fn) {
    return Do([&] { system_->AppendCallback(handle_, std::move(fn)); });
  }
  TweenSequence& InsertCallback(float atSeconds, std::function<void()> fn) {
    return Do([&] { system_->InsertCallback(handle_, atSeconds, std::move(fn)); });
  }

  // Seen as a plain tween handle (for code that returns "the tween it started").
  operator Tween() const { return Tween(system_, handle_); }

 private:
  template <typename Fn>
  TweenSequence& Do(Fn&& fn) {
    if (system_) fn();
    return *this;
  }
};

}  // namespace bf
