// The daily-reward calendar through the shipped panel: the DAILY control, its badge, the claim.
#include "boot/GameTestFixture.h"
#include "persistence/Utilities.h"
#include "shop/ShopFixture.h"
#include "ui/DailyRewardsInterface.h"

namespace {

// Starts each test two minutes before midnight on 5 March with 10 coins and the shipped screens
// built, so a small clock change reaches the next day.
class DailyCalendarTest : public shoptest::ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    bf::WallClock::Set(gametest::LocalTime(2024, 3, 5, 23, 58));
    MakeShop(2, 10);
    daily = root->GetComponentInChildren<DailyRewardsInterface>();
    ASSERT_NE(daily, nullptr);
    ASSERT_NE(daily->calendar.Get(), nullptr);
    Step();
  }
  bool BadgeShown() const { return daily->badge && daily->badge->ActiveInHierarchy(); }
  bf::SceneObject* Find(const char* path) const { return root->Find(path); }
  // Claims as a player does, through the gift and the claim button. A failed ASSERT leaves only
  // this helper, so the calling test still goes on.
  void OpenAndClaim() {
    Tap(Find("DailyReward/Gift"));
    ASSERT_TRUE(daily->CalendarOpen());
    Tap(Find("DailyReward/Calendar/Panel/Claim"));
  }
  // Days count from 1 and slots from 0, so day 1 reads daySlots[0].
  bool TickShown(int day) const {
    return daily->daySlots[day - 1]->Find("Check")->ActiveSelf();
  }

  DailyRewardsInterface* daily = nullptr;
};

TEST_F(DailyCalendarTest, ClaimingPaysTheDayOnceAndIsSavedAtOnce) {
  EXPECT_TRUE(BadgeShown()) << "a new player's first prize is waiting";
  OpenAndClaim();
  EXPECT_EQ(Data().CommonData.dailyRewardDay, 1);
  EXPECT_FALSE(BadgeShown());
  EXPECT_TRUE(TickShown(1));
  EXPECT_FALSE(daily->claimButton->interactable);

  // On disk before the coin burst has landed.
  {
    auto saved = Utilities::LoadJsonData<TandrelPlayerData>("PlayerData", std::nullopt, std::nullopt, true);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->CommonData.dailyRewardDay, 1);
  }
  StepSeconds(4.0);
  EXPECT_EQ(Data().currencyCount, 10 + 50) << "day 1 pays 50 coins through the burst";

  // The same day: the control is off and a direct claim is refused.
  daily->ClaimToday();
  StepSeconds(4.0);
  EXPECT_EQ(Data().currencyCount, 60);
  EXPECT_EQ(Data().CommonData.dailyRewardDay, 1);

  // Past midnight the badge comes back by itself and day 2 pays 75.
  bf::WallClock::Advance(std::chrono::minutes(5));
  // The clock has passed midnight into 6 March. The test does not call Refresh, so this step has
  // to bring the badge back.
  Step();
  EXPECT_TRUE(BadgeShown());
  daily->ClaimToday();
  StepSeconds(4.0);
  EXPECT_EQ(Data().currencyCount, 60 + 75);
  EXPECT_EQ(Data().CommonData.dailyRewardDay, 2);
}

TEST_F(DailyCalendarTest, AClockSetBackNeverPaysAClaimedDayAgain) {
  bf::WallClock::Set(gametest::LocalTime(2024, 3, 9, 12, 0));
  OpenAndClaim();
  ASSERT_EQ(Data().CommonData.dailyRewardDay, 1);
  // The claim was made on the 9th: the 8th and 6th lie before it and the final 9 is the claim day
  // itself, so none may pay.
  for (int d : {8, 6, 9}) {
    bf::WallClock::Set(gametest::LocalTime(2024, 3, d, 12, 0));
    Step();
    EXPECT_FALSE(daily->calendar->IsClaimable()) << "March " << d;
    EXPECT_FALSE(BadgeShown()) << "March " << d;
  }
  // A new start two days later (a missed day): the claim was kept and the calendar goes on.
  bf::WallClock::Set(gametest::LocalTime(2024, 3, 11, 9, 0));
  NewStart();
  // NewStart reloads the saved data but builds no shop, so a bare calendar gets seven prizes of
  // its own. Skipping the 10th still leads to day 2.
  auto* calendar = world->CreateObject("Calendar")->AddComponent<DailyRewards>();
  calendar->rewards.assign(7, DailyPrize{"Coins", 10});
  EXPECT_TRUE(calendar->IsClaimable());
  EXPECT_EQ(calendar->NextDay(), 2);
}

TEST_F(DailyCalendarTest, TheSeventhDayUnlocksTheDailySkin) {
  Data().CommonData.dailyRewardDay = 6;
  // Six days taken, the last on 4 March, make day 7 due on the fixture's 5 March. The data is
  // changed directly, hence the Refresh before the ticks are read.
  Data().CommonData.dailyRewardClaimDate = DateTime::FromCivil(2024, 3, 4, 18, 0);
  daily->Refresh();
  EXPECT_TRUE(TickShown(6));
  EXPECT_FALSE(Data().CommonData.unlockDailySkin);
  OpenAndClaim();
  EXPECT_EQ(Data().CommonData.dailyRewardDay, 7);
  EXPECT_TRUE(Data().CommonData.unlockDailySkin);
  for (int d = 1; d <= 7; ++d) EXPECT_TRUE(TickShown(d)) << d;
  bf::WallClock::Advance(std::chrono::hours(24));
  Step();
  EXPECT_EQ(daily->calendar->NextDay(), 1) << "after the last day the calendar starts again";
  EXPECT_FALSE(TickShown(1));
}

}  // namespace
