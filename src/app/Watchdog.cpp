/*
 * A background thread sleeps until the deadline plus a grace period and ends the process unless
 * the destructor wakes it first.
 */
#include "app/Watchdog.h"

#include <cstdio>
#include <cstdlib>

namespace bf::app {

Watchdog::Watchdog(double seconds)
    : seconds_(seconds),
      deadline_(std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds))) {
  const auto backstop = deadline_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                        std::chrono::duration<double>(kGraceSeconds));
  thread_ = std::thread([this, backstop] {
    std::unique_lock lock(mutex_);
    // The predicate guards against spurious wakeups; true means the destructor ran in time.
    if (wake_.wait_until(lock, backstop, [this] { return done_; })) return;
    std::fprintf(stderr, "balloon-flight: --max-wall-seconds %g: the run did not end in time (stuck in a frame)\n",
                 seconds_);
    std::fflush(stderr);
    // _Exit runs no destructors or exit handlers, which could block on the stuck main thread.
    std::_Exit(kExitCode);
  });
}

Watchdog::~Watchdog() {
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

}  // namespace bf::app
