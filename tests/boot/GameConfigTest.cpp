/*
 * Sets fields on configuration objects, runs Initialize() or a getter, and reads the result back
 * from return values or from the platform layer's static state: time, screen, physics, log and
 * device info. Because that state is process-wide, the cases first write the starting values they
 * compare against. A LogCapture has to exist before the Initialize() call whose message it checks.
 * The shipped-asset cases instead load real assets from the root that the base fixture sets, and
 * pin a few of their values.
 */
#include <gtest/gtest.h>

#include "ads/AdvertisementConfig.h"
#include "boot/AndroidGraphicsBucket.h"
#include "boot/GameConfig.h"
#include "boot/GameTestFixture.h"
#include "boot/GlobalGameConfig.h"
#include "persistence/PlayerDataManager.h"
#include "platform/core/Screen.h"
#include "platform/physics/Physics.h"
#include "platform/services/DeviceInfo.h"

namespace {

using gametest::GameTest;
using DS = GameConfig::DownScalingType;

class GameConfigTest : public GameTest {};

// 24 is the lowest rate accepted. A request for 20 leaves the old 60 in place, and the log names
// the rate in effect, not the one asked for. The vSync switch is applied even when the rate is
// refused.
TEST_F(GameConfigTest, ForcedFrameRateBelow24KeepsTheRateAndLogsIt) {
  bf::Time::State().targetFrameRate = 60;
  bf::Time::State().vSyncCount = 1;
  GameConfig c;
  c.ForceFrameRate = true;
  c.ForcedFrameRate = 20;
  c.ForcedNoVSync = true;
  bf::LogCapture log;
  c.Initialize();
  EXPECT_EQ(bf::Time::State().targetFrameRate, 60);
  EXPECT_EQ(bf::Time::State().vSyncCount, 0);
  EXPECT_TRUE(log.Contains("Target Frame Rate set to 60"));

  c.ForcedFrameRate = 24;
  c.Initialize();
  EXPECT_EQ(bf::Time::State().targetFrameRate, 24);
  EXPECT_TRUE(log.Contains("Target Frame Rate set to 24"));
}

// ForceFrameRate gates the other two fields: with it left at its default, neither the 30 nor
// ForcedNoVSync gets through.
TEST_F(GameConfigTest, WithoutForceFrameRateNothingIsTouchedOrLogged) {
  bf::Time::State().targetFrameRate = 60;
  bf::Time::State().vSyncCount = 1;
  GameConfig c;
  c.ForcedNoVSync = true;
  c.ForcedFrameRate = 30;
  bf::LogCapture log;
  c.Initialize();
  EXPECT_EQ(bf::Time::State().targetFrameRate, 60);
  EXPECT_EQ(bf::Time::State().vSyncCount, 1);
  EXPECT_FALSE(log.Contains("Target Frame Rate"));
}

TEST_F(GameConfigTest, ResolutionDownScaling) {
  struct Case {
    DS type;
    // Expected sizes are the quotient cut down, not rounded: 1080 / 3.5 = 308.57 gives 308 and
    // 1921 / 3.5 = 548.86 gives 548, where rounding would give 309x549.
    int w, h, ew, eh;
  } cases[] = {
      {DS::ByTwo, 1080, 2340, 540, 1170},
      {DS::ByOneAndAHalf, 1080, 1920, 720, 1280},
      {DS::ByTwoAndAHalf, 1080, 1920, 432, 768},
      {DS::ByThreeAndAHalf, 1080, 1921, 308, 548},  // floors
      {DS::ByFour, 1080, 1920, 270, 480},
  };
  for (const Case& c : cases) {
    bf::Screen::SetSize(c.w, c.h);
    GameConfig config;
    config.resolutionDownScaling = c.type;
    bf::LogCapture log;
    config.Initialize();
    int w = 0, h = 0;
    bool full = false;
    ASSERT_TRUE(bf::Screen::TakeResolutionRequest(w, h, full)) << static_cast<int>(c.type);
    EXPECT_EQ(w, c.ew);
    EXPECT_EQ(h, c.eh);
    EXPECT_TRUE(full);
    EXPECT_TRUE(log.Contains("Perf: Resolution change to " + std::to_string(c.ew) + "x" + std::to_string(c.eh)));
  }
  // The loop has taken its own requests by now, so one found here could only come from this
  // default configuration.
  GameConfig none;
  bf::LogCapture log;
  none.Initialize();
  int w, h;
  bool full;
  EXPECT_FALSE(bf::Screen::TakeResolutionRequest(w, h, full));
  EXPECT_FALSE(log.Contains("Perf:"));
}

TEST_F(GameConfigTest, PhysicsAutoSyncIsCopied) {
  GameConfig c;
  c.PhysicsAutoSyncTransforms = true;
  c.Initialize();
  EXPECT_TRUE(bf::Physics::autoSyncTransforms);
  // The false must be written too; an Initialize() that only ever switched the setting on would
  // pass the first half.
  c.PhysicsAutoSyncTransforms = false;
  c.Initialize();
  EXPECT_FALSE(bf::Physics::autoSyncTransforms);
}

TEST_F(GameConfigTest, RewardAmountsFollowTheBeginnerThreshold) {
  GlobalGameConfig g;  // threshold 5, 100 / 50
  // The threshold level itself still counts as a beginner level: 5 pays 100, 6 pays 50.
  PlayerDataManager::playerData().CommonData.levelIndex = 5;
  EXPECT_EQ(g.GetRewardAmount(), 100);
  PlayerDataManager::playerData().CommonData.levelIndex = 6;
  EXPECT_EQ(g.GetRewardAmount(), 50);

  // The level index is still 6, so the bonus is half of the post-beginner reward. Halves round to
  // the even neighbour: 51 gives 25.5 and so 26, 53 gives 26.5 and also 26, 1 gives 0 and 3 gives
  // 2.
  for (auto [reward, half] : {std::pair{50, 25}, {51, 26}, {53, 26}, {52, 26}, {1, 0}, {3, 2}}) {
    g.RewardForPostBeginnerLevels = reward;
    EXPECT_EQ(g.GetBonusRewardAmount(), half) << reward;
  }
}

TEST_F(GameConfigTest, GlobalInitializeSwitchesTheLog) {
  GlobalGameConfig g;
  g.ShowDebugLog = false;
  g.Initialize();
  EXPECT_FALSE(bf::Log::Enabled());
  g.ShowDebugLog = true;
  g.Initialize();
  EXPECT_TRUE(bf::Log::Enabled());

  // --debug: on whatever the asset says, and the configuration reads as on (the debug panel).
  GlobalGameConfig::ForceDebugLog = true;
  // Initialize() overrides this false and writes true back into the field. The force flag is
  // static, so the fixture's TearDown clears it for the next test.
  g.ShowDebugLog = false;
  g.Initialize();
  EXPECT_TRUE(bf::Log::Enabled());
  EXPECT_TRUE(g.ShowDebugLog);
}

TEST_F(GameConfigTest, ShippedConfigurationKeepsTheLogQuiet) {
  auto g = bf::Resources::LoadAll<GlobalGameConfig>("GlobalGameConfig");
  ASSERT_FALSE(g.empty());
  EXPECT_FALSE(g.front()->ShowDebugLog);
}

TEST_F(GameConfigTest, GraphicsBucketNeedsEveryMinimum) {
  bf::DeviceInfo::SetGraphicsMemorySize(1024);
  bf::DeviceInfo::SetSystemMemorySize(3072);
  bf::DeviceInfo::SetProcessorCount(4);
  bf::DeviceInfo::SetGraphicsShaderLevel(35);
  // The device exactly equals the four minimums, which must be enough.
  AndroidGraphicsBucket b;
  b.GraphicsMemorySize = 1024;
  b.SystemMemorySize = 3072;
  b.ProcessorCount = 4;
  b.ShaderLevel = 35;
  EXPECT_TRUE(b.CanThisDeviceHandle());
  for (int field = 0; field < 4; ++field) {
    // A new copy per round keeps the other three requirements met, so the one raised by 1 is alone
    // responsible for the refusal.
    AndroidGraphicsBucket more = b;
    int* f[] = {&more.GraphicsMemorySize, &more.SystemMemorySize, &more.ProcessorCount, &more.ShaderLevel};
    *f[field] += 1;
    EXPECT_FALSE(more.CanThisDeviceHandle()) << field;
  }
}

TEST_F(GameConfigTest, ShippedAssetsLoadWithTheirReferences) {
  auto high = bf::Resources::Load<GameConfig>("GameConfigs/High");
  ASSERT_NE(high, nullptr);
  EXPECT_TRUE(high->withAds);
  EXPECT_EQ(bf::Resources::LoadAll<GameConfig>("GameConfigs").size(), 4u);
  auto global = bf::Resources::LoadAll<GlobalGameConfig>("GlobalGameConfig");
  ASSERT_EQ(global.size(), 1u);
  ASSERT_NE(global[0]->AdConfig, nullptr);
  EXPECT_EQ(global[0]->MainSceneIndex, 1);
  // SetUp selected Android, so this reads the Android unit of the shipped asset.
  EXPECT_FALSE(global[0]->AdConfig->GetRewardedId().empty());
  ASSERT_NE(global[0]->AndroidLow, nullptr);
  EXPECT_EQ(global[0]->AndroidLow->ProcessorCount, 2);
}

TEST_F(GameConfigTest, AdUnitIdsFollowThePlatform) {
  AdvertisementConfig c;
  c.AndroidBannerAdUnit = "a-b";
  c.iOSBannerAdUnit = "i-b";
  c.AndroidRewardedVideoAdUnit = "a-r";
  c.iOSInterstitialAdUnit = "i-i";
  bf::Application::SetPlatform(bf::EmulatedPlatform::Android);
  EXPECT_EQ(c.GetBannerId(), "a-b");
  EXPECT_EQ(c.GetRewardedId(), "a-r");
  bf::Application::SetPlatform(bf::EmulatedPlatform::IPhone);
  EXPECT_EQ(c.GetBannerId(), "i-b");
  EXPECT_EQ(c.GetInterstitialId(), "i-i");
  // Both banner fields are filled, yet a platform that is neither Android nor iPhone gets an empty
  // id.
  bf::Application::SetPlatform(bf::EmulatedPlatform::Desktop);
  EXPECT_EQ(c.GetBannerId(), "");
  bf::Application::SetPlatform(bf::EmulatedPlatform::Android);
}

}  // namespace
