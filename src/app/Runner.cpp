#include "app/Runner.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/Bot.h"
#include "app/DataFolder.h"
#include "app/GameSetup.h"
#include "app/Numbers.h"
#include "app/Recording.h"
#include "app/ScreenState.h"
#include "app/Watchdog.h"
#include "app/WindowPlacement.h"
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
#include "platform/sound/AudioSystem.h"
#include "persistence/PlayerDataManager.h"
#include "persistence/SaveTrouble.h"
#include "platform/io/BoundedRead.h"
#include "platform/services/Prefs.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/CloudAnalytics.h"

namespace bf::app {

namespace {

// The ad network's shipped behaviour, then what the options change.
bool SetupAdNetwork(const Options& opt, std::string& error) {
  AdNetwork::Reset();
  AdNetworkSettings& ads = AdNetwork::Settings();
  const std::string path = Resources::Root() + "/Services/AdNetwork.json";
  if (!LoadAdNetworkSettingsFile(path, ads, error)) return false;
  if (opt.adFill) ads.fillRate = *opt.adFill;
  if (opt.consentApplies) ads.consent = ConsentDialogState::Applies;
  return true;
}

}  // namespace

Runner::Runner(Options options) : opt_(std::move(options)) {}
Runner::~Runner() {
  ReleaseClock();
  if (replayFolder_.empty()) return;
  // The replay's own folder goes with the run; nothing of it is the player's.
  world_.reset();
  Prefs::Save();
  std::error_code ec;
  std::filesystem::remove_all(replayFolder_, ec);
}

bool Runner::UseFreshFolderForReplay(std::string& error) {
  const std::filesystem::path folder = Application::PersistentDataPath();
  std::error_code ec;
  const bool fresh = !std::filesystem::exists(folder, ec) || std::filesystem::is_empty(folder, ec);
  if (fresh) return true;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "balloon-flight-replay-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    error = "--replay: cannot make a temporary data folder: " + std::string(std::strerror(errno));
    return false;
  }
  replayFolder_ = pattern;
  std::fprintf(stderr,
               "balloon-flight: --replay: %s holds a player's data, so the replay plays in the fresh folder %s "
               "(--replay-in-data-dir plays in it)\n",
               folder.c_str(), pattern.c_str());
  Application::SetPersistentDataPath(replayFolder_);
  return true;
}

