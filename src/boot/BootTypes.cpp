/*
 * Connects the names used in scene and asset files to C++ types and their members. Each asset type
 * is registered with a chain of fields, pairing a text name with a member pointer, and components
 * are registered in the same way, with or without fields. The text names are the contract with the
 * files: renaming a member is harmless as long as its string stays, while changing a string cuts
 * off files that use the old one.
 */
#include "boot/BootTypes.h"

#include "ads/AdvertisementConfig.h"
#include "audio/TandrelAudioController.h"
#include "boot/AndroidGraphicsBucket.h"
#include "boot/DontDestroyOnLoad.h"
#include "boot/GameConfig.h"
#include "boot/GameManager.h"
#include "ui/UIPanel.h"
#include "boot/GlobalGameConfig.h"
#include "boot/TandrelGameloader.h"
#include "notifications/LocalNotificationConfig.h"
#include "platform/core/TypeRegistry.h"

// The compiler checks the member pointers but not the strings. Swapping two names of the same type
// still builds, and values then land in the wrong member.
void RegisterBootTypes() {
  using bf::TypeRegistry;
  // The global configuration refers to the reminder schedule by path.
  RegisterNotificationTypes();
  // The members start at 0, a minimum that any non-negative reading meets, so a tier has to state
  // each limit it wants to enforce.
  TypeRegistry::RegisterAsset<AndroidGraphicsBucket>("AndroidGraphicsBucket")
      .Field("GraphicsMemorySize", &AndroidGraphicsBucket::GraphicsMemorySize)
      .Field("SystemMemorySize", &AndroidGraphicsBucket::SystemMemorySize)
      .Field("ProcessorCount", &AndroidGraphicsBucket::ProcessorCount)
      .Field("ShaderLevel", &AndroidGraphicsBucket::ShaderLevel);

  // Type and resolutionDownScaling are enums, whose names come from the EnumNames specialisations
  // in GameConfig.h. GameConfig::Initialize reads five of these fields: the three frame rate ones,
  // the down-scaling and the physics sync. The others are not applied there.
  TypeRegistry::RegisterAsset<GameConfig>("GameConfig")
      .Field("Type", &GameConfig::Type)
      .Field("withRevives", &GameConfig::withRevives)
      .Field("withAds", &GameConfig::withAds)
      .Field("withNotifications", &GameConfig::withNotifications)
      .Field("supportRating", &GameConfig::supportRating)
      .Field("ForcedNoVSync", &GameConfig::ForcedNoVSync)
      .Field("ForceFrameRate", &GameConfig::ForceFrameRate)
      .Field("ForcedFrameRate", &GameConfig::ForcedFrameRate)
      .Field("resolutionDownScaling", &GameConfig::resolutionDownScaling)
      .Field("PhysicsAutoSyncTransforms", &GameConfig::PhysicsAutoSyncTransforms);

  using G = GlobalGameConfig;
  // The alias keeps the member pointers short. A member added to GlobalGameConfig also needs a
  // line here before an asset file can set it by name. Upper and lower case in the strings follow
  // the members, as in shortGameSession and iOSLeaderboardID, so keep the spelling exact when
  // adding one.
  TypeRegistry::RegisterAsset<G>("GlobalGameConfig")
      .Field("MaxTweenCapacity", &G::MaxTweenCapacity)
      .Field("MainSceneIndex", &G::MainSceneIndex)
      .Field("GameSessionLengthInSeconds", &G::GameSessionLengthInSeconds)
      .Field("shortGameSession", &G::shortGameSession)
      .Field("shortGameSessionLengthInSeconds", &G::shortGameSessionLengthInSeconds)
      .Field("ShowDebugLog", &G::ShowDebugLog)
      .Field("DeactivateCloudAnalytics", &G::DeactivateCloudAnalytics)
      .Field("UseMultiTouch", &G::UseMultiTouch)
      .Field("TextColor", &G::TextColor)
      .Field("PrimaryColor", &G::PrimaryColor)
      .Field("IconColor", &G::IconColor)
      .Field("AdConfig", &G::AdConfig)
      .Field("NotificationConfig", &G::NotificationConfig)
      .Field("AttributionApiKey", &G::AttributionApiKey)
      .Field("RewardForBeginnerLevels", &G::RewardForBeginnerLevels)
      .Field("RewardForPostBeginnerLevels", &G::RewardForPostBeginnerLevels)
      .Field("BeginnerBonusLevelThreshold", &G::BeginnerBonusLevelThreshold)
      .Field("ServicesReadyTimeoutSeconds", &G::ServicesReadyTimeoutSeconds)
      .Field("NormalTimeScale", &G::NormalTimeScale)
      .Field("SlowMoTimeScale", &G::SlowMoTimeScale)
      .Field("RewardedVideoRewardCubes", &G::RewardedVideoRewardCubes)
      .Field("CubesRequiredToSkip", &G::CubesRequiredToSkip)
      .Field("CubesRequiredToRefill", &G::CubesRequiredToRefill)
      .Field("RandomSkinUnlockValue", &G::RandomSkinUnlockValue)
      .Field("RandomSkinUnlockIncrementValue", &G::RandomSkinUnlockIncrementValue)
      .Field("RandomSkinUnlockMaxValue", &G::RandomSkinUnlockMaxValue)
      .Field("InitialWalletSize", &G::InitialWalletSize)
      .Field("NumberOfLevelsToPlayBeforeAdShown", &G::NumberOfLevelsToPlayBeforeAdShown)
      .Field("SkipLevelButton", &G::SkipLevelButton)
      .Field("UnlimitedCubes", &G::UnlimitedCubes)
      .Field("UnlockAllShop", &G::UnlockAllShop)
      .Field("SkipRewardedAds", &G::SkipRewardedAds)
      .Field("HideInGameUI", &G::HideInGameUI)
      .Field("ForceLiquidSkin", &G::ForceLiquidSkin)
      .Field("ForceGlassSkin", &G::ForceGlassSkin)
      .Field("ForceWineSkin", &G::ForceWineSkin)
      .Field("forceBlackBackground", &G::forceBlackBackground)
      .Field("LiquidSkinName", &G::LiquidSkinName)
      .Field("GlassSkinName", &G::GlassSkinName)
      .Field("WineSkinName", &G::WineSkinName)
      .Field("AndroidLeaderboardID", &G::AndroidLeaderboardID)
      .Field("iOSLeaderboardID", &G::iOSLeaderboardID)
      .Field("AndroidHigh", &G::AndroidHigh)
      .Field("AndroidMedium", &G::AndroidMedium)
      .Field("AndroidLow", &G::AndroidLow);

  // Registered without fields: the name alone lets a scene place it, and its work is done in
  // Awake.
  TypeRegistry::RegisterComponent<DontDestroyOnLoad>("DontDestroyOnLoad");
  TypeRegistry::RegisterComponent<TandrelGameloader>("TandrelGameloader");
  // Only these two members are exposed here; other state of GameManager cannot be set by field
  // name through this registration.
  TypeRegistry::RegisterComponent<GameManager>("GameManager")
      .Field("audioController", &GameManager::audioController)
      .Field("InGameUI", &GameManager::InGameUI);
}
