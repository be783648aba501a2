#include "app/Runner.h"

#include <filesystem>
#include <fstream>

#include "app/Bot.h"
#include "app/DataFolder.h"
#include "app/GameSetup.h"
#include "app/Watchdog.h"
#include "boot/GlobalGameConfig.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneFile.h"
#include "platform/core/StateReport.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/services/CloudAnalytics.h"

namespace bf::app {

Runner::Runner(Options options) : opt_(std::move(options)) {}
Runner::~Runner() = default;

bool Runner::Setup(std::string& error) {
  if (!opt_.inputFile.empty() && !LoadScript(opt_.inputFile, script_, error)) return false;
  if (!opt_.assetsDir.empty()) Resources::SetRoot(opt_.assetsDir);
  if (!opt_.dataDir.empty()) Application::SetPersistentDataPath(opt_.dataDir);
  // A data folder that cannot be made or written does not stop the game: it plays on with its
  // progress in memory, and every save moment tries again.
  if (auto why = CheckDataFolder(Application::PersistentDataPath()))
    std::fprintf(stderr, "balloon-flight: warning: %s; progress will not be saved\n", why->c_str());
  if (auto p = ParsePlatform(opt_.platform)) Application::SetPlatform(*p);
  if (!opt_.language.empty()) Application::SetSystemLanguage(opt_.language);
  // Quiet until the configuration says otherwise; --debug keeps the log on for the whole run.
  GlobalGameConfig::ForceDebugLog = opt_.debug;
  Log::SetEnabled(opt_.debug);
  Random::InitState(opt_.seed.value_or(opt_.headless ? 1 : static_cast<unsigned long>(time(nullptr))));

  if (opt_.headless) {
    // Headless runs are deterministic: the cloud start-up check finishes within the frame that
    // started it (its worker is joined after every frame) and lands on the next one.
    CloudAnalytics::Settings().checkLatencySeconds = 0.0;
  }
  if (!opt_.screenshot.empty() && opt_.headless) {
    error = "--screenshot needs a window (run without --headless, under xvfb-run when there is no display)";
    return false;
  }
  if (!opt_.headless) {
    window_ = std::make_unique<Window>();
    WindowSettings ws;
    ws.width = opt_.windowWidth;
    ws.height = opt_.windowHeight;
    std::string windowError;
    if (!window_->Open(ws, &windowError)) {
      error = "cannot open a window: " + windowError + " (use --headless to run without one)";
      return false;
    }
    window_->SetQuitCallback([this] { stop_ = true; });
    window_->SetPauseCallback([this](bool paused) {
      if (world_) world_->SetPaused(paused);
    });
  } else {
    Screen::SetSize(opt_.windowWidth, opt_.windowHeight);
  }
  RegisterAllTypes();
  world_ = std::make_unique<World>();
  InstallSystems(*world_, opt_, window_.get());
  std::string listError;
  if (!LoadBuildList(*world_, listError)) {
    error = listError;
    return false;
  }
  AddStateFields();
  if (opt_.autoplay) bot_ = std::make_unique<Bot>();
  StateReport::Set("frame", [this] { return world_->time.frameCount; });
  StateReport::Set("gameTime", [this] { return world_->time.time; });
  StateReport::Set("activeScene", [this] { return world_->ActiveScene().BuildIndex(); });
  StateReport::Set("activeSceneName", [this] { return world_->ActiveScene().Name(); });
  StateReport::Set("platform", [] { return nlohmann::json(std::string(PlatformName(Application::Platform()))); });
  StateReport::Set("objects", [this] { return world_->ObjectCount(); });
  return true;
}

void Runner::Dispatch(const ScriptEvent& e) {
  switch (e.kind) {
    case ScriptEvent::Kind::Pause: world_->SetPaused(true); break;
    case ScriptEvent::Kind::Resume: world_->SetPaused(false); break;
    case ScriptEvent::Kind::Quit: stop_ = true; break;
    case ScriptEvent::Kind::Tap:
      Input::InjectTap(Vec2(e.x * Screen::Width(), e.y * Screen::Height()));
      break;
    case ScriptEvent::Kind::Key:
      Input::InjectKey(e.text, true);
      keysToRelease_.push_back(e.text);
      break;
    case ScriptEvent::Kind::Press:
      PressElement(e);
      break;
  }
}

void Runner::DispatchDueEvents() {
  // Script times are real seconds since start, so a paused game (time scale 0) still gets them.
  const double now = world_->time.unscaledTime;
  while (nextEvent_ < script_.size() && script_[nextEvent_].time <= now + 1e-9) Dispatch(script_[nextEvent_++]);
}

void Runner::PressElement(const ScriptEvent& e) {
  // An element is pressed by tapping the centre of its rectangle, through the same input path
  // as a finger.
  SceneObject* target = nullptr;
  const std::string& path = e.text;
  const size_t slash = path.find('/');
  if (SceneObject* root = world_->FindObjectByName(path.substr(0, slash)))
    target = slash == std::string::npos ? root : root->Find(path.substr(slash + 1));
  if (!target || !target->ActiveInHierarchy()) {
    Log::Error("input line " + std::to_string(e.line) + ": no active element \"" + path + "\"");
    return;
  }
  Vec2 centre;
  if (!ScreenCentreOf(target, centre)) {
    Log::Error("input line " + std::to_string(e.line) + ": \"" + path + "\" is not an interface element");
    return;
  }
  Input::InjectTap(centre);
}

bool Runner::ShouldStop() const {
  if (stop_ || world_->QuitRequested()) return true;
  if (opt_.frames && world_->time.frameCount >= *opt_.frames) return true;
  // Unscaled time, so that a paused or slowed game still ends.
  if (opt_.seconds && world_->time.unscaledTime + 1e-9 >= *opt_.seconds) return true;
  if (watchdog_ && watchdog_->Expired()) return true;
  return false;
}

void Runner::WriteState() {
  if (opt_.stateOut.empty()) return;
  auto j = StateReport::Collect();
  std::ofstream out(opt_.stateOut);
  out << j.dump(2) << "\n";
  if (!out) {
    Log::Error("cannot write " + opt_.stateOut);
    exitCode_ = 1;
  }
}

int Runner::Run() {
  if (opt_.maxWallSeconds) watchdog_ = std::make_unique<Watchdog>(*opt_.maxWallSeconds);
  std::string error;
  if (!opt_.logFile.empty() && !Log::OpenFile(opt_.logFile)) {
    std::fprintf(stderr, "balloon-flight: %s: cannot open the log file\n", opt_.logFile.c_str());
    return 2;
  }
  if (!Setup(error)) {
    std::fprintf(stderr, "balloon-flight: %s\n", error.c_str());
    return 2;
  }
  Log::ResetErrorCount();
  if (!world_->LoadScene(0)) {
    std::fprintf(stderr, "balloon-flight: %s\n", world_->LastError().c_str());
    return 1;
  }
  const double frameSeconds = 1.0 / 60.0;
  FixedFrameClock fixedClock(frameSeconds);
  RealFrameClock realClock;
  FrameClock& clock = (opt_.headless || opt_.fixedStep) ? static_cast<FrameClock&>(fixedClock) : realClock;
  clock.NextFrameSeconds();
  while (!ShouldStop()) {
    if (window_ && !window_->PumpEvents()) break;
    DispatchDueEvents();
    if (ShouldStop()) break;
    // The bot presses like a player: its taps land in the input queue before the frame reads it.
    if (bot_) bot_->Think();
    world_->Step((opt_.headless || opt_.fixedStep) ? frameSeconds : clock.NextFrameSeconds());
    if (window_) window_->Present();
    if (opt_.headless) CloudAnalytics::JoinWorkers();
    if (!startLevelApplied_) startLevelApplied_ = ApplyStartLevel(opt_);
    for (auto& k : keysToRelease_) Input::InjectKey(k, false);
    keysToRelease_.clear();
  }
  if (watchdog_ && watchdog_->Expired()) {
    std::fprintf(stderr, "balloon-flight: --max-wall-seconds %g: stopped after %lld frames, %.2f s of unscaled time\n",
                 watchdog_->Seconds(), static_cast<long long>(world_->time.frameCount), world_->time.unscaledTime);
    exitCode_ = Watchdog::kExitCode;
  }
  if (!opt_.screenshot.empty()) {
    auto* render = world_->GetSystem<RenderSystem>();
    if (!render || !render->SaveScreenshot(opt_.screenshot)) {
      Log::Error("cannot write the screenshot " + opt_.screenshot);
      exitCode_ = 1;
    }
  }
  // The snapshot is taken before quitting: the managers let go of their instances on quit.
  WriteState();
  world_->Quit();
  if (Log::ErrorCount() > 0) {
    std::fprintf(stderr, "balloon-flight: %d engine error(s) logged\n", Log::ErrorCount());
    exitCode_ = exitCode_ ? exitCode_ : 1;
  }
  Log::Info("Ran " + std::to_string(world_->time.frameCount) + " frames, " +
            std::to_string(world_->time.time) + " s of game time, " +
            std::to_string(world_->time.unscaledTime) + " s unscaled");
  bot_.reset();
  world_.reset();
  window_.reset();
  StateReport::Clear();
  return exitCode_;
}

}  // namespace bf::app
