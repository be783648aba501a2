// What each analytics operation puts on the wire: names, parameter order and types, readiness.
#include <gtest/gtest.h>

#include <functional>

#include "analytics/TandrelAnalyticsManager.h"
#include "boot/GameTestFixture.h"
#include "boot/TandrelGameloader.h"
#include "level/LevelManager.h"
#include "persistence/PlayerDataManager.h"

namespace {

using nlohmann::json;

// The manager is fetched but not initialized, so that a test can pick its path: BecomeReady for a
// working service, or changed service settings followed by its own Initialize.
class AnalyticsEventsTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    TandrelGameloader::MainGameConfig = bf::Resources::LoadAll<GlobalGameConfig>("GlobalGameConfig").front();
    PlayerDataManager::Initialize();
    manager = TandrelAnalyticsManager::Instance();
  }
  // A failed ASSERT here leaves this helper, not the test that called it; the test is marked as
  // failed but runs on.
  void BecomeReady() {
    manager->Initialize();
    ASSERT_TRUE(StepUntil([] { return TandrelAnalyticsManager::IsInitialized(); }, 30));
  }
  // The cloud events after the start-up ones.
  std::vector<json> Sent() const {
    // Start-up entries are recognised by name, so a further event sent during start-up has to be
    // added to this filter or the counts in the tests shift. An entry without an "event" key is
    // kept, because value() falls back to a default instead of throwing.
    std::vector<json> out;
    for (const json& e : bf::CloudAnalytics::Events().Events()) {
      const std::string name = e.value("event", "");
      if (name != "check_dependencies" && name != "set_collection_enabled" && name != "First_daily_session" &&
          name != "set_user_property")
        out.push_back(e);
    }
    return out;
  }
  // The nested braces become a JSON object, not an array, because each inner pair begins with a
  // string.
  static json P(const char* name, json value) { return {{"name", name}, {"value", value}}; }

  TandrelAnalyticsManager* manager = nullptr;
};

TEST_F(AnalyticsEventsTest, EachOperationSendsItsEventWithParametersInOrder) {
  BecomeReady();
  TandrelPlayerData& d = PlayerDataManager::playerData();
  d.CommonData.levelIndex = 4;
  d.currencyCount = 120;
  struct Case {
    const char* what;
    std::function<void()> call;
    json expected;
  };
  // Whole events are compared, so a renamed, reordered or retyped parameter fails the case:
  // "UsedAd" is text while "Wallet" is a number. The level goes out as the raw index, 4 here. An
  // event without parameters still carries an empty array. The hyphen in "Item-purchased" is part
  // of the name on the wire, unlike the underscores elsewhere.
  const Case cases[] = {
      {"level start", [&] { manager->TrackLevelStart(); },
       {{"event", "Level_start"}, {"parameters", {P("Level", 4), P("Level_id", "")}}}},
      {"purchase", [&] { manager->TrackPurchase("mint"); },
       {{"event", "Item-purchased"},
        {"parameters", {P("Skin_name", "mint"), P("UsedAd", "False"), P("Level", 4), P("Level_id", ""), P("Wallet", 120)}}}},
      {"daily prize", [&] { manager->TrackDailyReward(3); },
       {{"event", "Daily_reward"}, {"parameters", {P("day", 3)}}}},
      {"currency", [&] { manager->TrackCurrency(GameEvents::Item_purchase, 60.5); },
       {{"event", "Item_purchase"}, {"parameters", {P("Item_purchase", 60.5)}}}},
      {"bare button tap", [&] { manager->TrackButtonTap(GameEvents::Main_menu, "", "ignored"); },
       {{"event", "Main_menu"}, {"parameters", json::array()}}},
      {"button tap with an empty value", [&] { manager->TrackButtonTap(GameEvents::Main_menu, "Launch_game", ""); },
       {{"event", "Main_menu"}, {"parameters", {P("Launch_game", "")}}}},
      {"screen", [&] { manager->TrackScreen("Shop"); },
       {{"event", "set_current_screen"}, {"screen", "Shop"}, {"class", "Navigation"}}},
      {"custom ad event", [&] { manager->LogCustomAdEvent(AdAnalyticsEvents::Ad_score_10_first_day); },
       {{"event", "Ad_score_10_first_day"}, {"parameters", json::array()}}},
  };
  for (const Case& c : cases) {
    // Comparing with the count before the call proves that one operation sends one event, without
    // clearing the log between cases.
    const size_t before = Sent().size();
    c.call();
    auto sent = Sent();
    ASSERT_EQ(sent.size(), before + 1) << c.what;
    EXPECT_EQ(sent.back(), c.expected) << c.what;
  }
}

