#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/ScriptedInput.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"

namespace bf {
class World;
class SceneObject;
class Window;
}

namespace bf::app {

class Bot;
class Recorder;
class Watchdog;

// Screen-pixel centre of an interface element; false when the object has no rectangle.
bool ScreenCentreOf(SceneObject* element, Vec2& centre);

// Runs the game, windowed or headless, until the frame/time limit, a quit event or the window
// closes. Returns the process exit code.
class Runner {
 public:
  explicit Runner(Options options);
  ~Runner();
  int Run();

 private:
  bool Setup(std::string& error);
  bool LoadReplay(std::string& error);
  bool Deterministic() const;
  void DispatchDueEvents();
  void Dispatch(const ScriptEvent& e);
  void PressElement(const ScriptEvent& e);
  void NoteScreenSize();
  bool ShouldStop() const;
  void WriteState();

  Options opt_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<World> world_;
  std::unique_ptr<Bot> bot_;
  std::unique_ptr<Watchdog> watchdog_;
  std::unique_ptr<Recorder> recorder_;
  std::vector<double> replayFrames_;
  WallClock::TimePoint wallStart_;  // the local clock at the start (a replay's: the recorded one)
  int recordedWidth_ = 0, recordedHeight_ = 0;  // the screen size the recording last gave
  bool startLevelApplied_ = false;
  bool startXApplied_ = false;
  std::vector<ScriptEvent> script_;
  size_t nextEvent_ = 0;
  std::vector<std::string> keysToRelease_;
  bool stop_ = false;
  bool quitInTransition_ = false;
  double nextStateWrite_ = 0.0;  // --state-every: unscaled time of the next snapshot  // a "quit transition" line is due
  int exitCode_ = 0;
  int setupExitCode_ = 2;  // a run that cannot start: a usage error, or 1 for want of a display
};

}  // namespace bf::app
