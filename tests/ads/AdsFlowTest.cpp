/*
 * Runs the ads manager against the desktop ad network through start-up, loading, showing, refused
 * loads and failed displays. The checks compare three records: the manager's static callbacks, the
 * network's own event log and the cloud analytics log. Most tests begin with Start, which hands
 * back a manager with both full-screen ads loaded; those that study start-up or refused loads call
 * Initialize themselves, after changing the network settings that the first requests must meet.
 * Time moves on through Step and StepUntil at 60 frames a second, so frame counts stand for
 * durations and a check made before the next step sees what happened inside the call itself.
 */
#include <gtest/gtest.h>

#include "ads/TandrelAdsManager.h"
#include "analytics/TandrelAnalyticsManager.h"
#include "boot/GameTestFixture.h"
#include "boot/TandrelGameloader.h"
#include "persistence/PlayerDataManager.h"

namespace {

// The ads manager on the desktop network, started as the loader starts it, with the cloud
// analytics service up so that the ad events can be read back.
class AdsFlowTest : public gametest::GameTest {
 protected:
  // The config and player data are put in place before a test touches the manager. front() needs
  // at least one GlobalGameConfig resource to exist. The ready flag is set directly, without
  // initializing the analytics manager, so the log holds no start-up traffic from it.
  void SetUp() override {
    GameTest::SetUp();
    TandrelGameloader::MainGameConfig = bf::Resources::LoadAll<GlobalGameConfig>("GlobalGameConfig").front();
    PlayerDataManager::Initialize();
    TandrelAnalyticsManager::CloudAnalyticsReady = true;
  }
  // Waits for the rewarded ad and the interstitial but not for the banner. The check is an EXPECT
  // because an ASSERT cannot be used in a function that returns a value; after a failed wait the
  // test therefore still goes on with the manager it gets.
  TandrelAdsManager* Start() {
    TandrelAdsManager* ads = TandrelAdsManager::Instance();
    ads->Initialize();
    EXPECT_TRUE(StepUntil([ads] { return ads->IsRewardedReady() && ads->IsInterstitialReady(); }, 120));
    return ads;
  }
  // Searches the parameter list in order and returns the first match. An absent parameter gives
  // JSON null, which equals no string or number, so a comparison with an expected value fails
  // instead of throwing. The event must have a "parameters" entry, since operator[] on a const
  // object may not be used with a missing key.
  static nlohmann::json Param(const nlohmann::json& event, const std::string& name) {
    for (auto& p : event["parameters"])
      if (p["name"] == name) return p["value"];
    return nullptr;
  }
  static size_t Cloud(const std::string& name) { return bf::CloudAnalytics::Events().Named(name).size(); }
  // The network logs requests of all kinds under one event name, so they are told apart by their
  // "kind" field.
  static size_t Requests(const std::string& kind) {
    size_t n = 0;
    for (auto& e : bf::AdNetwork::Events().Named("request"))
      if (e["kind"] == kind) ++n;
    return n;
  }
};

TEST_F(AdsFlowTest, NonForcedRequestsWaitForwardForcedOnesGoOut) {
  TandrelAdsManager* ads = Start();
  struct Case {
    const char* state;
    std::function<void()> make;
  };
  // Each entry brings the manager into one state in which an unforced request must be held back.
  // The last one plants a timer with the name and owner of a retry but an empty action, so a retry
  // is pending without any load having failed.
  const Case cases[] = {
      {"an ad is ready", [] {}},
      {"a load is under way", [ads] { ads->RequestReward(true); }},
      {"a retry is pending",
       [ads] { bf::World::Current().timers.Start("RequestReward", 2.0, [] {}, true, ads); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    c.make();
    int requested = 0;
    // Added after the state is made, so that the forced request of the second case is not counted.
    const int id = TandrelAdsManager::OnRewardedAdRequested.Add([&] { ++requested; });
    // The unforced request has to come first: the forced one starts a load, which would be a
    // reason of its own to hold the other back.
    ads->RequestReward(false);
    EXPECT_EQ(requested, 0);
    ads->RequestReward(true);
    EXPECT_EQ(requested, 1);
    // The handler refers to a counter that lives for one pass of the loop, so it must go before
    // the pass ends.
    TandrelAdsManager::OnRewardedAdRequested.Remove(id);
    // Clears the planted retry and gives the forced load half a second to come in, so that one
    // state does not leak into the next.
    bf::World::Current().timers.Cancel("RequestReward", ads);
    Step(30);
  }
}

// Start-up leaves one delayed request per kind: timer 1 for the banner, 2 for the interstitial, 3
// for the rewarded ad. Without the cancelling, an early request followed by its timer would make
// two requests of the same kind.
TEST_F(AdsFlowTest, AnyRequestCancelsTheStartUpRequestOfItsKind) {
  TandrelAdsManager* ads = TandrelAdsManager::Instance();
  ads->Initialize();
  ASSERT_TRUE(StepUntil([] { return TandrelGameloader::LoadedComponents == 1; }, 120));
  ASSERT_TRUE(bf::World::Current().timers.IsPending("DelayedRequest3", ads));
  ads->RequestReward(false);
  ads->RequestInterstitial(false);
  EXPECT_FALSE(bf::World::Current().timers.IsPending("DelayedRequest3", ads));
  EXPECT_FALSE(bf::World::Current().timers.IsPending("DelayedRequest2", ads));
  EXPECT_TRUE(bf::World::Current().timers.IsPending("DelayedRequest1", ads)) << "the banner's is another kind";
  // One second lets the banner's timer fire, and would also let a timer that was not cancelled
  // show up as a second request.
  Step(60);
  EXPECT_EQ(Requests("rewarded"), 1u);
  EXPECT_EQ(Requests("interstitial"), 1u);
  EXPECT_EQ(Requests("banner"), 1u);
}

TEST_F(AdsFlowTest, RewardIsPaidOnlyWhenTheAdRunsToItsEnd) {
  // The two callbacks exclude each other: a full watch raises complete and not closed, an early
  // close raises closed and not complete. A caller that pays on complete therefore cannot pay for
  // an ad that was cut short.
  struct Case {
    const char* name;
    bool closeEarly;
    int complete, closed;
  };
  for (const Case& c : {Case{"watched to the end", false, 1, 0}, Case{"closed before the reward", true, 0, 1}}) {
    SCOPED_TRACE(c.name);
    TandrelAdsManager* ads = Start();
    int complete = 0, closed = 0;
    TandrelAdsManager::OnRewardedAdComplete.Add([&] { ++complete; });
    TandrelAdsManager::OnRewardedAdClosed.Add([&] { ++closed; });
    ads->ShowReward("");
    // 36 frames are 0.6 s, between the two moments.
    Step(36);  // the close control is up after 0.5 s, the reward comes at 1 s
    if (c.closeEarly) {
      EXPECT_TRUE(bf::AdNetwork::CloseAdOnScreen());
    }
    // Two more seconds take the uncut ad past its reward and leave time for the next one to load.
    Step(120);
    EXPECT_EQ(complete, c.complete);
    EXPECT_EQ(closed, c.closed);
    EXPECT_EQ(ads->RewardedAdImpression(), 1) << "displayed either way";
    EXPECT_TRUE(ads->IsRewardedReady()) << "a new rewarded ad was requested after it";
    // The fixture is rebuilt by hand because both cases expect an impression count of 1, which
    // would otherwise run on to 2. Ending on SetUp keeps the pair balanced with the TearDown that
    // the test framework still calls.
    TearDown();
    SetUp();
  }
}

TEST_F(AdsFlowTest, ShowRewardWithNothingLoadedClosesBeforeItReturnsAndReportsAMiss) {
  // With a fill rate of 0 every load is refused. It is set before Initialize so that the start-up
  // requests already meet it.
  bf::AdNetwork::Settings().fillRate = 0.0;
  TandrelAdsManager* ads = TandrelAdsManager::Instance();
  ads->Initialize();
  ASSERT_TRUE(StepUntil([] { return bf::AdNetwork::Events().Named("load_failed").size() >= 2; }, 120));
  int closed = 0;
  TandrelAdsManager::OnRewardedAdClosed.Add([&] { ++closed; });
  ads->ShowReward("");
  // No frame is stepped between the show and this check, so the close is raised inside ShowReward.
  // A caller must have its handler in place before it makes the call.
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Cloud("Ad_missed"), 1u);
  EXPECT_EQ(Param(bf::CloudAnalytics::Events().Named("Ad_missed")[0], "Ad_type"), "Rewarded");
}

TEST_F(AdsFlowTest, FailedLoadsAreRetriedEveryTwoSecondsOfRealTimeWhileTheGameIsPaused) {
  bf::AdNetwork::Settings().fillRate = 0.0;
  TandrelAdsManager* ads = TandrelAdsManager::Instance();
  // With the other kinds off, every request and failure in the log belongs to the rewarded ad, and
  // the two lists can be matched by index.
  ads->LoadInterstitialAdOnInit = ads->LoadBannerAdOnInit = false;
  ads->Initialize();
  ASSERT_TRUE(StepUntil([] { return Requests("rewarded") == 1; }, 120));
  bf::Time::SetTimeScale(0.0f);
  // Five seconds hold two retries of 2 s each plus their short loads, which makes the three
  // requests needed below.
  Step(60 * 5);
  // Restored ahead of the ASSERTs, which can leave the test early.
  bf::Time::SetTimeScale(1.0f);
  const auto failures = bf::AdNetwork::Events().Named("load_failed");
  std::vector<double> requests;
  for (auto& e : bf::AdNetwork::Events().Named("request")) requests.push_back(e["t"].get<double>());
  ASSERT_GE(failures.size(), 2u);
  ASSERT_GE(requests.size(), 3u);
  // Request 0 comes from start-up and failure 0 answers it, so request 1 is the first retry. The
  // delay runs from the failure, not from the request before it; the tolerance is two frames.
  for (size_t i = 0; i < 2; ++i)
    EXPECT_NEAR(requests[i + 1] - failures[i]["t"].get<double>(), 2.0, 1.0 / 30.0) << "retry " << i;
  EXPECT_EQ(Cloud("Ad_loaded_failed"), failures.size());
}

TEST_F(AdsFlowTest, FirstDayScoreOfTenIsSentBeforeTheShow) {
  TandrelAdsManager* ads = Start();
  AnalyticsData& t = PlayerDataManager::playerData().TrackingData;
  // An interstitial scores 1 and a rewarded ad 2, so 4 + 3 * 2 = 10. The ad shown next would bring
  // it to 12, past the mark, which is why the score has to be looked at before the display is
  // counted.
  t.NumberOfInterstitialAdsSeen = 4;
  t.NumberOfRewardedAdsSeen = 3;
  ads->ShowReward("");
  EXPECT_EQ(Cloud("Ad_score_10_first_day"), 1u) << "sent in the call, before the ad is up";
  Step(5);
  EXPECT_EQ(Cloud("Ad_score_10_first_day"), 1u) << "the display makes the score 12";
}

TEST_F(AdsFlowTest, DisplayedAdsReportTheirLifetimeCountAndTheFirstOneThePlayTime) {
  TandrelAdsManager* ads = Start();
  PlayerDataManager::playerData().TrackingData.TimeSpentInGame = 75.0f;
  for (int i = 0; i < 2; ++i) {
    ads->ShowReward("");
    // Both waits are needed: the ad must have left the screen and its successor must be loaded, or
    // the second show would be a miss and not a display.
    ASSERT_TRUE(StepUntil([] { return bf::AdNetwork::AdOnScreen() == bf::FullScreenAd::None; }, 300));
    ASSERT_TRUE(StepUntil([ads] { return ads->IsRewardedReady(); }, 120));
  }
  const auto shown = bf::CloudAnalytics::Events().Named("Fullscreen_displayed");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(Param(shown[0], "Total_ads"), 1);
  EXPECT_EQ(Param(shown[0], "Total_ad_score"), 2);
  EXPECT_EQ(Param(shown[0], "First_ad"), "75");
  EXPECT_EQ(Param(shown[1], "Total_ads"), 2);
  EXPECT_EQ(Param(shown[1], "First_ad"), "");
  EXPECT_EQ(TandrelAdsManager::NumberOfGamesPlayedSinceLastAd, 0);
}

TEST_F(AdsFlowTest, PacingRule) {
  const AdDisplayCondition rule;  // 2 levels or 20 s
  struct Case {
    int games;
    double seconds;
    bool met;
  };
  // Either half is enough and both limits are inclusive: 1 level with 19.9 s fails, with 20.0 s
  // passes, and 2 levels pass whatever the time says. Negative seconds count as no wait at all,
  // and the huge values check that the time is not squeezed into an integer too small for it.
  const Case cases[] = {{1, 19.9, false}, {1, 20.0, true}, {2, 0.0, true},       {0, -30.0, false},
                        {2, -30.0, true}, {0, 1e300, true}, {1, -1e300, false}};
  for (const Case& c : cases) EXPECT_EQ(rule.IsConditionMet(c.games, c.seconds), c.met) << c.games << " " << c.seconds;
}

TEST_F(AdsFlowTest, InterstitialMomentEndsAtOnceWhenNotAllowedOrNothingLoaded) {
  struct Case {
    const char* name;
    int games;
    double fill;
    size_t misses;
    bool staysReady;
  };
  // A moment that the pacing refuses is not a miss, and the loaded ad is kept for later. With 5
  // games the pacing allows the show, so the lack of an ad is what gets reported.
  const Case cases[] = {{"loaded but not allowed", 0, 1.0, 0, true}, {"allowed but nothing loaded", 5, 0.0, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bf::AdNetwork::Settings().fillRate = c.fill;
    TandrelAdsManager* ads = TandrelAdsManager::Instance();
    ads->Initialize();
    ASSERT_TRUE(StepUntil([] { return Requests("interstitial") >= 1 && bf::AdNetwork::Events().Named("request").size() >= 3; }, 120));
    Step(30);
    TandrelAdsManager::NumberOfGamesPlayedSinceLastAd = c.games;
    int closed = 0;
    TandrelAdsManager::OnInterstitialClosed.Add([&] { ++closed; });
    ads->ShowInterstitial("");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Cloud("Ad_missed"), c.misses);
    EXPECT_EQ(ads->IsInterstitialReady(), c.staysReady);
    EXPECT_EQ(bf::AdNetwork::AdOnScreen(), bf::FullScreenAd::None);
    TearDown();
    SetUp();
  }
}

TEST_F(AdsFlowTest, AllowedInterstitialShowsAndRestartsThePacing) {
  TandrelAdsManager* ads = Start();
  // Two games satisfy the pacing by themselves, without a wait of 20 s.
  TandrelAdsManager::NumberOfGamesPlayedSinceLastAd = 2;
  int closed = 0;
  TandrelAdsManager::OnInterstitialClosed.Add([&] { ++closed; });
  ads->ShowInterstitial("");
  // Unlike a refused moment, a real show does not close inside the call; the display comes with
  // the following frames.
  EXPECT_EQ(closed, 0);
  Step(2);
  EXPECT_EQ(bf::AdNetwork::AdOnScreen(), bf::FullScreenAd::Interstitial);
  EXPECT_EQ(TandrelAdsManager::NumberOfGamesPlayedSinceLastAd, 0);
  EXPECT_EQ(ads->InterstitialAdImpression(), 1);
  EXPECT_FALSE(ads->AreAdDisplayConditionsMet());
  ASSERT_TRUE(StepUntil([&] { return closed == 1; }, 200)) << "a finished interstitial closes by itself";
}

TEST_F(AdsFlowTest, AnInterstitialThatFailsToDisplayClosesReportsItsErrorAndIsRequestedAgainAtOnce) {
  TandrelAdsManager* ads = Start();
  // Changed after Start, because the ad has to load normally and fail only when it is put on
  // screen.
  bf::AdNetwork::Settings().displayFailureRate = 1.0;
  TandrelAdsManager::NumberOfGamesPlayedSinceLastAd = 2;
  int closed = 0;
  TandrelAdsManager::OnInterstitialClosed.Add([&] { ++closed; });
  const size_t requestsBefore = Requests("interstitial");
  ads->ShowInterstitial("");
  Step(2);
  EXPECT_EQ(closed, 1) << "a caller waiting for the interstitial carries on";
  EXPECT_EQ(bf::AdNetwork::AdOnScreen(), bf::FullScreenAd::None);
  ASSERT_EQ(bf::AdNetwork::Events().Named("display_failed").size(), 1u);
  // Reported as a load failure of an interstitial, with the network's error code.
  const auto failures = bf::CloudAnalytics::Events().Named("Ad_loaded_failed");
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(Param(failures[0], "Ad_type"), "Interstitial");
  EXPECT_EQ(Param(failures[0], "Ad_error"),
            std::to_string(bf::AdNetwork::Events().Named("display_failed")[0]["error"].get<int>()));
  EXPECT_EQ(Cloud("Fullscreen_displayed"), 0u);
  EXPECT_EQ(ads->InterstitialAdImpression(), 0) << "nothing was seen";
  EXPECT_EQ(TandrelAdsManager::NumberOfGamesPlayedSinceLastAd, 2) << "the pacing does not restart";
  EXPECT_EQ(Requests("interstitial"), requestsBefore + 1) << "a new one is requested at once";
  bf::AdNetwork::Settings().displayFailureRate = 0.0;
  ASSERT_TRUE(StepUntil([ads] { return ads->IsInterstitialReady(); }, 120));
  // The games counter is still 2 after the failed display, so the replacement is allowed without
  // setting it again.
  ads->ShowInterstitial("");
  Step(2);
  EXPECT_EQ(bf::AdNetwork::AdOnScreen(), bf::FullScreenAd::Interstitial) << "the next one shows";
}

TEST_F(AdsFlowTest, WithInterstitialsOnEachKindRetriesItsFailedLoadsEveryTwoSeconds) {
  bf::AdNetwork::Settings().fillRate = 0.0;
  TandrelAdsManager* ads = TandrelAdsManager::Instance();
  ads->LoadBannerAdOnInit = false;
  ads->Initialize();
  ASSERT_TRUE(StepUntil([] { return Requests("interstitial") == 1 && Requests("rewarded") == 1; }, 120));
  // Nine seconds at a little over 2 s a round give each kind the three failures asked for below.
  Step(60 * 9);
  for (const char* kind : {"interstitial", "rewarded"}) {
    SCOPED_TRACE(kind);
    std::vector<double> requests, failures;
    for (auto& e : bf::AdNetwork::Events().Named("request"))
      if (e["kind"] == kind) requests.push_back(e["t"].get<double>());
    for (auto& e : bf::AdNetwork::Events().Named("load_failed"))
      if (e["kind"] == kind) failures.push_back(e["t"].get<double>());
    ASSERT_GE(failures.size(), 3u);
    ASSERT_GE(requests.size(), failures.size());
    // The newest request may still be unanswered and the newest failure may still await its retry,
    // so the loop stops at whichever list ends first.
    for (size_t i = 0; i + 1 < requests.size() && i < failures.size(); ++i)
      EXPECT_NEAR(requests[i + 1] - failures[i], 2.0, 1.0 / 30.0) << "retry " << i << ": the same delay each time";
  }
  size_t interstitialFailures = 0;
  for (auto& e : bf::CloudAnalytics::Events().Named("Ad_loaded_failed"))
    if (Param(e, "Ad_type") == "Interstitial") ++interstitialFailures;
  size_t networkFailures = 0;
  for (auto& e : bf::AdNetwork::Events().Named("load_failed"))
    if (e["kind"] == "interstitial") ++networkFailures;
  EXPECT_EQ(interstitialFailures, networkFailures) << "each failure reported once";
  // Nothing ever loaded: an interstitial moment ends at once with a miss, and the retries go on.
  TandrelAdsManager::NumberOfGamesPlayedSinceLastAd = 5;
  int closed = 0;
  TandrelAdsManager::OnInterstitialClosed.Add([&] { ++closed; });
  ads->ShowInterstitial("");
  EXPECT_EQ(closed, 1);
  // Counted after the missed show; 3 s is longer than one retry delay, so at least one more
  // request must follow.
  const size_t before = Requests("interstitial");
  Step(60 * 3);
  EXPECT_GT(Requests("interstitial"), before);
}

}  // namespace

namespace {

// Each of the eight ad events is one cloud event while the service is up, and nothing (then or
// later) while it is not.
TEST_F(AdsFlowTest, AdEventsAreSentOnlyWhileTheCloudServiceIsReady) {
  TandrelAnalyticsManager* a = TandrelAnalyticsManager::Instance();
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"Fullscreen_requested", [a] { a->TrackAdOnRequest(AdAnalyticsEvents::Fullscreen_requested, AdType::Rewarded, "u"); }},
      {"Fullscreen_loaded", [a] { a->TrackAdOnLoaded(AdAnalyticsEvents::Fullscreen_loaded, AdType::Interstitial, "u", 0.5); }},
      {"Ad_loaded_failed", [a] { a->TrackAdOnFail(AdType::Banner, "u", "204"); }},
      {"Ad_missed", [a] { a->TrackAdOnMiss(AdType::Rewarded, "u"); }},
      {"Banner_displayed", [a] { a->TrackBannerAd("u"); }},
      {"Ad_displayed_failed", [a] { a->TrackAdDisplayFailed(AdType::Rewarded, "u"); }},
      {"Ad_completion", [a] { a->TrackAdOnCompleted(AdType::Rewarded, "u", true); }},
      {"Fullscreen_displayed", [a] { a->TrackAdDisplayed(AdType::Interstitial, "u"); }},
  };
  TandrelAnalyticsManager::CloudAnalyticsReady = false;
  // All calls are made once while the service is down. In the second pass the count is checked
  // just before each call is repeated, so an event that had been queued, or sent by an earlier
  // entry of the table, would show as more than 0.
  for (auto& [name, call] : calls) call();
  TandrelAnalyticsManager::CloudAnalyticsReady = true;
  for (auto& [name, call] : calls) {
    EXPECT_EQ(Cloud(name), 0u) << name << " was kept for later";
    call();
    EXPECT_EQ(Cloud(name), 1u) << name;
  }
  EXPECT_EQ(Param(bf::CloudAnalytics::Events().Named("Ad_loaded_failed")[0], "Ad_type"), "Banner");
  EXPECT_EQ(Param(bf::CloudAnalytics::Events().Named("Ad_loaded_failed")[0], "Ad_error"), "204");
  // The completion flag travels as the text "True", while the latency stays a number; JSON
  // comparison does not convert between the two.
  EXPECT_EQ(Param(bf::CloudAnalytics::Events().Named("Ad_completion")[0], "Ad_complete"), "True");
  EXPECT_EQ(Param(bf::CloudAnalytics::Events().Named("Fullscreen_loaded")[0], "Latency"), 0.5);
}

}  // namespace
