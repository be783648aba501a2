#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "ads/AdsTypes.h"
#include "analytics/AnalyticsTypes.h"
#include "boot/BootTypes.h"
#include "boot/GameStatics.h"
#include "boot/GlobalGameConfig.h"
#include "persistence/PersistenceTypes.h"
#include "platform/canvas/CanvasTypes.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneFile.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/AtomicFile.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AttributionSdk.h"
#include "platform/services/CloudAnalytics.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/GameAnalyticsSdk.h"
#include "platform/services/Prefs.h"
#include "platform/services/SocialSdk.h"
#include "ui/UiTypes.h"

namespace gametest {

// A local time point, for pinning the wall clock.
inline std::chrono::system_clock::time_point LocalTime(int y, int mo, int d, int h = 10, int mi = 0, int s = 0) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  t.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

// A fresh data folder and start-of-run statics; the world is made by Restart().
// Restart() simulates the end of the process and a new start on the same data folder: the world
// goes away, every static of the game and the services is reset, the stored settings are read
// again from disk.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "bf-game-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dataDir = pattern;
    bf::Application::SetPersistentDataPath(dataDir);
    bf::Application::SetPlatform(bf::EmulatedPlatform::Android);
    RegisterBootTypes();
    RegisterPersistenceTypes();
    RegisterAdsTypes();
    RegisterAnalyticsTypes();
    bf::Resources::SetRoot(BF_DEFAULT_ASSETS_DIR);
    bf::WallClock::Set(LocalTime(2024, 3, 5, 10, 0, 0));
    ResetProcessState();
    world = std::make_unique<bf::World>();
    FastServices();
  }

  // Services answer fast in tests; individual tests slow them down or break them.
  static void FastServices() {
    bf::AdNetworkSettings& ads = bf::AdNetwork::Settings();
    ads.initLatencySeconds = 0.1;
    ads.loadLatencySeconds = 0.1;
    ads.rewardedSeconds = 1.0;
    ads.interstitialSeconds = 1.0;
    ads.closeAfterSeconds = 0.5;
    ads.autoCloseSeconds = 0.5;
    bf::CloudAnalytics::Settings().checkLatencySeconds = 0.0;
  }

  void TearDown() override {
    world.reset();
    ResetProcessState();
    GlobalGameConfig::ForceDebugLog = false;  // a run option: kept across Restart()
    bf::WallClock::Reset();
    bf::Application::SetPersistentDataPath({});
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  void Restart() {
    world.reset();
    ResetProcessState();
    world = std::make_unique<bf::World>();
    FastServices();
  }

  // Removes every file of the data folder (and the stored settings with it).
  void WipeData() {
    bf::Prefs::Reload();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    bf::Prefs::Reload();
  }

  static void ResetProcessState() {
    bf::CloudAnalytics::JoinWorkers();
    bf::AtomicFileFaults::Clear();
    GameStatics::ResetAll();
    bf::AdNetwork::Reset();
    bf::CloudAnalytics::Reset();
    bf::SocialSdk::Reset();
    bf::GameAnalyticsSdk::Reset();
    bf::AttributionSdk::Reset();
    bf::DeviceInfo::Reset();
    bf::Prefs::Reload();
    bf::Log::SetEnabled(true);
  }

  // The build list of the shipped scenes, with an empty main scene: these tests are about the
  // boot, not about what the main scene holds.
  void UseShippedScenes() {
    // The loader scene carries the debug panel's canvas.
    bf::RegisterCanvasTypes();
    RegisterUiTypes();
    std::string error;
    ASSERT_TRUE(bf::LoadBuildList(*world, error)) << error;
    world->SetBuildScene(1, "Main", [](bf::World&, bf::Scene&, std::string&) { return true; });
  }

  // One frame of 1/60 s; the service workers get a moment so that their hand-over is pending.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world->Step(1.0 / 60.0);
      std::this_thread::yield();
    }
  }
  // Steps until pred holds or the frame budget is spent; true when it held.
  template <typename Pred>
  bool StepUntil(Pred pred, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      bf::CloudAnalytics::JoinWorkers();  // completions are then surely queued for the next frame
      Step();
    }
    return pred();
  }

  std::filesystem::path SaveFile() const { return dataDir / "Save" / "PlayerData.cup"; }

  std::filesystem::path dataDir;
  std::unique_ptr<bf::World> world;
};

}  // namespace gametest
