#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"
#include <nlohmann/json.hpp>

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

  // Run() in pieces, for hosts that own the loop (a browser calls Frame once per display frame):
  // Start returns an exit code when the run cannot begin; Frame returns false once the run is
  // over; Finish writes the outputs and returns the exit code.
  std::optional<int> Start();
  bool Frame();
  int Finish();
  // The --state-out snapshot of the running game.
  nlohmann::json Snapshot() const;
  // The application leaves the foreground (a minimised window, a hidden tab) or comes back.
  void SetPaused(bool paused);
  // Presses an interface element by its press path ("Hud/Play/PauseButton"), as an input line does.
  void Press(const std::string& path);
  // A key press for one frame ("back"), as an input line does.
  void Key(const std::string& name);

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
  void ReleaseClock();

  // A replay on a folder with data plays in a fresh temporary one instead (removed at the end).
  bool UseFreshFolderForReplay(std::string& error);

  Options opt_;
  std::filesystem::path replayFolder_;
  bool existingSave_ = false;  // the data folder held a save before this run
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
  bool pinClock_ = false;  // the local clock follows the frames
  bool useFixedClock_ = false;
  RealFrameClock realClock_;
  size_t replayFrame_ = 0;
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
