#pragma once
#include <memory>
#include <string>

#include "boot/AndroidGraphicsBucket.h"
#include "platform/core/Asset.h"
#include "platform/core/Math.h"

class AdvertisementConfig;
class LocalNotificationConfig;

// Global settings; the boot takes the first one in the folder "GlobalGameConfig".
class GlobalGameConfig : public bf::Asset {
 public:
  int MaxTweenCapacity = 600;
  int MainSceneIndex = 1;
  float GameSessionLengthInSeconds = 3600.0f;
  bool shortGameSession = false;
  float shortGameSessionLengthInSeconds = 60.0f;
  bool ShowDebugLog = true;
  // The runner's --debug: the debug log on for this run whatever the asset says.
  static bool ForceDebugLog;
  bool DeactivateCloudAnalytics = false;
  bool UseMultiTouch = false;
  bf::Color TextColor{1.0f, 1.0f, 1.0f, 1.0f};
  bf::Color PrimaryColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
  bf::Color IconColor{0.0f, 0.0f, 0.0f, 1.0f};
  std::shared_ptr<AdvertisementConfig> AdConfig;
  std::shared_ptr<LocalNotificationConfig> NotificationConfig;
  std::string AttributionApiKey;
  int RewardForBeginnerLevels = 100;
  int RewardForPostBeginnerLevels = 50;
  int BeginnerBonusLevelThreshold = 5;
  // Real seconds the loader waits for services that do not report ready before it starts the
  // main scene anyway (the wait for the player's consent has no limit).
  float ServicesReadyTimeoutSeconds = 5.0f;

  // Carried by the asset, read by no part of the game.
  float NormalTimeScale = 1.0f;
  float SlowMoTimeScale = 0.8f;
  int RewardedVideoRewardCubes = 0;
  int CubesRequiredToSkip = 0;
  int CubesRequiredToRefill = 0;
  int RandomSkinUnlockValue = 0;
  int RandomSkinUnlockIncrementValue = 0;
  int RandomSkinUnlockMaxValue = 0;
  int InitialWalletSize = 0;
  int NumberOfLevelsToPlayBeforeAdShown = 5;
  bool SkipLevelButton = false;
  bool UnlimitedCubes = false;
  bool UnlockAllShop = false;
  bool SkipRewardedAds = false;
  bool HideInGameUI = false;
  bool ForceLiquidSkin = false;
  bool ForceGlassSkin = false;
  bool ForceWineSkin = false;
  bool forceBlackBackground = false;
  std::string LiquidSkinName;
  std::string GlassSkinName;
  std::string WineSkinName;
  std::string AndroidLeaderboardID;
  std::string iOSLeaderboardID;
  std::shared_ptr<AndroidGraphicsBucket> AndroidHigh;
  std::shared_ptr<AndroidGraphicsBucket> AndroidMedium;
  std::shared_ptr<AndroidGraphicsBucket> AndroidLow;

  // Tween capacity, the log switch and multi-touch.
  void Initialize();
  // Reward of a level for the player's current level index.
  int GetRewardAmount() const;
  int GetRewardAmount(int levelIndex) const;
  // Half the post-beginner reward, ties to even.
  int GetBonusRewardAmount() const;
};
