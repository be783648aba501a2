#include <gtest/gtest.h>

#include "platform/services/DailyRewardCalendar.h"

namespace {

// One player's week and a half, with the clock set back and forwards on the way.
TEST(DailyRewardCalendar, OneClaimPerLaterDayWhateverTheClockDoes) {
  const bf::DailyRewardCalendar calendar(7);
  bf::DailyRewardCalendar::State s;
  struct Step {
    int64_t today;
    int claims;     // the day paid, 0: refused
    int shownDone;  // days of the running week shown as claimed afterwards
    const char* why;
  };
  const Step steps[] = {
      {100, 1, 1, "first claim"},
      {100, 0, 1, "same day"},
      {101, 2, 2, "next day"},
      {103, 3, 3, "a missed day continues the calendar"},
      {102, 0, 3, "clock set back a day"},
      {103, 0, 3, "back on the day already claimed"},
      {104, 4, 4, "the day after the last claim"},
      {200, 5, 5, "clock set forwards: one claim, not one per skipped day"},
      {104, 0, 5, "set back again after the jump"},
      {199, 0, 5, "still before the claim in the future"},
      {201, 6, 6, ""},
      {202, 7, 7, "the last day"},
      {203, 1, 1, "after the last day the calendar starts again"},
  };
  for (const Step& st : steps) {
    EXPECT_EQ(calendar.CanClaim(s, st.today), st.claims != 0) << st.today << " " << st.why;
    EXPECT_EQ(calendar.Claim(s, st.today), st.claims) << st.today << " " << st.why;
    EXPECT_EQ(calendar.ClaimedThisWeek(s, st.today), st.shownDone) << st.today << " " << st.why;
  }
}

TEST(DailyRewardCalendar, AFullWeekShowsDoneUntilTheNextDay) {
  const bf::DailyRewardCalendar calendar(7);
  bf::DailyRewardCalendar::State s{7, 50};
  EXPECT_EQ(calendar.ClaimedThisWeek(s, 50), 7) << "all ticked on the day of the last claim";
  EXPECT_EQ(calendar.ClaimedThisWeek(s, 51), 0) << "a new week is waiting";
  EXPECT_EQ(calendar.NextDay(s), 1);
  // A stored day beyond a shorter calendar (the prize list shrank) starts over.
  const bf::DailyRewardCalendar shorter(5);
  EXPECT_EQ(shorter.NextDay(s), 1);
}

}  // namespace
