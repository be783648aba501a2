#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace bf::app {

// --max-wall-seconds: the runner's loop asks Expired() every frame and ends the run itself; if a
// frame never returns, the watchdog's own thread ends the process a few seconds later. Either
// way one line goes to stderr and the exit code is 3.
class Watchdog {
 public:
  static constexpr int kExitCode = 3;
  static constexpr double kGraceSeconds = 5.0;

  explicit Watchdog(double seconds);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  bool Expired() const { return std::chrono::steady_clock::now() >= deadline_; }
  double Seconds() const { return seconds_; }

 private:
  double seconds_;
  std::chrono::steady_clock::time_point deadline_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace bf::app
