#pragma once
#include "boot/GenericSingleton.h"

// Builds the reminder schedule (GlobalGameConfig.NotificationConfig) whenever the game goes to
// the background and when it quits: the player is leaving then, and each new schedule counts
// from the moment they left. Persistent singleton, started by the loader.
class NotificationScheduler : public GenericSingleton<NotificationScheduler> {
 public:
  // Schedules now; false when no schedule is configured.
  bool Schedule();

 protected:
  bool IsPersistant() const override { return true; }
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
};