bool Runner::Setup(std::string& error) {
  if (!opt_.inputFile.empty() && !LoadScript(opt_.inputFile, script_, error)) return false;
  if (!opt_.replayFile.empty() && !LoadReplay(error)) return false;
  if (!opt_.assetsDir.empty()) Resources::SetRoot(opt_.assetsDir);
  if (!opt_.dataDir.empty()) Application::SetPersistentDataPath(opt_.dataDir);
  // A replay must not write its recorded progress over a player's.
  if (!opt_.replayFile.empty() && !opt_.replayInDataDir && !UseFreshFolderForReplay(error)) return false;
  existingSave_ = PathKind(Application::PersistentDataPath() / "Save" / "PlayerData.cup") != "missing" ||
                  PathKind(Application::PersistentDataPath() / "Save" / "PlayerData.cup.prev") != "missing";
  SaveTrouble::Terminal = [](const std::string& line) {
    std::fprintf(stderr, "balloon-flight: warning: %s\n", line.c_str());
  };
  // A data folder that cannot be made or written does not stop the game: it plays on with its
  // progress in memory, and every save moment tries again.
  if (auto why = CheckDataFolder(Application::PersistentDataPath()))
    std::fprintf(stderr, "balloon-flight: warning: %s; progress will not be saved\n", why->c_str());
  if (auto p = ParsePlatform(opt_.platform)) Application::SetPlatform(*p);
  if (!opt_.language.empty()) Application::SetSystemLanguage(opt_.language);
  // Quiet until the configuration says otherwise; --debug keeps the log on for the whole run.
  GlobalGameConfig::ForceDebugLog = opt_.debug;
  Log::SetEnabled(opt_.debug);
  const unsigned long seed = opt_.seed.value_or(opt_.headless ? 1 : static_cast<unsigned long>(time(nullptr)));
  Random::InitState(seed);

  if (Deterministic()) {
    // Headless, fixed-step, recorded and replayed runs are deterministic: the cloud start-up
    // check finishes within the frame that started it (its worker is joined after every frame)
    // and lands on the next one.
    CloudAnalytics::Settings().checkLatencySeconds = 0.0;
  }
  if (!opt_.recordFile.empty()) {
    recorder_ = std::make_unique<Recorder>(opt_.recordFile);
    RecordingHeader& h = recorder_->header;
    h.version = std::string(Application::VersionText());
    h.seed = seed;
    h.level = opt_.level.value_or(-1);
    h.platform = std::string(PlatformName(Application::Platform()));
    h.width = opt_.windowWidth;
    h.height = opt_.windowHeight;
    h.variableStep = !replayFrames_.empty() || (!opt_.headless && !opt_.fixedStep);
    h.clockNanos = std::chrono::duration_cast<std::chrono::nanoseconds>(wallStart_.time_since_epoch()).count();
    recordedWidth_ = h.width;
    recordedHeight_ = h.height;
  }
  if (!SetupAdNetwork(opt_, error)) return false;
  if (!opt_.screenshot.empty() && opt_.headless) {
    error = "--screenshot needs a window (run without --headless, under xvfb-run when there is no display)";
    return false;
  }
  if (!opt_.headless) {
    window_ = std::make_unique<Window>();
    std::string windowError;
    if (!window_->Open(DesktopWindowSettings(opt_), &windowError)) {
      if (window_->NoDisplay()) {
        error = windowError + ": the game needs a window; use --headless to run without one";
        setupExitCode_ = 1;
      } else {
        error = "cannot open a window: " + windowError + " (use --headless to run without one)";
      }
      return false;
    }
    window_->SetQuitCallback([this] { stop_ = true; });
    // Leaving the window is the phone's background: the game pauses (and saves) as it does there.
    window_->SetPauseCallback([this](bool paused) {
      SetPaused(paused);
      if (paused && window_) RememberWindowPlacement(opt_, *window_);
    });
  } else {
    Screen::SetSize(opt_.windowWidth, opt_.windowHeight);
  }
  RegisterAllTypes();
  world_ = std::make_unique<World>();
  InstallSystems(*world_, opt_, window_.get());
  if (auto* audio = world_->GetSystem<AudioSystem>(); window_ && audio && audio->Device().Backend() == AudioBackend::Null)
    std::fprintf(stderr, "balloon-flight: no sound device found; playing without sound\n");
  if (!opt_.audioOut.empty()) {
    auto* audio = world_->GetSystem<AudioSystem>();
    if (!audio || !audio->Device().IsCapturing()) {
      error = "--audio-out " + opt_.audioOut + ": cannot create the file (does its folder exist?)";
      return false;
    }
  }
  std::string listError;
  if (!LoadBuildList(*world_, listError)) {
    error = listError;
    return false;
  }
  AddStateFields();
  if (opt_.autoplay) {
    Bot::Settings bs = Bot::ForSkill(opt_.autoplaySkill, opt_.seed.value_or(1));
    if (auto profile = FindBotProfile(opt_.autoplayProfile)) {
      bs = Bot::ForProfile(*profile, opt_.seed.value_or(1));
      StateReport::Set("botProfile", [j = nlohmann::json::parse(BotProfileJson(*profile))] { return j; });
    }
    bs.tapperPeriod = opt_.autoplayTapper;
    bot_ = std::make_unique<Bot>(bs);
  }
  if (recorder_)
    Input::SetInjectionObserver([this](const Input::Injected& e) {
      recorder_->Observe(world_->time.unscaledTime, e, Screen::Width(), Screen::Height());
    });
  StateReport::Set("frame", [this] { return world_->time.frameCount; });
  StateReport::Set("gameTime", [this] { return world_->time.time; });
  StateReport::Set("activeScene", [this] { return world_->ActiveScene().BuildIndex(); });
  StateReport::Set("activeSceneName", [this] { return world_->ActiveScene().Name(); });
  StateReport::Set("platform", [] { return nlohmann::json(std::string(PlatformName(Application::Platform()))); });
  StateReport::Set("objects", [this] { return world_->ObjectCount(); });
  return true;
}

