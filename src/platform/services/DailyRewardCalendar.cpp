/*
 * Steps a saved claim state through a repeating run of days_ days. The object itself keeps no
 * claim state, so the caller must store State after a successful Claim.
 */
#include "platform/services/DailyRewardCalendar.h"

namespace bf {

int DailyRewardCalendar::NextDay(const State& s) const {
  // With days_ = 7, a last day of 3 gives 4, while 0, 7 and an out-of-range 9 give 1.
  if (s.lastClaimedDay < 1 || s.lastClaimedDay >= days_) return 1;
  return s.lastClaimedDay + 1;
}

bool DailyRewardCalendar::CanClaim(const State& s, int64_t today) const {
  return s.lastClaimedDay < 1 || today > s.lastClaimDayNumber;
}

int DailyRewardCalendar::Claim(State& s, int64_t today) const {
  if (!CanClaim(s, today)) return 0;
  const int day = NextDay(s);
  s.lastClaimedDay = day;
  s.lastClaimDayNumber = today;
  return day;
}

int DailyRewardCalendar::ClaimedThisWeek(const State& s, int64_t today) const {
  if (s.lastClaimedDay < 1) return 0;
  const int claimed = s.lastClaimedDay > days_ ? days_ : s.lastClaimedDay;
  return claimed == days_ && CanClaim(s, today) ? 0 : claimed;
}

}  // namespace bf
