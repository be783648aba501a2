// The shop and the screens report to analytics from where a player acts.
#include "analytics/TandrelAnalyticsManager.h"
#include "platform/services/CloudAnalytics.h"
#include "shop/ShopFixture.h"

namespace {

class ShopAnalyticsTest : public shoptest::ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    TandrelAnalyticsManager::CloudAnalyticsReady = true;  // the service is up
  }
  void TearDown() override {
    TandrelAnalyticsManager::ResetSharedStatics();
    ShopTest::TearDown();
  }
  static nlohmann::json Params(const char* event) {
    auto e = bf::CloudAnalytics::Events().Named(event);
    return e.empty() ? nlohmann::json() : e.back()["parameters"];
  }
};

TEST_F(ShopAnalyticsTest, PurchasesDailyPrizesAndScreensAreReported) {
  MakeShop(1, 30);
  OpenShop();
  EXPECT_EQ(bf::CloudAnalytics::Events().Named("set_current_screen").back()["screen"], "Shop");
  ui->adRewardWatched = true;  // a coin reward watched since the shop opened
  Tap(&Button("sunny")->GameObject());
  Tap(El("Canvas/Shop/ConfirmBuy/Body/BuyYes"));
  const auto purchase = Params("Item-purchased");
  ASSERT_TRUE(purchase.is_array());
  EXPECT_EQ(purchase[0]["value"], "sunny");
  EXPECT_EQ(purchase[1]["value"], "True");
  EXPECT_EQ(purchase[4]["value"], 0) << "the wallet after paying";

  shop->dailyRewards->ClaimPrize(2);
  const auto daily = Params("Daily_reward");
  ASSERT_TRUE(daily.is_array());
  EXPECT_EQ(daily[0]["value"], 2);
}

}  // namespace