TEST_F(AnalyticsEventsTest, LevelEndReportsTheWalletWithTheBonusAndTheTenthLevelMilestone) {
  BecomeReady();
  TandrelPlayerData& d = PlayerDataManager::playerData();
  d.currencyCount = 120;
  d.cloth = "sunny";
  struct Case {
    int levelIndex;
    bool victory;
    const char* milestone;  // nullptr: none
  };
  // The milestone is named after the index plus one and is sent when that is a multiple of ten, on
  // a win or a loss: index 9 gives Level_10, index 19 gives Level_20, while index 10 is the
  // eleventh level and gives none.
  const Case cases[] = {{9, true, "Level_10"}, {19, false, "Level_20"}, {10, true, nullptr}, {0, false, nullptr}};
  for (const Case& c : cases) {
    // Both logs are emptied for each case, so the sizes checked below count one level end only.
    bf::AttributionSdk::Events().Clear();
    bf::CloudAnalytics::Events().Clear();
    d.CommonData.levelIndex = c.levelIndex;
    manager->TrackLeveEnd(c.victory, c.victory ? 50 : 0);
    auto attribution = bf::AttributionSdk::Events().Events();
    if (c.milestone) {
      ASSERT_EQ(attribution.size(), 1u) << c.levelIndex;
      EXPECT_EQ(attribution[0]["event"], c.milestone);
    } else {
      EXPECT_TRUE(attribution.empty()) << c.levelIndex;
    }
    auto ends = bf::CloudAnalytics::Events().Named("Level_end");
    ASSERT_EQ(ends.size(), 1u);
    std::vector<std::string> names;
    for (auto& p : ends[0]["parameters"]) names.push_back(p["name"]);
    // The order is pinned first because the values after it are read by position.
    EXPECT_EQ(names, (std::vector<std::string>{"Level", "Level_id", "Victory", "Revive", "Skin", "Wallet",
                                               "Duration_in_second", "Total_days", "Total_sessions", "Model_used"}));
    const json& p = ends[0]["parameters"];
    EXPECT_EQ(p[0]["value"], c.levelIndex);
    EXPECT_EQ(p[2]["value"], c.victory ? "True" : "False");
    EXPECT_EQ(p[4]["value"], "sunny");
    // The purse holds 120 and the win adds its bonus of 50, which makes 170; a loss passes 0 and
    // leaves 120.
    EXPECT_EQ(p[5]["value"], c.victory ? 170 : 120);
    EXPECT_TRUE(p[6]["value"].is_number_float());
  }
}

TEST_F(AnalyticsEventsTest, TheWalletCountsCoinsPickedUpInFlightOnce) {
  BecomeReady();
  // 8 coins picked up in flight are in the purse already; the win pays 28: those 8 and 20 more.
  LevelManager* lm = LevelManager::Instance();
  lm->StopAllSequences();
  lm->coinCollected = 8;
  PlayerDataManager::playerData().currencyCount = 8;
  // 8 in the purse plus the 28 paid, less the 8 already counted, is 28; a plain sum would report
  // 36.
  manager->TrackLeveEnd(true, 28);
  EXPECT_EQ(bf::CloudAnalytics::Events().Named("Level_end").back()["parameters"][5]["value"], 28);
  // A game over pays nothing more: the purse as it is.
  manager->TrackLeveEnd(false, 0);
  // The 8 collected coins must not be taken off here: with nothing paid, that would report 0.
  EXPECT_EQ(bf::CloudAnalytics::Events().Named("Level_end").back()["parameters"][5]["value"], 8);
}

TEST_F(AnalyticsEventsTest, LevelEndDurationIsThePlayTimeSinceTheLevelStarted) {
  BecomeReady();
  manager->TrackLevelStart();
  Step(2467);  // 41.1 s: the timer counts whole seconds
  manager->TrackLeveEnd(true, 0);
  const double duration = bf::CloudAnalytics::Events().Named("Level_end").back()["parameters"][6]["value"];
  EXPECT_EQ(duration, 41.0);

  // A new start restarts the timer.
  manager->TrackLevelStart();
  // 150 frames are 2.5 s, reported as 2 whole seconds. A timer that ran on from the first level
  // would give 43.
  Step(150);
  manager->TrackLeveEnd(false, 0);
  const double second = bf::CloudAnalytics::Events().Named("Level_end").back()["parameters"][6]["value"];
  EXPECT_EQ(second, 2.0);
}

