/*
 * Passes callbacks between threads through a vector guarded by a mutex, which the dispatcher
 * empties once per frame.
 */
#include "platform/services/MainThreadQueue.h"

#include "platform/core/World.h"

namespace bf {

void MainThreadQueue::Post(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(mutex_);
  items_.push_back(std::move(fn));
}

size_t MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The swap lets callbacks run with the lock released; a callback that calls Post would
    // otherwise lock the same non-recursive mutex twice.
    batch.swap(items_);
  }
  for (auto& fn : batch)
    if (fn) fn();
  return batch.size();
}

size_t MainThreadQueue::Pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return items_.size();
}

// Records the constructing thread as the main one, so the first QueueOf for a world belongs on the
// main thread.
MainThreadDispatcher::MainThreadDispatcher()
    : queue_(std::make_shared<MainThreadQueue>()), mainThread_(std::this_thread::get_id()) {}

void MainThreadDispatcher::BeginFrame() { queue_->Drain(); }

std::shared_ptr<MainThreadQueue> MainThreadDispatcher::QueueOf(World& world) {
  return world.GetOrAddSystem<MainThreadDispatcher>()->Queue();
}

}  // namespace bf
