/*
 * Checks the start of the analytics manager: how it counts with the game loader, when the cloud
 * service becomes usable and what the first launch of a day reports. Initialize sets off a
 * dependency check on a worker, whose result is taken over on the main thread in a later frame,
 * and the remaining services follow. A test can also restart the world, with the player record
 * saved on quit, to play a later launch. The loader's counters show whether a start succeeded, was
 * switched off or failed.
 */
#include <gtest/gtest.h>

#include "analytics/TandrelAnalyticsManager.h"
#include "boot/GameTestFixture.h"
#include "boot/TandrelGameloader.h"
#include "persistence/PlayerDataManager.h"

namespace {

class AnalyticsManagerTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    UseGlobalConfig();
  }
  // Separate from SetUp because a test that restarts the world has to set the config again before
  // it starts analytics.
  void UseGlobalConfig() {
    TandrelGameloader::MainGameConfig = bf::Resources::LoadAll<GlobalGameConfig>("GlobalGameConfig").front();
  }
  // One start of the game's analytics, up to the cloud service's readiness (or its failure).
  void StartAnalytics() {
    PlayerDataManager::Initialize();
    TandrelAnalyticsManager::Instance()->Initialize();
    // The result is ignored on purpose: a failing start never becomes initialized and simply uses
    // up the 30 frames.
    StepUntil([] { return TandrelAnalyticsManager::IsInitialized(); }, 30);
  }
  std::vector<nlohmann::json> DailySessions() { return bf::CloudAnalytics::Events().Named("First_daily_session"); }
};

// Joining the workers makes the order certain: the completion has been called, yet the flag and
// the counter change only with the next frame.
TEST_F(AnalyticsManagerTest, CompletionIsHandedToTheMainThread) {
  PlayerDataManager::Initialize();
  TandrelAnalyticsManager::Instance()->Initialize();
  EXPECT_EQ(TandrelGameloader::RequiredNumberOfLoadedComponents, 1);
  bf::CloudAnalytics::JoinWorkers();  // the worker has called its completion
  EXPECT_FALSE(TandrelAnalyticsManager::CloudAnalyticsReady) << "nothing changes off the main thread";
  EXPECT_EQ(TandrelGameloader::LoadedComponents, 0);
  Step();
  EXPECT_TRUE(TandrelAnalyticsManager::CloudAnalyticsReady);
  EXPECT_EQ(TandrelGameloader::LoadedComponents, 1);
  EXPECT_TRUE(bf::CloudAnalytics::CollectionEnabled());
  // Readiness takes two frames here: the cloud flag is up after the first, and IsInitialized is
  // checked after the second, when the other services are up too.
  Step();
  EXPECT_TRUE(TandrelAnalyticsManager::IsInitialized());
  EXPECT_EQ(bf::AttributionSdk::GetInstance("bf-desktop-attribution-key").connectCount, 1);
  EXPECT_TRUE(bf::GameAnalyticsSdk::IsInitialized());
  EXPECT_FALSE(bf::SocialSdk::Events().Named("activate_app").empty());
}

// The day of install is day 1, not 0. A daily session goes out only when the calendar day differs
// from the one saved in the record.
TEST_F(AnalyticsManagerTest, FirstLaunchSendsOneDailySession) {
  StartAnalytics();
  EXPECT_EQ(TandrelAnalyticsManager::Instance()->DaysSinceInstall(), 1);
  EXPECT_EQ(PlayerDataManager::playerData().TrackingData.DayOfPlayer, 1);
  auto sessions = DailySessions();
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0]["parameters"],
            (nlohmann::json{{{"name", "Total_days"}, {"value", 1}},
                            {{"name", "Days_last_session"}, {"value", 0}},
                            {{"name", "Total_ad_score"}, {"value", 0}}}));

  // Same day: nothing; the next calendar day: day 2.
  bf::WallClock::Advance(std::chrono::hours(2));
  world->Quit();  // the record, with the day reported, is saved on quit
  Restart();
  UseGlobalConfig();
  StartAnalytics();
  // The log starts empty after a restart, so this speaks for the second launch alone.
  EXPECT_TRUE(DailySessions().empty());
  // Half past midnight is enough for a new day: Total_days becomes 2 and Days_last_session 1.
  bf::WallClock::Set(gametest::LocalTime(2024, 3, 6, 0, 30));
  world->Quit();
  Restart();
  UseGlobalConfig();
  StartAnalytics();
  sessions = DailySessions();
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0]["parameters"][0]["value"], 2);
  EXPECT_EQ(sessions[0]["parameters"][1]["value"], 1);
  EXPECT_EQ(PlayerDataManager::playerData().TrackingData.DayOfPlayer, 2);
}

