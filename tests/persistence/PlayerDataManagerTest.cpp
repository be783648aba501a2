/*
 * Checks the life of the player record: creation on first start, saving, erasing, session counting
 * and the repeating loops that track time and save automatically. Tests change the record in place
 * through PlayerDataManager::playerData(), trigger a save directly or by pausing, quitting or
 * stepping the world, and then call Restart to see what was really stored. Initialize has to come
 * first on a fresh start, as it makes the record and starts the time tracking loop. Wall-clock
 * time and stepped game time are driven separately, which lets session length and tracked seconds
 * be tested apart.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "boot/GameTestFixture.h"
#include "boot/TandrelGameloader.h"
#include "persistence/GameVersion.h"
#include "persistence/PlayerDataManager.h"
#include "persistence/Utilities.h"
#include "platform/io/AtomicFile.h"
#include "platform/tween/TweenSystem.h"

namespace {

class PlayerDataManagerTest : public gametest::GameTest {
 protected:
  // Writes of the save file, counted through the file layer.
  struct SaveWrites {
    // Declared before the hook, so it is initialised before the hook can fire and outlives it on
    // destruction.
    int count = 0;
    // The Open step of the save file stands for one write; the checksum file has another name and
    // is not counted. The hook holds this object's address, so the object must stay where it was
    // created.
    bf::ScopedAtomicFileFaults hook{[this](bf::AtomicFileStep s, const std::filesystem::path& p) {
      if (s == bf::AtomicFileStep::Open && p.filename() == "PlayerData.cup") count++;
      return bf::FaultAction::Proceed;
    }};
  };
  AnalyticsData& Tracking() { return PlayerDataManager::playerData().TrackingData; }
};

TEST_F(PlayerDataManagerTest, FirstStartMakesAFreshRecordAndSavesItOnce) {
  // Installed before Initialize so that the save made during the first start is counted.
  SaveWrites writes;
  PlayerDataManager::Initialize();
  const TandrelPlayerData& d = PlayerDataManager::playerData();
  ASSERT_EQ(d.itemShopListUnlock.size(), 13u);
  EXPECT_TRUE(d.itemShopListUnlock[0]);
  for (size_t i = 1; i < 13; ++i) EXPECT_FALSE(d.itemShopListUnlock[i]);
  EXPECT_EQ(d.TrackingData.TotalSessions, 1);
  EXPECT_EQ(d.CommonData.levelIndex, 0);
  EXPECT_EQ(d.cloth, "base");
  EXPECT_TRUE(d.CommonData.AudioLayerToggle.Get(EAudioLayer::Music, false));
  EXPECT_TRUE(d.CommonData.AudioLayerToggle.Get(EAudioLayer::Sound, false));
  EXPECT_TRUE(d.CommonData.IsVibrationOn);
  // Exact equality works because the test clock moves only when told to.
  EXPECT_EQ(d.TrackingData.DateOfInstall, DateTime::Now());
  EXPECT_EQ(d.gameVersion, ParseGameVersion(bf::Application::VersionText()));
  EXPECT_EQ(writes.count, 1);
  EXPECT_TRUE(std::filesystem::exists(SaveFile()));
  EXPECT_TRUE(bf::Prefs::HasKey("PlayerDataMD5"));
  std::vector<std::string> files;
  for (auto& e : std::filesystem::directory_iterator(dataDir / "Save")) files.push_back(e.path().filename());
  // Directory iteration has no defined order, so the names are sorted before the comparison.
  // Comparing the full list also shows that no temporary file stays behind.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"PlayerData.cup", "PlayerData.cup.MD5"})) << "the save and its checksums";
  EXPECT_TRUE(PlayerDataManager::IsLoopRunning("TimeTracking"));
}

TEST_F(PlayerDataManagerTest, SavingWithoutAChangeWritesOnce) {
  PlayerDataManager::Initialize();
  // Counting starts after Initialize, which leaves out its own save. Of the two saves below, the
  // first writes the changed currency and the second finds nothing new.
  SaveWrites writes;
  PlayerDataManager::playerData().currencyCount += 5;
  PlayerDataManager::SavePlayerData();
  PlayerDataManager::SavePlayerData();
  EXPECT_EQ(writes.count, 1);
}

TEST_F(PlayerDataManagerTest, FailedSaveIsLoggedAndRetried) {
  PlayerDataManager::Initialize();
  PlayerDataManager::playerData().currencyCount = 77;
  {
    // Only the Write step of the save file fails, and as an error rather than a crash:
    // SavePlayerData logs it and returns. The fault ends with the block, so the next attempt can
    // succeed.
    bf::ScopedAtomicFileFaults fail([](bf::AtomicFileStep s, const std::filesystem::path& p) {
      return s == bf::AtomicFileStep::Write && p.filename() == "PlayerData.cup" ? bf::FaultAction::Fail
                                                                                : bf::FaultAction::Proceed;
    });
    bf::LogCapture log;
    PlayerDataManager::SavePlayerData();
    EXPECT_TRUE(log.Contains("CANT SAVE / "));
  }
  SaveWrites writes;
  PlayerDataManager::SavePlayerData();  // nothing changed since, but the last save failed
  // A failed save must not count as the last saved state; if it did, the unchanged record would be
  // skipped here and the 77 would be lost at the restart.
  EXPECT_EQ(writes.count, 1);
  Restart();
  EXPECT_EQ(PlayerDataManager::playerData().currencyCount, 77);
}

TEST_F(PlayerDataManagerTest, SessionCountsAfterTheSessionLength) {
  struct Case {
    int minutes;
    bool shortSessions;
    int expected;
  } cases[] = {{59, false, 1}, {60, false, 2}, {0, true, 1}, {1, true, 2}};
  // The limit is inclusive: 59 minutes away keeps session 1, 60 minutes starts session 2. With
  // short sessions the limit is one minute, so 0 stays at 1 and 1 gives 2.
  for (auto c : cases) {
    SCOPED_TRACE(std::to_string(c.minutes) + (c.shortSessions ? " short" : ""));
    Restart();
    // Wiping the stored data makes Initialize create a new record with TotalSessions at 1; without
    // it the counts of earlier cases would carry over.
    WipeData();
    TandrelGameloader::MainGameConfig = std::make_shared<GlobalGameConfig>();
    TandrelGameloader::MainGameConfig->shortGameSession = c.shortSessions;
    PlayerDataManager::Initialize();
    world->SetPaused(true);
    // The time away is measured on the wall clock, as no frame is stepped while the world is
    // paused.
    bf::WallClock::Advance(std::chrono::minutes(c.minutes));
    bf::LogCapture log;
    world->SetPaused(false);
    EXPECT_EQ(Tracking().TotalSessions, c.expected);
    EXPECT_EQ(log.Contains("*****************************************Session Incremented"), c.expected == 2);
  }
}

TEST_F(PlayerDataManagerTest, EraseSaveSizesOwnershipToTheShop) {
  PlayerDataManager::Initialize();
  PlayerDataManager::playerData().currencyCount = 500;
  // The shop's size comes from this callback. Seven differs from the 13 entries of a first start,
  // so the check below can tell where the number came from.
  PlayerDataManager::ShopItemCount = [] { return 7; };
  // Moves the clock on so that a renewed install date differs from the first one.
  bf::WallClock::Advance(std::chrono::hours(30));
  PlayerDataManager::Instance()->EraseSave();
  const TandrelPlayerData& d = PlayerDataManager::playerData();
  ASSERT_EQ(d.itemShopListUnlock.size(), 7u);
  EXPECT_TRUE(d.itemShopListUnlock[0]);
  EXPECT_EQ(std::count(d.itemShopListUnlock.begin(), d.itemShopListUnlock.end(), true), 1);
  EXPECT_EQ(d.currencyCount, 0);
  EXPECT_EQ(d.TrackingData.DateOfInstall, DateTime::Now());
  Restart();
  EXPECT_EQ(PlayerDataManager::playerData().itemShopListUnlock.size(), 7u) << "the erased record was saved";
}

TEST_F(PlayerDataManagerTest, EraseSaveBisReportsAndRebuilds) {
  PlayerDataManager::Initialize();
  int rebuilt = 0;
  // Takes the place of the real level rebuild and counts the calls; the counter is a local
  // captured by reference, so the callback must not run after this test.
  PlayerDataManager::RebuildCurrentLevel = [&] { rebuilt++; };
  bf::LogCapture log;
  PlayerDataManager::Instance()->EraseSaveBis();
  EXPECT_EQ(rebuilt, 1);
  EXPECT_TRUE(log.Contains("Random Chara ///////// True"));
  EXPECT_TRUE(log.Contains("PROPERTIES Chibi"));
}

TEST_F(PlayerDataManagerTest, PauseAndQuitSaveLateChanges) {
  PlayerDataManager::Initialize();
  PlayerDataManager::playerData().currencyCount = 30;
  // Nothing calls SavePlayerData here: pausing, and further down quitting, has to store the change
  // by itself.
  world->SetPaused(true);
  Restart();
  EXPECT_EQ(PlayerDataManager::playerData().currencyCount, 30);

  PlayerDataManager::playerData().currencyCount = 45;
  world->Quit();
  Restart();
  EXPECT_EQ(PlayerDataManager::playerData().currencyCount, 45);
}

TEST_F(PlayerDataManagerTest, TrackingLoopsCountSecondsOfGameTime) {
  PlayerDataManager::Initialize();
  Tracking().StartTimeRunTracking();
  const DateTime start = DateTime::Now();
  bf::WallClock::Advance(std::chrono::seconds(5));
  // 179 frames are about 2.98 s, so two full seconds have been counted; the two further frames
  // below make 181, about 3.02 s, and complete the third. Stopping at exactly 180 would depend on
  // floating-point rounding. The 5 s wall-clock jump adds nothing to the counters.
  for (int i = 0; i < 179; ++i) world->Step(1.0 / 60.0);  // just under 3 s
  EXPECT_FLOAT_EQ(Tracking().TimeSpentInGame, 2.0f);
  EXPECT_FLOAT_EQ(Tracking().TimeRunSpentInGame, 2.0f);
  for (int i = 0; i < 2; ++i) world->Step(1.0 / 60.0);
  EXPECT_FLOAT_EQ(Tracking().TimeSpentInGame, 3.0f);
  EXPECT_FLOAT_EQ(Tracking().TimeRunSpentInGame, 3.0f);
  EXPECT_EQ(Tracking().LastSessionTime, DateTime::Now());
  EXPECT_GT(Tracking().LastSessionTime, start);
  // With a time scale of 0 the 120 frames carry no game time, so the counter stays at 3.
  bf::Time::SetTimeScale(0.0f);
  for (int i = 0; i < 120; ++i) world->Step(1.0 / 60.0);
  EXPECT_FLOAT_EQ(Tracking().TimeSpentInGame, 3.0f) << "game time, like the tween default";
  bf::Time::SetTimeScale(1.0f);
  // Starting run tracking again resets the run's time to zero.
  Tracking().StartTimeRunTracking();
  EXPECT_FLOAT_EQ(Tracking().TimeRunSpentInGame, 0.0f);
}

TEST_F(PlayerDataManagerTest, LoopsSurviveStoppingEveryTween) {
  auto* tweens = world->GetOrAddSystem<bf::TweenSystem>();
  PlayerDataManager::Initialize();
  Tracking().StartTimeRunTracking();
  for (int i = 0; i < 60; ++i) world->Step(1.0 / 60.0);
  // Comes after one second of frames, with both loops in progress. They have to be still running,
  // or running again, afterwards.
  tweens->KillAll(true);  // what every balloon pop does
  for (int i = 0; i < 120; ++i) world->Step(1.0 / 60.0);
  EXPECT_TRUE(PlayerDataManager::IsLoopRunning("TimeTracking"));
  EXPECT_TRUE(PlayerDataManager::IsLoopRunning("TimeRunTracking"));
  // The frames add up to 3 s, but the kill falls close to a tick, so a second of tolerance is left
  // for the interrupted one.
  EXPECT_NEAR(Tracking().TimeSpentInGame, 3.0f, 1.0f);
  EXPECT_NEAR(Tracking().TimeRunSpentInGame, 3.0f, 1.0f);
  EXPECT_GE(Tracking().TimeSpentInGame, 2.0f);
}

TEST_F(PlayerDataManagerTest, AutoSaveWritesEachSecondThatChangedSomething) {
  PlayerDataManager::Initialize();
  PlayerDataManager::AutoSave();
  EXPECT_TRUE(PlayerDataManager::IsLoopRunning("AutoSave"));
  PlayerDataManager::playerData().currencyCount = 8;
  // 70 frames are about 1.17 s, enough for one pass of the one-second loop.
  for (int i = 0; i < 70; ++i) world->Step(1.0 / 60.0);
  Restart();
  EXPECT_EQ(PlayerDataManager::playerData().currencyCount, 8);
}

TEST_F(PlayerDataManagerTest, GameVersionIsRefreshedAtEveryStart) {
  PlayerDataManager::Initialize();
  // A version unlike the current one is stored on purpose. After the restart the version is
  // current again while the currency is still 1, which shows that the record was loaded and not
  // created anew.
  PlayerDataManager::playerData().gameVersion = 0.5f;
  PlayerDataManager::playerData().currencyCount = 1;
  PlayerDataManager::SavePlayerData();
  Restart();
  EXPECT_EQ(PlayerDataManager::playerData().gameVersion, ParseGameVersion(bf::Application::VersionText()));
  EXPECT_EQ(PlayerDataManager::playerData().currencyCount, 1);
}

}  // namespace