bool Runner::Deterministic() const {
  return opt_.headless || opt_.fixedStep || !opt_.recordFile.empty() || !opt_.replayFile.empty();
}

bool Runner::LoadReplay(std::string& error) {
  RecordingHeader h;
  if (!ReadHeader(opt_.replayFile, h, error) || !LoadScript(opt_.replayFile, script_, error)) return false;
  // Frame times lead the clock; everything else is input as usual.
  for (const ScriptEvent& e : script_)
    if (e.kind == ScriptEvent::Kind::Frame) replayFrames_.push_back(e.dt);
  std::erase_if(script_, [](const ScriptEvent& e) { return e.kind == ScriptEvent::Kind::Frame; });
  if (h.variableStep && replayFrames_.empty()) {
    error = opt_.replayFile + ": a variable-step recording without its frame times";
    return false;
  }
  // The local clock starts where the recorded run's did: the install date, the daily calendar's
  // days and the reminders' windows are the recorded ones, whenever the replay runs.
  if (h.clockNanos) {
    wallStart_ = WallClock::TimePoint(
        std::chrono::duration_cast<WallClock::TimePoint::duration>(std::chrono::nanoseconds(*h.clockNanos)));
    WallClock::Set(wallStart_);
  }
  const std::string ours(Application::VersionText());
  if (h.version != ours)
    std::fprintf(stderr, "balloon-flight: warning: %s was recorded by version %s, this is %s; playing it anyway\n",
                 opt_.replayFile.c_str(), h.version.c_str(), ours.c_str());
  // The recording's own conditions, where the command line does not name others.
  if (!opt_.seed) opt_.seed = h.seed;
  if (!opt_.level && h.level >= 0) opt_.level = h.level;
  if (!opt_.platformSet) opt_.platform = h.platform;
  if (!opt_.windowSet) opt_.windowWidth = h.width, opt_.windowHeight = h.height;
  return true;
}

void Runner::Dispatch(const ScriptEvent& e) {
  const double now = world_->time.unscaledTime;
  switch (e.kind) {
    case ScriptEvent::Kind::Pause:
      if (recorder_) recorder_->Add(now, "pause");
      world_->SetPaused(true);
      break;
    case ScriptEvent::Kind::Resume:
      if (recorder_) recorder_->Add(now, "resume");
      world_->SetPaused(false);
      break;
    case ScriptEvent::Kind::Quit: stop_ = true; break;
    case ScriptEvent::Kind::QuitInTransition: quitInTransition_ = true; break;
    case ScriptEvent::Kind::Resize:
      if (window_)
        window_->SetSize(e.width, e.height);
      else
        Screen::SetSize(e.width, e.height);
      break;
    case ScriptEvent::Kind::Frame: break;  // read by the clock
    case ScriptEvent::Kind::Tap:
      Input::InjectTap(Vec2(static_cast<float>(e.x * Screen::Width()), static_cast<float>(e.y * Screen::Height())));
      break;
    case ScriptEvent::Kind::Down:
    case ScriptEvent::Kind::Up: {
      const Vec2 px(static_cast<float>(e.x * Screen::Width()), static_cast<float>(e.y * Screen::Height()));
      if (e.kind == ScriptEvent::Kind::Down) {
        if (e.pointer == Input::kMousePointerId) Input::InjectPointerMove(e.pointer, px);
        Input::InjectPointerDown(e.pointer, px);
      } else {
        Input::InjectPointerUp(e.pointer, px);
      }
      break;
    }
    case ScriptEvent::Kind::Release: Input::ReleaseAll(); break;
    case ScriptEvent::Kind::Key:
      Input::InjectKey(e.text, true);
      keysToRelease_.push_back(e.text);
      break;
    case ScriptEvent::Kind::Press:
      // Kept as the press, not as the tap it makes.
      if (recorder_) recorder_->Add(now, "press " + e.text);
      if (recorder_) recorder_->Suppress(true);
      PressElement(e);
      if (recorder_) recorder_->Suppress(false);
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
    Log::Error("input line " + std::to_string(e.line) + ": no active element \"" + Excerpt(path) + "\"");
    return;
  }
  Vec2 centre;
  if (!ScreenCentreOf(target, centre)) {
    Log::Error("input line " + std::to_string(e.line) + ": \"" + Excerpt(path) + "\" is not an interface element");
    return;
  }
  Input::InjectTap(centre);
}

