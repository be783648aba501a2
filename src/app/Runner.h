#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/ScriptedInput.h"

namespace bf {
class World;
}

namespace bf::app {

// Runs the game, windowed or headless, until the frame/time limit, a quit event or the window
// closes. Returns the process exit code.
class Runner {
 public:
  explicit Runner(Options options);
  ~Runner();
  int Run();

 private:
  bool Setup(std::string& error);
  void DispatchDueEvents();
  void Dispatch(const ScriptEvent& e);
  bool ShouldStop() const;
  void WriteState();

  Options opt_;
  std::unique_ptr<World> world_;
  std::vector<ScriptEvent> script_;
  size_t nextEvent_ = 0;
  bool stop_ = false;
  int exitCode_ = 0;
};

}  // namespace bf::app