TEST_F(AnalyticsManagerTest, CloudSwitchedOffCountsAsLoadedAndSendsNothing) {
  TandrelGameloader::MainGameConfig->DeactivateCloudAnalytics = true;
  PlayerDataManager::Initialize();
  TandrelAnalyticsManager::Instance()->Initialize();
  EXPECT_EQ(TandrelGameloader::RequiredNumberOfLoadedComponents, 1);
  // Counted inside Initialize, before any frame runs, so the loader does not wait for a service
  // that will not start.
  EXPECT_EQ(TandrelGameloader::LoadedComponents, 1);
  Step(5);
  EXPECT_FALSE(TandrelAnalyticsManager::CloudAnalyticsReady);
  EXPECT_TRUE(bf::CloudAnalytics::Events().Named("check_dependencies").empty());
  EXPECT_TRUE(DailySessions().empty());
  // The flag was set through the shared config pointer and is put back by hand.
  TandrelGameloader::MainGameConfig->DeactivateCloudAnalytics = false;
}

// Unlike the switched-off case, a failed check leaves the component uncounted: one is required and
// none is loaded.
TEST_F(AnalyticsManagerTest, FailedStartReportsNothing) {
  bf::CloudAnalytics::Settings().result = bf::DependencyStatus::UnavailableOther;
  bf::LogCapture log;
  StartAnalytics();
  Step(5);
  EXPECT_FALSE(TandrelAnalyticsManager::CloudAnalyticsReady);
  EXPECT_EQ(TandrelGameloader::LoadedComponents, 0);
  EXPECT_TRUE(log.Contains("Could not resolve all cloud analytics dependencies"));
  EXPECT_TRUE(DailySessions().empty());
}

// Each call before readiness adds a required component, so two calls give 2. Once initialized, a
// further call leaves the count alone.
TEST_F(AnalyticsManagerTest, SecondInitializeBeforeReadyRegistersAgainAndAfterReadyDoesNothing) {
  PlayerDataManager::Initialize();
  TandrelAnalyticsManager::Instance()->Initialize();
  TandrelAnalyticsManager::Instance()->Initialize();
  EXPECT_EQ(TandrelGameloader::RequiredNumberOfLoadedComponents, 2);
  StepUntil([] { return TandrelAnalyticsManager::IsInitialized(); }, 30);
  TandrelAnalyticsManager::Instance()->Initialize();
  EXPECT_EQ(TandrelGameloader::RequiredNumberOfLoadedComponents, 2);
}

// With useSD false the model is reported as "Jam", both in the log line and as the last user
// property set.
TEST_F(AnalyticsManagerTest, ModelPropertyFollowsTheCharacter) {
  PlayerDataManager::Initialize();
  PlayerDataManager::playerData().useSD = false;
  bf::LogCapture log;
  TandrelAnalyticsManager::Instance()->SetProperties();
  EXPECT_TRUE(log.Contains("PROPERTIES Jam"));
  auto props = bf::CloudAnalytics::Events().Named("set_user_property");
  ASSERT_FALSE(props.empty());
  EXPECT_EQ(props.back()["value"], "Jam");
}

}  // namespace

// An unknown value gives an empty string rather than a null pointer, so the result can be used as
// text without a check.
TEST(AnalyticsEnumNames, ValuesOutsideTheEnumerationHaveNoName) {
  EXPECT_STREQ(EnumName(AdType::Banner), "Banner");
  EXPECT_STREQ(EnumName(static_cast<AdType>(3)), "");
  EXPECT_STREQ(EnumName(static_cast<AdType>(-1)), "");
}
