#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace bf {

class Component;

// Named one-shot timers. A timer may belong to a component (it ends with it); a name may be
// pending several times, and cancelling a name cancels all of them for that owner.
class TimerSet {
 public:
  void Start(const std::string& name, double seconds, std::function<void()> fn, bool realTime = false,
             Component* owner = nullptr);
  void Cancel(const std::string& name, const Component* owner = nullptr);
  bool IsPending(const std::string& name, const Component* owner = nullptr) const;
  void CancelOwnedBy(const Component* owner);
  void Clear() { timers_.clear(); }
  size_t Count() const { return timers_.size(); }

  // Fires due timers, in the order they fall due.
  void Tick(double gameNow, double realNow);

 private:
  struct Timer {
    std::string name;
    double due;
    bool realTime;
    std::function<void()> fn;
    Ref<Component> owner;
    bool hasOwner;
    bool cancelled = false;
    uint64_t order;
  };
  std::vector<Timer> timers_;
  double lastGame_ = 0.0, lastReal_ = 0.0;
  uint64_t nextOrder_ = 0;
};

}  // namespace bf
