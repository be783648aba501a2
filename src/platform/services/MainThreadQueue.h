#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace bf {

class World;

// Work handed to the main thread by other threads (service completions). Post may be called from
// any thread; Drain runs on the main thread, in posting order.
class MainThreadQueue {
 public:
  void Post(std::function<void()> fn);
  // Runs what was posted before the call; work posted while draining waits for the next drain.
  size_t Drain();
  size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> items_;
};

// Drains the world's main-thread queue at the start of every frame. Installed on demand by the
// first service that needs a hand-over; workers keep only a weak reference, so work posted after
// the world is gone is dropped.
class MainThreadDispatcher : public EngineSystem {
 public:
  MainThreadDispatcher();
  void BeginFrame() override;
  int Order() const override { return -100; }
  const std::shared_ptr<MainThreadQueue>& Queue() const { return queue_; }
  std::thread::id MainThreadId() const { return mainThread_; }

  // The queue of the world, installing the dispatcher when it is missing.
  static std::shared_ptr<MainThreadQueue> QueueOf(World& world);

 private:
  std::shared_ptr<MainThreadQueue> queue_;
  std::thread::id mainThread_;
};

}  // namespace bf
