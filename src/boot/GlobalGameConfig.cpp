#include "boot/GlobalGameConfig.h"

#include <cmath>

#include "persistence/PlayerDataManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#ifdef BF_HAVE_TWEEN
#include "platform/tween/TweenSystem.h"
#endif
#ifdef BF_HAVE_INPUT
#include "platform/input/Input.h"
#endif

void GlobalGameConfig::Initialize() {
#ifdef BF_HAVE_TWEEN
  if (bf::World::HasCurrent())
    bf::World::Current().GetOrAddSystem<bf::TweenSystem>()->SetCapacity(MaxTweenCapacity, MaxTweenCapacity);
#endif
  bf::Log::SetEnabled(ShowDebugLog);
#ifdef BF_HAVE_INPUT
  bf::Input::multiTouchEnabled = UseMultiTouch;
#endif
}

int GlobalGameConfig::GetRewardAmount(int levelIndex) const {
  return levelIndex > BeginnerBonusLevelThreshold ? RewardForPostBeginnerLevels : RewardForBeginnerLevels;
}

int GlobalGameConfig::GetRewardAmount() const {
  return GetRewardAmount(PlayerDataManager::playerData().CommonData.levelIndex);
}

int GlobalGameConfig::GetBonusRewardAmount() const {
  return static_cast<int>(std::nearbyint(RewardForPostBeginnerLevels / 2.0));
}
