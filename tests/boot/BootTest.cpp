/*
 * Runs the real boot path on the shipped scenes: scene 0 holds the loader, which reads the
 * configuration, waits for the services to register and report ready, and then brings up scene 1.
 * Progress is read from the loader's static counters, the active scene index and the captured log.
 * Tests that change the configuration or a service's behaviour do so before loading scene 0,
 * because the loader acts on it from there. The rest covers repeated loading, a second loader,
 * time-outs, the consent wait and a restart with saved data.
 */
#include <gtest/gtest.h>

#include "ads/TandrelAdsManager.h"
#include "analytics/TandrelAnalyticsManager.h"
#include "boot/GameTestFixture.h"
#include "boot/TandrelGameloader.h"
#include "persistence/PlayerDataManager.h"

namespace {

class BootTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    UseShippedScenes();
    // The shipped configuration keeps the log off; these tests read it, as a --debug run does.
    GlobalGameConfig::ForceDebugLog = true;
  }
  int ActiveIndex() const { return world->ActiveScene().BuildIndex(); }
  // The shipped configuration assets, as the loader will get them from the resource cache.
  GameConfig& High() { return *bf::Resources::Load<GameConfig>("GameConfigs/High"); }
  // Both accessors return references, so a test edits the asset itself and not a copy. Taking the
  // front needs at least one asset in that folder.
  GlobalGameConfig& Global() { return *bf::Resources::LoadAll<GlobalGameConfig>("GlobalGameConfig").front(); }
  // Reaching the main scene does not prove that every service came up, since the loader also goes
  // on after a time-out. Tests that care compare the counters as well.
  bool Boot(int maxFrames = 600) {
    if (!world->LoadScene(0)) return false;
    return StepUntil([&] { return ActiveIndex() == 1; }, maxFrames);
  }
};

TEST_F(BootTest, BootsThroughTheLoaderIntoTheMainScene) {
  bf::LogCapture log;
  ASSERT_TRUE(Boot());
  EXPECT_TRUE(TandrelGameloader::IsInitialized);
  // The two services are ads and analytics.
  EXPECT_EQ(TandrelGameloader::RequiredNumberOfLoadedComponents, 2);
  EXPECT_EQ(TandrelGameloader::LoadedComponents, 2);
  EXPECT_TRUE(log.Contains("Load config"));
  EXPECT_TRUE(log.Contains("////*****////*****////*****////***** With ADS ////*****////*****////*****////*****"));
  EXPECT_TRUE(log.Contains("////*****////*****////*****////***** InitializeComponents ////*****////*****////*****////*****"));
  ASSERT_NE(TandrelGameloader::CurrentGameConfig, nullptr);
  ASSERT_NE(TandrelGameloader::MainGameConfig, nullptr);

  // The persistent managers survived the scene change under their container.
  bf::SceneObject* container = world->FindObjectByName("PersistantSingletons");
  ASSERT_NE(container, nullptr);
  for (const char* name : {"PlayerDataManager", "TandrelAdsManager", "TandrelAnalyticsManager"})
    EXPECT_NE(container->Find(name), nullptr) << name;
  // Unlike the managers, the loader is not carried over into the main scene.
  EXPECT_EQ(world->FindFirst<TandrelGameloader>(), nullptr) << "the loader ends with the first scene";

  EXPECT_TRUE(std::filesystem::exists(SaveFile()));
  EXPECT_TRUE(bf::Prefs::HasKey("PlayerDataMD5"));
  EXPECT_TRUE(bf::AdNetwork::IsInitialized());
  EXPECT_TRUE(TandrelAnalyticsManager::IsInitialized());
}

TEST_F(BootTest, MainSceneWaitsForTheConfigurationSequence) {
  ASSERT_TRUE(world->LoadScene(0));
  // Both counters are 0 until the services register; the check must not pass on that.
  Step();
  EXPECT_FALSE(TandrelGameloader::IsInitialized);
  EXPECT_FALSE(TandrelGameloader::IsLoadingInited());
  ASSERT_TRUE(StepUntil([] { return TandrelGameloader::IsInitialized; }));
  EXPECT_TRUE(PlayerDataManager::HasPlayerData()) << "player data is ready before the main scene can load";
  EXPECT_TRUE(StepUntil([&] { return ActiveIndex() == 1; }));
}

