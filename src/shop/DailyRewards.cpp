#include "shop/DailyRewards.h"

void DailyRewards::ClaimPrize(int day) {
  if (day < 1 || day > static_cast<int>(rewards.size())) return;
  onClaimPrize.Invoke(day);
}
