#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"

namespace bf {

class Component;
struct SequenceState;

// A timed sequence: a coroutine that runs across frames.
//   Co Component::SeqFly() { co_await WaitSeconds{2}; ...; co_await NextFrame{}; }
// Start it with Component::StartSequence; a Co can also co_await another Co (runs it to its end).
class Co {
 public:
  struct promise_type {
    SequenceState* root = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Co get_return_object() { return Co(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Co() = default;
  explicit Co(Handle h) : h_(h) {}
  Co(Co&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Co& operator=(Co&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Co(const Co&) = delete;
  ~Co() { Reset(); }
  Handle Release() { return std::exchange(h_, {}); }
  bool Valid() const { return static_cast<bool>(h_); }

  // Awaiting a Co from inside another runs it as a nested step.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume();

 private:
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, NextPhysicsStep, Condition };

struct SequenceState {
  uint64_t id = 0;
  Co::Handle top;
  std::coroutine_handle<> current;  // innermost suspended coroutine
  WaitKind wait = WaitKind::None;
  double until = 0.0;
  int64_t frame = 0;  // frame in which the wait began
  std::function<bool()> condition;
  bool conditionValue = true;  // WaitUntil resumes when condition() == conditionValue
  Ref<Component> owner;
  bool hasOwner = false;
  bool done = false;
  bool stopped = false;
};

// Handle to a running sequence; stopping a finished one does nothing.
struct SequenceHandle {
  uint64_t id = 0;
  bool operator==(const SequenceHandle&) const = default;
  explicit operator bool() const { return id != 0; }
};

// Waits. Game seconds follow the time scale; real seconds do not.
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};
struct WaitSeconds : WaitBase {
  double seconds;
  explicit WaitSeconds(double s) : seconds(s) {}
  void await_suspend(Co::Handle h) const;
};
struct WaitRealSeconds : WaitBase {
  double seconds;
  explicit WaitRealSeconds(double s) : seconds(s) {}
  void await_suspend(Co::Handle h) const;
};
struct NextFrame : WaitBase {
  void await_suspend(Co::Handle h) const;
};
struct EndOfFrame : WaitBase {
  void await_suspend(Co::Handle h) const;
};
struct NextPhysicsStep : WaitBase {
  void await_suspend(Co::Handle h) const;
};
struct WaitUntil : WaitBase {
  std::function<bool()> pred;
  explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
  bool await_ready() const { return pred(); }
  void await_suspend(Co::Handle h) const;
};
struct WaitWhile : WaitBase {
  std::function<bool()> pred;
  explicit WaitWhile(std::function<bool()> p) : pred(std::move(p)) {}
  bool await_ready() const { return !pred(); }
  void await_suspend(Co::Handle h) const;
};

// Runs every sequence of one world. The world calls the Resume* functions at their places in the
// frame.
class SequenceScheduler {
 public:
  ~SequenceScheduler();
  SequenceHandle Start(Co co, Component* owner);
  void Stop(SequenceHandle h);
  void StopOwnedBy(const Component* owner);
  void StopAll();
  bool IsRunning(SequenceHandle h) const;
  size_t RunningCount() const;

  void ResumeAfterUpdate();  // time waits, next frame, conditions
  void ResumePhysicsStep();
  void ResumeEndOfFrame();

  // Used by the wait awaiters while a sequence runs.
  static SequenceState* Running();

 private:
  void Resume(SequenceState& s);
  void Collect();
  std::vector<std::unique_ptr<SequenceState>> states_;
  uint64_t nextId_ = 1;
  int depth_ = 0;
};

}  // namespace bf