TEST_F(BootTest, WithAdsOffOnlyAnalyticsRegisters) {
  // Has to be changed before Boot, as the loader decides from it which services to register.
  High().withAds = false;
  bf::LogCapture log;
  ASSERT_TRUE(Boot());
  EXPECT_EQ(TandrelGameloader::RequiredNumberOfLoadedComponents, 1);
  EXPECT_EQ(TandrelGameloader::LoadedComponents, 1);
  EXPECT_FALSE(log.Contains("With ADS"));
  EXPECT_FALSE(TandrelAdsManager::HasInstance());
  EXPECT_TRUE(bf::AdNetwork::Events().Events().empty());
}

TEST_F(BootTest, WithCloudAnalyticsAndAdsOffTheMainSceneLoadsOnTheNextCheck) {
  High().withAds = false;
  Global().DeactivateCloudAnalytics = true;
  ASSERT_TRUE(world->LoadScene(0));
  ASSERT_TRUE(StepUntil([] { return TandrelGameloader::IsInitialized; }));
  // Registered and ready in the same call.
  EXPECT_EQ(TandrelGameloader::RequiredNumberOfLoadedComponents, 1);
  EXPECT_EQ(TandrelGameloader::LoadedComponents, 1);
  // The counters already match at 1 and 1, yet the flag stays false, because they are compared in
  // a later frame. One step sets the flag and the next one completes the scene change.
  EXPECT_FALSE(TandrelGameloader::IsLoadingInited());
  Step();
  EXPECT_TRUE(TandrelGameloader::IsLoadingInited());
  Step();
  EXPECT_EQ(ActiveIndex(), 1);
  // No such event means that the cloud check was never started.
  EXPECT_TRUE(bf::CloudAnalytics::Events().Named("check_dependencies").empty());
}

TEST_F(BootTest, LoaderPlacedInTheMainSceneRemovesItself) {
  ASSERT_TRUE(Boot());
  // Kept for comparison: a second loader that ran the configuration sequence would raise this
  // number.
  const int required = TandrelGameloader::RequiredNumberOfLoadedComponents;
  bf::SceneObject* extra = world->CreateObject("SecondLoader");
  bf::Ref<bf::SceneObject> ref(extra);
  extra->AddComponent<TandrelGameloader>();
  Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(TandrelGameloader::RequiredNumberOfLoadedComponents, required);
  EXPECT_EQ(ActiveIndex(), 1);
}

TEST_F(BootTest, LoadingTheFirstSceneAgainDoesNotBootAgain) {
  ASSERT_TRUE(Boot());
  bf::LogCapture log;
  ASSERT_TRUE(world->LoadScene(0));
  Step(120);
  EXPECT_FALSE(log.Contains("Load config"));
  EXPECT_EQ(ActiveIndex(), 0) << "no second main-scene load";
  EXPECT_NE(world->FindFirst<TandrelGameloader>(), nullptr) << "a loader in the first scene stays";
  // The counters keep their values from the first boot, which shows that nothing registered again.
  EXPECT_EQ(TandrelGameloader::RequiredNumberOfLoadedComponents, 2);
}

