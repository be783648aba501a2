// The game itself, headless, with the world built as the runner builds it: one frame of busy
// play, and a whole level played by the bot.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/Bot.h"
#include "app/GameSetup.h"
#include "app/GameState.h"
#include "app/Options.h"
#include "boot/GameStatics.h"
#include "flight/Ballon.h"
#include "flight/BallonManager.h"
#include "flight/FakePlayer.h"
#include "level/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneFile.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AttributionSdk.h"
#include "platform/services/CloudAnalytics.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/GameAnalyticsSdk.h"
#include "platform/services/Prefs.h"
#include "platform/services/SocialSdk.h"
#include "ui/Uimanager.h"

using namespace bf;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// One headless game from the boot scene on, as `balloon-flight --headless --level N` runs it
// (optionally with --autoplay). Several of them run one after the other in this process, so the
// process-wide state of the game and the service stand-ins starts afresh for each. The local
// clock follows the frames as in the runner, so what it paces (interstitials, ad loads) comes
// at the same frames however fast the machine plays.
class HeadlessGame {
 public:
  HeadlessGame(int level, bool autoplay) {
    dataDir_ = std::filesystem::temp_directory_path() / ("bf-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    ResetProcess();
    Log::SetEnabled(false);
    Application::SetPersistentDataPath(dataDir_.string());
    CloudAnalytics::Settings().checkLatencySeconds = 0.0;
    Random::InitState(1);
    wallStart_ = std::chrono::floor<std::chrono::microseconds>(WallClock::Now());
    WallClock::Set(wallStart_);
    options_.headless = true;
    options_.level = level;
    options_.autoplay = autoplay;
    Screen::SetSize(options_.windowWidth, options_.windowHeight);
    app::RegisterAllTypes();
    world_ = std::make_unique<World>();
    app::InstallSystems(*world_, options_, nullptr);
    std::string error;
    ok_ = LoadBuildList(*world_, error) && world_->LoadScene(0);
    if (autoplay) bot_ = std::make_unique<app::Bot>();
  }
  ~HeadlessGame() {
    bot_.reset();
    world_.reset();
    ResetProcess();
    Application::SetPersistentDataPath({});
    WallClock::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  bool Ok() const { return ok_; }
  World& GetWorld() { return *world_; }

  // One frame of the runner's loop.
  void Step() {
    WallClock::Set(wallStart_ + std::chrono::duration_cast<std::chrono::microseconds>(
                                    std::chrono::duration<double>(world_->time.unscaledTime)));
    if (bot_) bot_->Think();
    world_->Step(kFrame);
    CloudAnalytics::JoinWorkers();
    if (!levelSet_) levelSet_ = app::ApplyStartLevel(options_);
  }
  template <typename Pred>
  bool StepUntil(Pred pred, int maxFrames) {
    for (int i = 0; i < maxFrames && !pred(); ++i) Step();
    return pred();
  }

  bool InPlay() {
    if (world_->ActiveScene().BuildIndex() == 0 || !world_->FindFirst<Uimanager>()) return false;
    return Uimanager::Instance()->currenScreen == SCREEN_TYPE::Hud;
  }

 private:
  static void ResetProcess() {
    CloudAnalytics::JoinWorkers();
    GameStatics::ResetAll();
    AdNetwork::Reset();
    CloudAnalytics::Reset();
    SocialSdk::Reset();
    GameAnalyticsSdk::Reset();
    AttributionSdk::Reset();
    DeviceInfo::Reset();
    Prefs::Reload();
    Input::Reset();
  }

  std::filesystem::path dataDir_;
  WallClock::TimePoint wallStart_;
  app::Options options_;
  std::unique_ptr<World> world_;
  std::unique_ptr<app::Bot> bot_;
  bool levelSet_ = false;
  bool ok_ = false;
};

// A press on empty sky (no balloon under it) adds a balloon during play.
bool TapSky() {
  Camera* cam = Camera::Main();
  if (!cam) return false;
  for (float fx : {0.85f, 0.7f, 0.95f, 0.6f}) {
    for (float fy : {0.1f, 0.2f, 0.3f}) {
      const Vec2 px(fx * static_cast<float>(Screen::Width()), fy * static_cast<float>(Screen::Height()));
      const Ray r = cam->ScreenPointToRay(px);
      RaycastHit hit;
      if (!Physics::Raycast(r.origin, r.direction, 1e5f, 1 << 9, hit)) {
        Input::InjectTap(px);
        return true;
      }
    }
  }
  return false;
}

// Level_03 (index 5): a normal level with rivals, from the home screen into play with 12
// balloons; false when the game did not get there.
std::unique_ptr<HeadlessGame> StartBusyPlay() {
  auto game = std::make_unique<HeadlessGame>(5, false);
  if (!game->Ok()) return nullptr;
  World& w = game->GetWorld();
  auto levelBuilt = [&] {
    return w.ActiveScene().BuildIndex() != 0 && w.FindFirst<LevelManager>() && LevelManager::Instance()->currentLevel;
  };
  if (!game->StepUntil(levelBuilt, 600)) return nullptr;
  game->Step();
  Input::InjectTap(Vec2(Screen::Width() * 0.5f, Screen::Height() * 0.5f));
  if (!game->StepUntil([&] { return game->InPlay(); }, 60)) return nullptr;
  BallonManager* bm = BallonManager::Instance();
  for (int i = 0; i < 400 && bm->list.size() < 12; ++i) {
    if (i % 3 == 0) TapSky();
    game->Step();
  }
  // Past the balloons' growth and the first climb.
  for (int i = 0; i < 90; ++i) game->Step();
  if (bm->list.size() != 12 || bm->fakeList.size() != 2) return nullptr;
  return game;
}

}  // namespace

// One frame of play: the figure under 12 balloons, two rivals with their balloons, coins,
// hazards, tweens and physics; everything but drawing. The run is rebuilt (outside the timing)
// when a balloon is lost or the figure nears the end.
static void BM_PlayFrame(benchmark::State& state) {
  auto game = StartBusyPlay();
  if (!game) {
    state.SkipWithError("the game did not reach play with 12 balloons and two rivals");
    return;
  }
  long frames = 0;
  for (auto _ : state) {
    game->Step();
    ++frames;
    BallonManager* bm = BallonManager::Instance();
    SceneObject* hips = bm->GetPlayerHips();
    if (bm->list.size() < 12 || bm->isGameover || !hips || hips->GetTransform().Position().x > 150.0f) {
      state.PauseTiming();
      game.reset();
      game = StartBusyPlay();
      state.ResumeTiming();
      if (!game) {
        state.SkipWithError("the game did not reach play again");
        return;
      }
    }
  }
  state.counters["playerBalloons"] = 12;
  state.counters["rivals"] = 2;
  state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A whole level played headless by the bot from the start of the process's boot to the win
// (`--headless --level N --autoplay`); reports game seconds per wall second.
static void BM_HeadlessLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  double gameSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<HeadlessGame>(level, true);
    state.ResumeTiming();
    if (!game->Ok()) {
      state.SkipWithError("boot failed");
      return;
    }
    World& w = game->GetWorld();
    auto* counters = w.GetSystem<app::RunCounters>();
    const auto start = std::chrono::steady_clock::now();
    const bool won = game->StepUntil([&] { return counters->wins > 0; }, 60 * 600);
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gameSeconds += w.time.time;
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
    if (!won) {
      state.SkipWithError("the bot did not finish the level within 10 minutes of game time");
      return;
    }
  }
  state.counters["gameSeconds"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
  state.counters["realtimeFactor"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_HeadlessLevel)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(3);
