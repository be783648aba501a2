/*
 * Checks how the ads manager starts the emulated network and when it counts as a loaded component
 * for the game loader. Initialize registers one required component, the network comes up after a
 * latency in real time, and readiness is then counted unless consent is still missing. In that
 * case a pop-up is requested, and PostInitStuff finishes the job once consent is recorded. The
 * tests read the loader's two static counters to see which stage was reached.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ads/TandrelAdsManager.h"
#include "boot/GameTestFixture.h"
#include "boot/TandrelGameloader.h"
#include "persistence/PlayerDataManager.h"

namespace {

class AdsManagerTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    TandrelGameloader::MainGameConfig = bf::Resources::LoadAll<GlobalGameConfig>("GlobalGameConfig").front();
    PlayerDataManager::Initialize();
  }
  // Waits for the network only. The component may still be uncounted when this returns true, as it
  // is while consent is missing.
  bool StepUntilStarted() {
    return StepUntil([] { return bf::AdNetwork::IsInitialized(); }, 120);
  }
};

// Initialize is called before, during and after the start; the required count must stay at 1, or
// the loader would wait for a component that never reports.
TEST_F(AdsManagerTest, StartsTheNetworkAndReportsReadyOnce) {
  TandrelAdsManager* ads = TandrelAdsManager::Instance();
  ads->Initialize();
  EXPECT_TRUE(ads->isInitializing);
  ads->Initialize();  // while starting
  EXPECT_EQ(TandrelGameloader::RequiredNumberOfLoadedComponents, 1);
  EXPECT_EQ(TandrelGameloader::LoadedComponents, 0);
  ASSERT_TRUE(StepUntilStarted());
  EXPECT_FALSE(ads->isInitializing);
  EXPECT_EQ(TandrelGameloader::LoadedComponents, 1);
  ads->Initialize();  // after the network is up
  EXPECT_EQ(TandrelGameloader::RequiredNumberOfLoadedComponents, 1);
  EXPECT_EQ(ads->BannerAdUnit, "bf-android-banner-01");
  EXPECT_EQ(ads->RewardedVideoAdUnit, "bf-android-rewarded-01");
  // Readiness also starts the pacing clock. While consent is missing it stays at MinValue, as the
  // consent test checks.
  EXPECT_EQ(TandrelAdsManager::LastAdTime, DateTime::Now());
  // The key is logged only as set, with a fingerprint: never in the clear, in memory or on disk.
  const auto keyEvent = bf::AdNetwork::Events().Named("set_sdk_key").at(0);
  EXPECT_EQ(keyEvent["key_set"], true);
  EXPECT_EQ(keyEvent["fingerprint"], bf::AdNetwork::KeyFingerprint("bf-desktop-ad-network-key"));
  EXPECT_EQ(keyEvent.dump().find("bf-desktop-ad-network-key"), std::string::npos);
  std::ifstream log(bf::AdNetwork::Events().FilePath());
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("fingerprint"), std::string::npos);
  EXPECT_EQ(text.find("bf-desktop-ad-network-key"), std::string::npos);
  ASSERT_TRUE(ads->AdSdkConfig.has_value());
}

TEST_F(AdsManagerTest, NetworkStartsAfterItsLatencyInRealTime) {
  bf::AdNetwork::Settings().initLatencySeconds = 1.0;
  bf::Time::SetTimeScale(0.0f);  // a paused game does not hold the network back
  TandrelAdsManager::Instance()->Initialize();
  // 50 frames are about 0.83 s, short of the 1 s latency; 15 more make about 1.08 s.
  Step(50);
  EXPECT_FALSE(bf::AdNetwork::IsInitialized());
  Step(15);
  EXPECT_TRUE(bf::AdNetwork::IsInitialized());
  bf::Time::SetTimeScale(1.0f);
}

// The consent state has to be set before Initialize. The network starts all the same, and only the
// readiness count is held back.
TEST_F(AdsManagerTest, MissingConsentHoldsReadinessUntilAccepted) {
  bf::AdNetwork::Settings().consent = bf::ConsentDialogState::Applies;
  int popUps = 0;
  TandrelAdsManager::OpenConsentPopUp = [&] { popUps++; };
  TandrelAdsManager* ads = TandrelAdsManager::Instance();
  ads->Initialize();
  ASSERT_TRUE(StepUntilStarted());
  Step(5);
  EXPECT_EQ(popUps, 1);
  EXPECT_EQ(TandrelGameloader::LoadedComponents, 0);
  EXPECT_EQ(TandrelAdsManager::LastAdTime, DateTime::MinValue());
  EXPECT_TRUE(ads->IsGDPRApplicable());

  // Consent is recorded first because PostInitStuff decides by it. The second call shows that a
  // repeat neither counts the component twice nor opens another pop-up.
  PlayerDataManager::playerData().TrackingData.HasPlayerGivenGDPRConsent = true;
  ads->PostInitStuff();
  ads->PostInitStuff();
  EXPECT_EQ(TandrelGameloader::LoadedComponents, 1);
  EXPECT_FALSE(TandrelGameloader::IsWaitingForConsent());
  EXPECT_EQ(popUps, 1);
}

TEST_F(AdsManagerTest, ConsentGivenBeforeStartNeedsNoPopUp) {
  bf::AdNetwork::Settings().consent = bf::ConsentDialogState::Applies;
  PlayerDataManager::playerData().TrackingData.HasPlayerGivenGDPRConsent = true;
  int popUps = 0;
  TandrelAdsManager::OpenConsentPopUp = [&] { popUps++; };
  TandrelAdsManager::Instance()->Initialize();
  ASSERT_TRUE(StepUntilStarted());
  EXPECT_EQ(popUps, 0);
  EXPECT_EQ(TandrelGameloader::LoadedComponents, 1);
}

TEST_F(AdsManagerTest, EditorRunStartsNothing) {
  TandrelAdsManager::IsEditorRun = true;
  TandrelAdsManager::Instance()->Initialize();
  Step(30);
  EXPECT_EQ(TandrelGameloader::RequiredNumberOfLoadedComponents, 0);
  // An empty log means that not even the key was handed to the network.
  EXPECT_TRUE(bf::AdNetwork::Events().Events().empty());
}

// The units can be chosen without starting the network, and each call follows the platform set at
// that moment. The platform is put back to Android at the end because the other tests expect
// Android units.
TEST_F(AdsManagerTest, UnitIdsAreEmptyOnOtherPlatforms) {
  bf::Application::SetPlatform(bf::EmulatedPlatform::Desktop);
  TandrelAdsManager::Instance()->SetAdUnitsFromPlatformAndDevice();
  EXPECT_EQ(TandrelAdsManager::Instance()->InterstitialAdUnit, "");
  bf::Application::SetPlatform(bf::EmulatedPlatform::IPhone);
  TandrelAdsManager::Instance()->SetAdUnitsFromPlatformAndDevice();
  EXPECT_EQ(TandrelAdsManager::Instance()->InterstitialAdUnit, "bf-ios-interstitial-01");
  bf::Application::SetPlatform(bf::EmulatedPlatform::Android);
}

}  // namespace
