#pragma once
#include <cstdint>

#include "audio/HapticTypes.h"
#include "boot/GenericSingleton.h"

// Collects the haptic requests of a frame and plays at most one, the last, at its own update.
class VibrationManager : public GenericSingleton<VibrationManager> {
 public:
  HapticTypes HapticImpactThisFrame = HapticTypes::None;

  void DoHapticImpact(HapticTypes haptic, bool crossPlatform);
  void DoButtonClick();

  // What the last update played, and in which frame (the desktop stand-in for the device).
  HapticTypes LastPlayed() const { return lastPlayed_; }
  int64_t LastPlayedFrame() const { return lastPlayedFrame_; }
  int PlayedCount() const { return playedCount_; }

 protected:
  void Update() override;

 private:
  HapticTypes lastPlayed_ = HapticTypes::None;
  int64_t lastPlayedFrame_ = -1;
  int playedCount_ = 0;
};
