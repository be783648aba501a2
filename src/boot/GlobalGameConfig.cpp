/*
 * Applies the settings asset to the tween system, log and touch input, and works out level
 * rewards.
 */
#include "boot/GlobalGameConfig.h"

#include <cmath>

#include "persistence/PlayerDataManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/TweenSystem.h"
#include "platform/input/Input.h"

bool GlobalGameConfig::ForceDebugLog = false;

void GlobalGameConfig::Initialize() {
  if (ForceDebugLog) ShowDebugLog = true;
  if (bf::World::HasCurrent())
    bf::World::Current().GetOrAddSystem<bf::TweenSystem>()->SetCapacity(MaxTweenCapacity, MaxTweenCapacity);
  bf::Log::SetEnabled(ShowDebugLog);
  bf::Input::multiTouchEnabled = UseMultiTouch;
}

int GlobalGameConfig::GetRewardAmount(int levelIndex) const {
  // The threshold level still counts as a beginner level: with the defaults, index 5 gives 100 and
  // index 6 gives 50.
  return levelIndex > BeginnerBonusLevelThreshold ? RewardForPostBeginnerLevels : RewardForBeginnerLevels;
}

int GlobalGameConfig::GetRewardAmount() const {
  return GetRewardAmount(PlayerDataManager::playerData().CommonData.levelIndex);
}

int GlobalGameConfig::GetBonusRewardAmount() const {
  // A reward of 25 gives 12, and one of 27 gives 14.
  return static_cast<int>(std::nearbyint(RewardForPostBeginnerLevels / 2.0));
}