void Runner::NoteScreenSize() {
  // A window resized by the player, by a script or by the resolution setting changes what a tap
  // hits and what the camera sees: the replay must resize at the same moment, before the input
  // that follows.
  if (!recorder_) return;
  if (Screen::Width() == recordedWidth_ && Screen::Height() == recordedHeight_) return;
  recordedWidth_ = Screen::Width();
  recordedHeight_ = Screen::Height();
  recorder_->Add(world_->time.unscaledTime,
                 "resize " + std::to_string(recordedWidth_) + "x" + std::to_string(recordedHeight_));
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
  // Written aside and renamed: a reader polling the file (--state-every) never sees half of it.
  const std::string aside = opt_.stateOut + ".part";
  std::ofstream out(aside);
  out << j.dump(2) << "\n";
  out.close();
  std::error_code ec;
  if (!out || (std::filesystem::rename(aside, opt_.stateOut, ec), ec)) {
    Log::Error("cannot write " + opt_.stateOut);
    exitCode_ = 1;
  }
}

int Runner::Run() {
  if (auto failed = Start()) return *failed;
  while (Frame()) {
  }
  return Finish();
}

std::optional<int> Runner::Start() {
  if (opt_.maxWallSeconds) watchdog_ = std::make_unique<Watchdog>(*opt_.maxWallSeconds);
  // In a deterministic run the local clock follows the frames from the first line on, so that
  // what is paced by it (interstitials, ad load latencies, reminders) does not depend on how fast
  // the machine draws: a fixed-step window on a slow machine replays its headless twin.
  // Whole microseconds: the finest tick every standard library's system clock has, so that a
  // recording's start reads back the same in the browser build.
  wallStart_ = std::chrono::floor<std::chrono::microseconds>(WallClock::Now());
  pinClock_ = Deterministic();
  if (pinClock_) WallClock::Set(wallStart_);
  std::string error;
  if (!opt_.logFile.empty() && !Log::OpenFile(opt_.logFile)) {
    std::fprintf(stderr, "balloon-flight: %s: cannot open the log file\n", opt_.logFile.c_str());
    ReleaseClock();
    return 2;
  }
  if (!Setup(error)) {
    std::fprintf(stderr, "balloon-flight: %s\n", error.c_str());
    ReleaseClock();
    return setupExitCode_;
  }
  Log::ResetErrorCount();
  if (!world_->LoadScene(0)) {
    std::fprintf(stderr, "balloon-flight: %s\n", world_->LastError().c_str());
    ReleaseClock();
    return 1;
  }
  useFixedClock_ = opt_.headless || opt_.fixedStep;
  realClock_.NextFrameSeconds();
  return std::nullopt;
}

void Runner::ReleaseClock() {
  if (pinClock_) WallClock::Reset();
  pinClock_ = false;
}