TEST_F(AnalyticsEventsTest, BeforeTheCloudServiceIsReadyOnlyTheAdEventAndMilestonesGoOut) {
  // Set before Initialize, so the manager goes through its real start-up and is left waiting for a
  // service that does not come up.
  bf::CloudAnalytics::Settings().neverCompletes = true;
  manager->Initialize();
  Step(3);
  ASSERT_FALSE(TandrelAnalyticsManager::CloudAnalyticsReady);
  PlayerDataManager::playerData().CommonData.levelIndex = 9;
  // A value other than zero makes a restart of the timer visible.
  PlayerDataManager::playerData().TrackingData.TimeRunSpentInGame = 7.0f;
  bf::LogCapture log;
  manager->TrackLevelStart();
  manager->TrackPurchase("mint");
  manager->TrackDailyReward(1);
  manager->TrackCurrency(GameEvents::Item_purchase, 1.0);
  manager->TrackScreen("Home");
  manager->TrackButtonTap(GameEvents::Main_menu, "Launch_game", "");
  manager->TrackLeveEnd(true, 10);
  EXPECT_TRUE(Sent().empty()) << Sent().size();
  EXPECT_FLOAT_EQ(PlayerDataManager::playerData().TrackingData.TimeRunSpentInGame, 7.0f)
      << "the level timer is not restarted while the service is down";
  EXPECT_TRUE(log.Contains("Purchase : Wallet : 0"));
  // Index 9 is the tenth level; its milestone goes through the attribution SDK, which does not
  // wait for the cloud service.
  EXPECT_EQ(bf::AttributionSdk::Events().Named("Level_10").size(), 1u);

  // This call reaches both services although the ready flag is down, unlike the operations above.
  manager->LogCustomAdEvent(AdAnalyticsEvents::Ad_score_10_first_day);
  ASSERT_EQ(Sent().size(), 1u);
  auto attribution = bf::AttributionSdk::Events().Events();
  EXPECT_EQ(attribution.back()["event"], "Ad_score_10_first_day");
}

TEST_F(AnalyticsEventsTest, AttributionEventsByNameAndByMember) {
  bf::LogCapture log;
  manager->LogAttributionCustomEvent("Level_30");
  // The overload that takes an enum member sends the member's name. When there is no value to
  // report, the "value" key is left out altogether.
  manager->LogAttributionCustomEvent(GameEvents::Level_end, "");
  manager->LogAttributionCustomEvent(GameEvents::Item_purchase, "mint");
  auto e = bf::AttributionSdk::Events().Events();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0]["event"], "Level_30");
  EXPECT_TRUE(log.Contains("Level_30"));
  EXPECT_EQ(e[1]["event"], "Level_end");
  EXPECT_FALSE(e[1].contains("value"));
  EXPECT_EQ(e[2]["event"], "Item_purchase");
  EXPECT_EQ(e[2]["value"], "mint");
}

TEST_F(AnalyticsEventsTest, DaysSinceInstallCountsCalendarDays) {
  struct Case {
    int day, hour, minute;
    int expected;
  };
  // Installed on 2024-03-05 at 23:59.
  PlayerDataManager::playerData().TrackingData.DateOfInstall = DateTime::FromCivil(2024, 3, 5, 23, 59);
  // The install day counts as 1 and each midnight adds one, whatever the hour: two minutes after
  // the install it is already day 2, where counting full 24-hour spans would still say 1. The 15th
  // gives 15 - 5 + 1 = 11.
  const Case cases[] = {{5, 23, 59, 1}, {6, 0, 1, 2}, {6, 23, 59, 2}, {7, 0, 0, 3}, {15, 12, 0, 11}};
  for (const Case& c : cases) {
    bf::WallClock::Set(gametest::LocalTime(2024, 3, c.day, c.hour, c.minute));
    EXPECT_EQ(manager->DaysSinceInstall(), c.expected) << c.day << " " << c.hour << ":" << c.minute;
    EXPECT_TRUE(manager->IsUserInDay(c.expected));
  }
}

}  // namespace
