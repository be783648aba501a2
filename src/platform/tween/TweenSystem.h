#pragma once
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenRecord.h"

namespace bf {

class Object;
class Transform;

// The tween engine of one world: plays every tween, sequence and delayed call once a frame in
// AfterUpdate (after Update, timers and timed sequences; before LateUpdate). Game code reaches it
// through the Tweens facade and the Tween / TweenSequence builders; tests and benchmarks may own
// one directly and call Tick.
//
// Timing: a step takes the time it needs and hands the rest to the next step, so loops and
// sequence steps stay exact at any frame rate and one large delta plays several cycles exactly.
// Zero-length cycles of an endless tween or sequence play once per frame.
//
// Kill and completion: only top-level tweens and sequences answer to ids, targets and KillAll;
// tweens inside a sequence belong to it. Completing (Kill(.., complete=true), Complete, KillAll(true))
// jumps to the end value, runs the sequence steps not yet run and the completion callbacks;
// endless tweens have no end and are only killed. A tween whose target object is gone ends
// quietly, without callbacks. Tweens created from a callback while KillAll runs survive it.
//
// Re-entrancy: callbacks may create, kill and complete tweens, including the one running them;
// records are only recycled once no callback is on the stack.
class TweenSystem : public EngineSystem {
 public:
  TweenSystem();
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  void AfterUpdate() override;
  // One step by hand (tests, benchmarks): game-time tweens advance by gameDelta, real-time ones
  // by realDelta. Unlike the world's frame, it advances tweens created just before it too.
  void Tick(double gameDelta, double realDelta);

  // --- creation (the tween starts playing on the next Tick) --------------------------------
  TweenHandle CreateTransformTween(Transform& t, TweenProperty p, const Vec4& end, float duration);
  TweenHandle CreateCustomTween(const Object* target, TweenValueKind kind, TweenGetter getter,
                                TweenSetter setter, const Vec4& end, float duration);
  TweenHandle CreateDelayedCall(float seconds, std::function<void()> fn, bool realTime);
  TweenHandle CreateSequence();

  // Settings of a live tween, or nullptr. Changes after it started apply from the next step.
  TweenSettings* Settings(TweenHandle h);
  // Moves the value to the given end value now and plays back towards the value it had.
  void From(TweenHandle h);
  void SetTarget(TweenHandle h, const Object* target);

  // --- sequences (only before the sequence starts playing) -------------------------------
  bool Append(TweenHandle seq, TweenHandle tween);
  bool Join(TweenHandle seq, TweenHandle tween);  // starts with the previously added tween
  bool Insert(TweenHandle seq, double at, TweenHandle tween);
  bool AppendInterval(TweenHandle seq, double seconds);
  bool AppendCallback(TweenHandle seq, std::function<void()> fn);
  bool InsertCallback(TweenHandle seq, double at, std::function<void()> fn);

  // --- queries and control ----------------------------------------------------------------
  bool IsActive(TweenHandle h) const;      // alive (playing or waiting for its delay)
  double Duration(TweenHandle h) const;    // one cycle without the delay; 0 when dead
  bool Kill(TweenHandle h, bool complete = false);
  bool Complete(TweenHandle h) { return Kill(h, true); }
  int Kill(std::string_view id, bool complete = false);
  bool IsRunning(std::string_view id) const;
  int KillTweensOf(const Object* target, bool complete = false);
  int KillAll(bool complete = false);
  int ActiveCount() const;  // top-level tweens and sequences alive

  // Reserves storage; more tweens than this still play (storage grows, with one warning).
  void SetCapacity(int tweens, int sequences);
  int TweenCapacity() const { return tweenCapacity_; }
  int SequenceCapacity() const { return sequenceCapacity_; }
  void SetDefaultEase(Ease e) { defaultEase_ = e; }

 private:
  // frame: the world frame being played; tweens born in it advance by 0 this time.
  void Run(double gameDelta, double realDelta, int64_t frame);
  TweenRecord* Live(TweenHandle h);
  const TweenRecord* Live(TweenHandle h) const;
  TweenHandle Allocate(bool sequence);
  void MarkDead(uint32_t index);
  void MarkDeadNow(uint32_t index);
  void Flush();
  bool TargetAlive(const TweenRecord& r) const;
  Vec4 Read(const TweenRecord& r) const;
  void Write(TweenRecord& r, const Vec4& v);
  void Capture(TweenRecord& r);
  void ApplyAt(TweenRecord& r, double t);
  bool CheckAlive(uint32_t index, uint32_t gen) const;
  // Plays a tween to position p (delay included); returns false if it died in a callback.
  bool GotoTween(uint32_t index, double p, bool forward);
  double TweenLength(const TweenRecord& r) const;
  void StepTween(uint32_t index, double dt);
  // Advances a sequence by dt (toEnd: through every remaining cycle, for completion).
  void StepSequence(uint32_t index, double dt, bool toEnd);
  // Moves a sequence through its current cycle from progress a to b (played backwards on the
  // return leg of a yoyo); returns false if it died in a callback.
  bool MoveSequence(uint32_t index, double a, double b);
  void NextCycle(TweenRecord& r);
  bool AddEntry(TweenHandle seq, double at, TweenHandle tween, bool join);
  void Finish(uint32_t index);
  bool CompleteNow(uint32_t index);
  void RunCallback(std::function<void()>& fn);
  template <typename Pred>
  int KillMatching(Pred pred, bool complete);

  std::deque<TweenRecord> records_;  // deque: records keep their address while callbacks add more
  std::vector<uint32_t> free_;
  std::vector<uint32_t> active_;  // top-level, in creation order
  std::vector<uint32_t> dead_;
  int busy_ = 0;  // callbacks may be on the stack: recycle nothing
  int tweenCapacity_ = 0;
  int sequenceCapacity_ = 0;
  int liveTweens_ = 0;
  int liveSequences_ = 0;
  bool warnedTweens_ = false;
  bool warnedSequences_ = false;
  Ease defaultEase_ = Ease::OutQuad;
};

}  // namespace bf
