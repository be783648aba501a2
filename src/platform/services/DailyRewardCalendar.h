#pragma once
#include <cstdint>

namespace bf {

// The daily-reward package: a calendar of daily prizes, one claim per local calendar day.
//
// Days are numbered from 1. The claim state is two numbers that the game keeps in its own save:
// the calendar day last claimed (0: never) and the local day number of that claim. The caller
// passes today's local day number (any count of whole days that grows by one at local midnight).
//
// Rules:
// - A missed day does not restart the calendar: the next claim pays the next day's prize.
// - After the last day the calendar starts again at day 1.
// - A claim is allowed only on a day later than the last claim's. A clock set backwards never
//   allows a claim until it passes the last claimed day again, so no day pays twice; a clock set
//   forwards gives one claim, not one per skipped day.
class DailyRewardCalendar {
 public:
  struct State {
    int lastClaimedDay = 0;
    int64_t lastClaimDayNumber = 0;
  };

  explicit DailyRewardCalendar(int days) : days_(days < 1 ? 1 : days) {}

  int Days() const { return days_; }
  // The day the next claim pays.
  int NextDay(const State& s) const;
  bool CanClaim(const State& s, int64_t today) const;
  // Claims today's prize: returns the day claimed and updates s, or returns 0 and leaves s.
  int Claim(State& s, int64_t today) const;
  // How many days of the running week show as claimed (0 once a new week is waiting).
  int ClaimedThisWeek(const State& s, int64_t today) const;

 private:
  int days_;
};

}  // namespace bf
