/*
 * Holds a single pending haptic that a later request overwrites, until Update records, logs and
 * plays it. Both request methods do nothing while the player's vibration switch is off.
 */
#include "audio/VibrationManager.h"

#include "audio/AudioManager.h"
#include "persistence/PlayerDataManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/io/Application.h"

void VibrationManager::DoHapticImpact(HapticTypes haptic, bool crossPlatform) {
  if (!PlayerDataManager::playerData().CommonData.IsVibrationOn) return;
  HapticImpactThisFrame = haptic;
  // Off the iPhone platform such a request becomes None, which also clears a request already
  // pending.
  if (!crossPlatform && bf::Application::Platform() != bf::EmulatedPlatform::IPhone)
    HapticImpactThisFrame = HapticTypes::None;
}

void VibrationManager::DoButtonClick() {
  if (!PlayerDataManager::playerData().CommonData.IsVibrationOn) return;
  AudioManager::Instance()->SfxButton();
  HapticImpactThisFrame = HapticTypes::HeavyImpact;
}

void VibrationManager::Update() {
  if (HapticImpactThisFrame == HapticTypes::None) return;
  lastPlayed_ = HapticImpactThisFrame;
  lastPlayedFrame_ = bf::Time::FrameCount();
  ++playedCount_;
  bf::Log::Info(std::string("Haptic ") + bf::EnumNames<HapticTypes>::names[static_cast<int>(lastPlayed_)]);
  // The phone's haptic patterns as pulse lengths.
  static constexpr int kMilliseconds[] = {8, 25, 30, 40, 10, 20, 35};
  // The table has seven entries, so the bound keeps a higher enum value from reading past its end;
  // such a value is still logged and counted.
  if (static_cast<int>(lastPlayed_) < 7) bf::Application::Vibrate(kMilliseconds[static_cast<int>(lastPlayed_)]);
  // Without this reset the same haptic would play again at the next update.
  HapticImpactThisFrame = HapticTypes::None;
}