bool Runner::Frame() {
  constexpr double frameSeconds = 1.0 / 60.0;
  if (ShouldStop()) return false;
  if (pinClock_)
    WallClock::Set(wallStart_ + std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::duration<double>(world_->time.unscaledTime)));
  if (window_ && !window_->PumpEvents()) return false;
  NoteScreenSize();
  DispatchDueEvents();
  NoteScreenSize();
  if (ShouldStop()) return false;
  // The bot presses like a player: its taps land in the input queue before the frame reads it.
  if (bot_) bot_->Think();
  // A replay of a variable-step run steps by the recorded frame times, in a window or not.
  double dt = useFixedClock_ ? frameSeconds : realClock_.NextFrameSeconds();
  if (replayFrame_ < replayFrames_.size()) dt = replayFrames_[replayFrame_++];
  if (recorder_ && recorder_->header.variableStep) recorder_->Frame(world_->time.unscaledTime, dt);
  world_->Step(dt);
  if (window_) window_->Present();
  if (Deterministic()) CloudAnalytics::JoinWorkers();
  // A scene that did not load lacks something the game cannot run without (what can be left out
  // or shown as a placeholder never fails a scene): one line, and the run ends.
  if (!world_->LastError().empty()) {
    std::fprintf(stderr, "balloon-flight: cannot go on without it: %s\n", world_->LastError().c_str());
    exitCode_ = 1;
    return false;
  }
  if (!startLevelApplied_) startLevelApplied_ = ApplyStartLevel(opt_, existingSave_);
  if (!startXApplied_) startXApplied_ = ApplyStartX(opt_);
  if (recorder_ && recorder_->header.level < 0 && PlayerDataManager::HasPlayerData())
    recorder_->header.level = PlayerDataManager::playerData().CommonData.levelIndex;
  if (quitInTransition_ && ScreenInTransition()) stop_ = true;
  for (auto& k : keysToRelease_) Input::InjectKey(k, false);
  keysToRelease_.clear();
  if (opt_.stateEvery && world_->time.unscaledTime + 1e-9 >= nextStateWrite_) {
    WriteState();
    while (nextStateWrite_ <= world_->time.unscaledTime + 1e-9) nextStateWrite_ += *opt_.stateEvery;
  }
  return true;
}

void Runner::SetPaused(bool paused) {
  if (!world_) return;
  if (recorder_) recorder_->Add(world_->time.unscaledTime, paused ? "pause" : "resume");
  world_->SetPaused(paused);
}

void Runner::Press(const std::string& path) {
  if (!world_) return;
  ScriptEvent e;
  e.kind = ScriptEvent::Kind::Press;
  e.text = path;
  Dispatch(e);
}

void Runner::Key(const std::string& name) {
  if (!world_) return;
  ScriptEvent e;
  e.kind = ScriptEvent::Kind::Key;
  e.text = name;
  Dispatch(e);
}

nlohmann::json Runner::Snapshot() const { return StateReport::Collect(); }

int Runner::Finish() {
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
  if (recorder_) {
    Input::SetInjectionObserver(nullptr);
    if (std::string why; !recorder_->Finish(world_->time.unscaledTime, why)) {
      Log::Error(why);
      exitCode_ = 1;
    }
  }
  if (window_) RememberWindowPlacement(opt_, *window_);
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
  if (!opt_.logFile.empty()) {
    Log::CloseFile();
    // A log that stopped taking lines (a full disk, /dev/full) is a failed run, not a quiet one.
    if (const std::string why = Log::FileError(); !why.empty()) {
      std::fprintf(stderr, "balloon-flight: %s: cannot write the log file: %s\n", opt_.logFile.c_str(), why.c_str());
      exitCode_ = exitCode_ ? exitCode_ : 1;
    }
  }
  ReleaseClock();
  return exitCode_;
}

}  // namespace bf::app