TEST_F(BootTest, ServiceThatNeverReportsReadyTimesOut) {
  struct Case {
    const char* missing;
    // Lambdas without captures convert to plain function pointers, which lets the table hold them.
    void (*breakIt)();
  } cases[] = {
      {"Analytics", [] { bf::CloudAnalytics::Settings().neverCompletes = true; }},
      {"Analytics", [] { bf::CloudAnalytics::Settings().result = bf::DependencyStatus::UnavailableMissing; }},
      {"Ads", [] { bf::AdNetwork::Settings().neverInitialises = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    // Clears what the previous case left behind. The fault is set after the restart, so that it is
    // not cleared with the rest, and before the scene loads.
    Restart();
    UseShippedScenes();
    c.breakIt();
    bf::LogCapture log;
    ASSERT_TRUE(world->LoadScene(0));
    ASSERT_TRUE(StepUntil([] { return TandrelGameloader::IsInitialized; }));
    // The waiting time is measured from the end of the configuration sequence, not from loading
    // the scene.
    const double start = bf::Time::RealTime();
    Step(60 * 4);  // four seconds: still waiting
    EXPECT_EQ(ActiveIndex(), 0);
    // Four seconds have passed, and 200 more frames reach about 7.3 s, well beyond the 5 s limit.
    // The small tolerance below absorbs rounding in the summed frame times.
    ASSERT_TRUE(StepUntil([&] { return ActiveIndex() == 1; }, 200));
    EXPECT_GE(bf::Time::RealTime() - start, 5.0 - 1e-6);
    EXPECT_EQ(log.Count(std::string("starting the game without them: ") + c.missing), 1);
    EXPECT_EQ(TandrelGameloader::MissingComponents(), std::vector<std::string>{c.missing});
    EXPECT_NE(TandrelGameloader::LoadedComponents, TandrelGameloader::RequiredNumberOfLoadedComponents);
  }
}

TEST_F(BootTest, ConsentWaitHasNoTimeLimit) {
  bf::AdNetwork::Settings().consent = bf::ConsentDialogState::Applies;
  int popUps = 0;
  TandrelAdsManager::OpenConsentPopUp = [&] { popUps++; };
  ASSERT_TRUE(world->LoadScene(0));
  // Join the cloud check every frame: on a loaded machine its worker may not have finished yet.
  for (int i = 0; i < 60 * 12; ++i) {
    bf::CloudAnalytics::JoinWorkers();
    Step();
  }
  EXPECT_EQ(ActiveIndex(), 0);
  EXPECT_EQ(popUps, 1);
  EXPECT_TRUE(TandrelGameloader::IsWaitingForConsent());
  // Ads counts as missing while consent is pending, but here that does not let the main scene
  // load.
  EXPECT_EQ(TandrelGameloader::MissingComponents(), std::vector<std::string>{"Ads"});

  // The pop-up's accept.
  PlayerDataManager::playerData().TrackingData.HasPlayerGivenGDPRConsent = true;
  // Consent is recorded both in the player data and in the ad network before the ads manager is
  // told to finish its start.
  bf::AdNetwork::SetHasUserConsent(true);
  TandrelAdsManager::Instance()->PostInitStuff();
  TandrelAdsManager::Instance()->PostInitStuff();  // a second accept counts once
  // Ten frames are enough, because every service is now ready and nothing has to time out.
  EXPECT_TRUE(StepUntil([&] { return ActiveIndex() == 1; }, 10));
  EXPECT_EQ(TandrelGameloader::LoadedComponents, 2);
  EXPECT_EQ(TandrelGameloader::RequiredNumberOfLoadedComponents, 2);
}

TEST_F(BootTest, SaveSurvivesARestart) {
  ASSERT_TRUE(Boot());
  const DateTime installed = PlayerDataManager::playerData().TrackingData.DateOfInstall;
  PlayerDataManager::playerData().currencyCount = 42;
  PlayerDataManager::playerData().CommonData.levelIndex = 3;
  PlayerDataManager::SavePlayerData();

  // Moves the clock ten minutes on, so an install date written anew at the second boot would
  // differ from the saved one.
  bf::WallClock::Advance(std::chrono::seconds(600));
  Restart();
  UseShippedScenes();
  ASSERT_TRUE(Boot());
  const TandrelPlayerData& d = PlayerDataManager::playerData();
  EXPECT_EQ(d.currencyCount, 42);
  EXPECT_EQ(d.CommonData.levelIndex, 3);
  EXPECT_EQ(d.TrackingData.DateOfInstall, installed);
  EXPECT_EQ(d.TrackingData.TotalSessions, 1);
}

}  // namespace
