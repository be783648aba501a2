// Every reward the player gets (the daily prize, a level's coins, the doubled reward, the coins of
// a rewarded ad, an outfit) under a kill at every step of its save: the next start finds either
// the state before it or the whole reward, never a day taken and unpaid or coins spent for nothing.
#include <functional>

#include "boot/GameTestFixture.h"
#include "shop/ShopFixture.h"
#include "ui/DailyRewardsInterface.h"

namespace {

using bf::AtomicFileStep;
using bf::FaultAction;

class RewardCrashTest : public shoptest::ShopTest {
 protected:
  struct Reward {
    const char* name;
    std::function<void()> prepare;  // the state before, in memory
    std::function<void()> give;
    // Whether the record is the state before (false) or after (true); fails the test otherwise.
    std::function<bool(const TandrelPlayerData&)> paid;
  };

  // A player at level 2 with 100 coins, saved, about to be given the reward.
  void Before(const Reward& r) {
    FreshStart();
    bf::WallClock::Set(gametest::LocalTime(2024, 3, 5, 12, 0));
    MakeShop(2, 100);
    r.prepare();
    PlayerDataManager::SavePlayerData();
  }
  DailyRewards* Calendar() {
    auto* panel = root->GetComponentInChildren<DailyRewardsInterface>();
    return panel ? panel->calendar.Get() : nullptr;
  }

  void KillAtEveryStep(const Reward& r) {
    SCOPED_TRACE(r.name);
    Before(r);
    int steps = 0;
    {
      bf::ScopedAtomicFileFaults count([&](AtomicFileStep, const std::filesystem::path&) {
        ++steps;
        return FaultAction::Proceed;
      });
      r.give();
    }
    ASSERT_GE(steps, 7) << "the reward is saved as it is given";
    ASSERT_TRUE(r.paid(Data()));
    NewStart();
    ASSERT_TRUE(r.paid(Data())) << "saved before the coin burst has landed";

    int unpaid = 0;
    for (int at = 0; at < steps; ++at) {
      SCOPED_TRACE("killed at step " + std::to_string(at));
      Before(r);
      int seen = 0;
      bool killed = false;
      {
        bf::ScopedAtomicFileFaults kill(
            [&](AtomicFileStep, const std::filesystem::path&) { return seen++ == at ? FaultAction::Kill : FaultAction::Proceed; });
        try {
          r.give();
        } catch (const bf::AtomicFileKilled&) {
          killed = true;
        }
      }
      ASSERT_TRUE(killed);
      NewStart();  // only what reached the disk
      unpaid += !r.paid(Data());
    }
    EXPECT_GT(unpaid, 0) << "an early kill leaves the state before";
  }
};

TEST_F(RewardCrashTest, AKillAtAnyStepOfARewardsSaveKeepsItWholeOrNotAtAll) {
  const auto coins = [](int expected) {
    return [expected](const TandrelPlayerData& d) {
      EXPECT_TRUE(d.currencyCount == 100 || d.currencyCount == expected) << d.currencyCount;
      return d.currencyCount == expected;
    };
  };
  const Reward rewards[] = {
      {"the daily coins", [] {}, [this] { ASSERT_TRUE(Calendar()->Claim()); },
       [](const TandrelPlayerData& d) {
         const bool claimed = d.CommonData.dailyRewardDay == 1;
         EXPECT_EQ(d.currencyCount, claimed ? 150 : 100) << "day " << d.CommonData.dailyRewardDay;
         return claimed;
       }},
      {"the daily outfit",
       [this] {
         Data().CommonData.dailyRewardDay = 6;
         Data().CommonData.dailyRewardClaimDate = DateTime::FromCivil(2024, 3, 4, 18, 0);
       },
       [this] { ASSERT_TRUE(Calendar()->Claim()); },
       [](const TandrelPlayerData& d) {
         const bool claimed = d.CommonData.dailyRewardDay == 7;
         EXPECT_EQ(d.CommonData.unlockDailySkin, claimed) << "day " << d.CommonData.dailyRewardDay;
         return claimed;
       }},
      {"a level's coins", [] {}, [this] { lm->PayCoins(12, 2.0f); }, coins(112)},
      {"the doubled reward", [this] { lm->levelWinnings = 20; },
       [this] { lm->AddRewardX2(); }, coins(120)},
      {"the coins of a rewarded ad", [] {}, [this] { lm->AddRewardCoin(); },
       coins(200)},
      {"a bought outfit", [this] { shop->buyingItem = shop->GetItemByName("sunny"); },
       [this] { shop->ConfirmBuy(); },
       [](const TandrelPlayerData& d) {
         const bool owned = d.itemShopListUnlock.size() > 1 && d.itemShopListUnlock[1];
         EXPECT_EQ(d.currencyCount, owned ? 70 : 100);
         return owned;
       }},
  };
  for (const Reward& r : rewards) KillAtEveryStep(r);
}

}  // namespace
