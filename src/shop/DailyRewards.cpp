#include "shop/DailyRewards.h"

#include "persistence/PlayerDataManager.h"
#include "platform/core/Log.h"

namespace {

using State = bf::DailyRewardCalendar::State;

// Whole-number division drops the time of day, so all moments of one date give the same number.
int64_t Today() { return DateTime::Now().ticks / DateTime::kTicksPerDay; }

State StoredState() {
  const CommonGameData& c = PlayerDataManager::playerData().CommonData;
  return State{c.dailyRewardDay, c.dailyRewardClaimDate.ticks / DateTime::kTicksPerDay};
}

}  // namespace

bf::DailyRewardCalendar DailyRewards::Calendar() const { return bf::DailyRewardCalendar(static_cast<int>(rewards.size())); }

bool DailyRewards::IsClaimable() const { return !rewards.empty() && Calendar().CanClaim(StoredState(), Today()); }

int DailyRewards::NextDay() const { return Calendar().NextDay(StoredState()); }

int DailyRewards::ClaimedThisWeek() const { return Calendar().ClaimedThisWeek(StoredState(), Today()); }

bool DailyRewards::Claim() {
  if (rewards.empty()) return false;
  State s = StoredState();
  const int day = Calendar().Claim(s, Today());
  if (day == 0) return false;
  CommonGameData& c = PlayerDataManager::playerData().CommonData;
  c.dailyRewardDay = day;
  c.dailyRewardClaimDate = DateTime::Now();
  bf::Log::Info("Daily reward claimed: day " + std::to_string(day));
  // The prize goes into the record with the claim and the two are saved in one save (the
  // prize's own, or this one when it saved nothing): a crash at any point leaves the day either
  // open and unpaid or taken and paid.
  ClaimPrize(day);
  PlayerDataManager::SavePlayerData();
  return true;
}

void DailyRewards::ClaimPrize(int day) {
  if (day < 1 || day > static_cast<int>(rewards.size())) return;
  onClaimPrize.Invoke(day);
}
