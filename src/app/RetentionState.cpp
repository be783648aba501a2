/*
 * Registers the snapshot's calendar and reminder fields as callbacks, so each looks up the current
 * state when it runs.
 */
#include "app/RetentionState.h"

#include "persistence/PlayerDataManager.h"
#include "platform/core/StateReport.h"
#include "platform/core/World.h"
#include "platform/services/LocalNotifications.h"
#include "shop/DailyRewards.h"

using nlohmann::json;

namespace bf::app {

namespace {
// The main scene's calendar; none in the boot scene.
DailyRewards* Calendar() {
  // Without player data the search is skipped, and both calendar fields become null.
  if (!PlayerDataManager::HasPlayerData()) return nullptr;
  return World::Current().FindFirst<DailyRewards>();
}
}  // namespace

void AddRetentionStateFields() {
  StateReport::Set("dailyDay", []() -> json {
    DailyRewards* d = Calendar();
    // Null keeps a missing calendar apart from a real day number.
    return d ? json(d->NextDay()) : json(nullptr);
  });
  StateReport::Set("dailyClaimable", []() -> json {
    DailyRewards* d = Calendar();
    return d ? json(d->IsClaimable()) : json(nullptr);
  });
  StateReport::Set("reminders", []() -> json { return LocalNotifications::Pending().size(); });
}

}  // namespace bf::app
