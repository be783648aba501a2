/*
 * Drives the static AdNetwork through a world stepped at 60 frames a second, with short latencies
 * so that every wait is a known number of frames. The fixture records the rewarded ad's
 * notifications as strings in a log, and the tests compare that log with the order they expect.
 * They also look at the ad objects in the world, the game clock and the error codes. Initialising
 * comes first, then loading, then showing, with enough stepped time after each for its answer to
 * arrive. The last test leaves the world aside and checks the settings parser.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/services/AdCardView.h"
#include "platform/services/AdNetwork.h"

namespace {

using bf::AdNetwork;

// The desktop ad network in a bare world: what a game sees of it through its calls and
// notifications, and what a player sees (the card and its close control).
class AdNetworkTest : public ::testing::Test {
 protected:
  // AdNetwork and Application hold static state, so each test gets a new folder, a reset network
  // and a new world. Reset comes before the handlers are added, and the handlers write to this
  // fixture's log.
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "bf-ads-XXXXXX").string();
    // mkdtemp replaces the X characters in the buffer it is given, so pattern holds the real
    // folder name only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    bf::Application::SetPersistentDataPath(dir);
    AdNetwork::Reset();
    log.clear();
    world = std::make_unique<bf::World>();
    bf::AdNetworkSettings& s = AdNetwork::Settings();
    s.initLatencySeconds = 0.1;
    s.loadLatencySeconds = 0.2;
    s.rewardedSeconds = 2.0;
    s.interstitialSeconds = 1.0;
    s.closeAfterSeconds = 0.5;
    // With 0 here a finished ad stays up until something closes it: the first test still finds it
    // on screen after 2.3 s of a 2 s ad.
    s.autoCloseSeconds = 0.0;
    AdNetwork::OnRewardedAdLoadedEvent().Add([this](const std::string&) { log.push_back("loaded"); });
    AdNetwork::OnRewardedAdLoadFailedEvent().Add(
        [this](const std::string&, int e) { log.push_back("load_failed " + std::to_string(e)); });
    AdNetwork::OnRewardedAdDisplayedEvent().Add([this](const std::string&) { log.push_back("displayed"); });
    AdNetwork::OnRewardedAdReceivedRewardEvent().Add([this](const std::string&) { log.push_back("reward"); });
    AdNetwork::OnRewardedAdHiddenEvent().Add([this](const std::string&) { log.push_back("hidden"); });
    AdNetwork::OnRewardedAdFailedToDisplayEvent().Add(
        [this](const std::string&, int e) { log.push_back("display_failed " + std::to_string(e)); });
  }
  // The network is reset first, while the world still exists, and the folder is removed last,
  // after the data path no longer points at it.
  void TearDown() override {
    AdNetwork::Reset();
    world.reset();
    bf::Input::Reset();
    bf::Application::SetPersistentDataPath({});
    std::filesystem::remove_all(dir);
  }
  // Adding 0.5 before the cast rounds to the nearest frame, so a product just under a whole number
  // does not lose one: 0.3 s gives 18 steps.
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) world->Step(1.0 / 60.0);
  }
  // Each wait is 0.1 s longer than the latency it covers: 0.2 s against 0.1 s for initialising,
  // 0.3 s against 0.2 s for loading. The log must still be empty right after the load call, so
  // nothing may be logged before this helper is used.
  void StartAndLoad(const std::string& unit) {
    AdNetwork::InitializeSdk();
    Seconds(0.2);
    // Inside a helper, ASSERT leaves only the helper. The calling test carries on, though it is
    // marked as failed.
    ASSERT_TRUE(AdNetwork::IsInitialized());
    AdNetwork::LoadRewardedAd(unit);
    EXPECT_TRUE(log.empty()) << "a load answers later, never inside the call";
    Seconds(0.3);
  }
  std::filesystem::path dir;
  std::unique_ptr<bf::World> world;
  std::vector<std::string> log;
};

TEST_F(AdNetworkTest, RewardedAdRunsToItsEndBehindAVisibleCardThatHoldsTheGameClock) {
  StartAndLoad("r1");
  ASSERT_EQ(log, std::vector<std::string>{"loaded"});
  ASSERT_TRUE(AdNetwork::IsRewardedAdReady("r1"));
  AdNetwork::ShowRewardedAd("r1", "");
  EXPECT_FALSE(AdNetwork::IsRewardedAdReady("r1")) << "a shown ad is no longer ready";
  ASSERT_NE(world->FindObjectByName("AdCard"), nullptr);
  EXPECT_EQ(AdNetwork::AdOnScreen(), bf::FullScreenAd::Rewarded);
  // From here the ad's age is the sum of the waits: 0.3 s is before the close control at 0.5 s,
  // 0.8 s is after it, and 2.3 s is past the 2 s needed for the reward. The game clock stands
  // still throughout, so the ad cannot be timed by it.
  const double gameTime = world->time.time;
  Seconds(0.3);
  EXPECT_EQ(world->time.time, gameTime) << "no game time passes under the ad";
  EXPECT_FALSE(AdNetwork::CanCloseAdOnScreen());
  Seconds(0.5);
  EXPECT_TRUE(world->FindObjectByName("AdCard")->Find("Card/Close")->ActiveSelf()) << "close offered after 0.5 s";
  Seconds(1.5);
  EXPECT_EQ(log, (std::vector<std::string>{"loaded", "displayed", "reward"}));
  EXPECT_TRUE(AdNetwork::CloseAdOnScreen());
  Seconds(0.1);
  EXPECT_EQ(log.back(), "hidden");
  EXPECT_EQ(AdNetwork::AdOnScreen(), bf::FullScreenAd::None);
  EXPECT_GT(world->time.time, gameTime) << "the game clock runs again";
}

TEST_F(AdNetworkTest, EscapeBeforeTheCloseControlDoesNothingAndAfterItClosesWithoutReward) {
  StartAndLoad("r1");
  AdNetwork::ShowRewardedAd("r1", "");
  Seconds(0.2);
  // The key goes down at 0.2 s and up at 0.3 s, both before the control appears at 0.5 s. The
  // second press starts at 0.8 s, when closing is allowed but the reward at 2 s is not yet earned.
  bf::Input::InjectKey("Escape", true);
  Seconds(0.1);
  bf::Input::InjectKey("Escape", false);
  EXPECT_EQ(AdNetwork::AdOnScreen(), bf::FullScreenAd::Rewarded) << "no close control yet";
  Seconds(0.5);
  bf::Input::InjectKey("Escape", true);
  Seconds(0.1);
  bf::Input::InjectKey("Escape", false);
  // Stepping well past the 2 s mark shows that a reward does not turn up late for an ad already
  // closed.
  Seconds(3.0);
  EXPECT_EQ(log, (std::vector<std::string>{"loaded", "displayed", "hidden"}));
  const auto closes = AdNetwork::Events().Named("close");
  // Escape was held for six frames, yet only one close event may be recorded.
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0]["rewarded"], false);
  EXPECT_EQ(closes[0]["completed"], false);
}

TEST_F(AdNetworkTest, FailuresCarryTheirErrorCodes) {
  struct Case {
    const char* name;
    double fill, loadFailure, displayFailure;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"no fill", 0.0, 0.0, 0.0, {"load_failed 204"}},
      {"network error", 1.0, 1.0, 0.0, {"load_failed -1009"}},
      {"display failure", 1.0, 0.0, 1.0, {"loaded", "display_failed -4205"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row needs a fresh network and an empty log, so the fixture is rebuilt by hand. The
    // first pass tears down what gtest set up, and gtest's own TearDown cleans up after the last
    // row.
    TearDown();
    SetUp();
    // The rates are either 0 or 1, which leaves no outcome to chance. They are set after SetUp and
    // before the load that they decide.
    AdNetwork::Settings().fillRate = c.fill;
    AdNetwork::Settings().loadFailureRate = c.loadFailure;
    AdNetwork::Settings().displayFailureRate = c.displayFailure;
    StartAndLoad("r1");
    // Only the display failure row gets this far, because the other two fail at the load.
    if (AdNetwork::IsRewardedAdReady("r1")) {
      AdNetwork::ShowRewardedAd("r1", "");
      Seconds(0.1);
      EXPECT_EQ(AdNetwork::AdOnScreen(), bf::FullScreenAd::None);
    }
    EXPECT_EQ(log, c.expected);
  }
}

TEST_F(AdNetworkTest, ShowingWithNothingLoadedFailsToDisplayAndASecondAdOnScreenThrows) {
  StartAndLoad("r1");
  // Nothing was loaded for this unit, and the failure arrives as a notification, not an exception.
  // The ad loaded for r1 is untouched by it and can still be shown.
  AdNetwork::ShowRewardedAd("other", "");
  Seconds(0.1);
  EXPECT_EQ(log.back(), "display_failed -24");
  AdNetwork::ShowRewardedAd("r1", "");
  AdNetwork::LoadInterstitial("i1");
  Seconds(0.3);
  // Only 0.3 s of the 2 s rewarded ad has passed, so it still holds the screen. The interstitial
  // has had time to load, which leaves the occupied screen as the reason for the throw.
  EXPECT_THROW(AdNetwork::ShowInterstitial("i1", ""), bf::AdShowError);
}

TEST_F(AdNetworkTest, BannerIsAStripAtItsAnchorOnlyWhileShown) {
  AdNetwork::InitializeSdk();
  Seconds(0.2);
  std::vector<std::string> banner;
  AdNetwork::OnBannerLoadedEvent().Add([&](const std::string&) { banner.push_back("loaded"); });
  AdNetwork::OnBannerClickedEvent().Add([&](const std::string&) { banner.push_back("clicked"); });
  AdNetwork::CreateBanner("b1", bf::BannerAnchor::TopCenter);
  AdNetwork::ShowBanner("b1");
  EXPECT_FALSE(AdNetwork::BannerOnScreen()) << "not loaded yet";
  Seconds(0.3);
  ASSERT_EQ(banner, std::vector<std::string>{"loaded"});
  // The earlier call came before the load had finished and put nothing on screen, so the banner is
  // asked for again.
  AdNetwork::ShowBanner("b1");
  ASSERT_TRUE(AdNetwork::BannerOnScreen());
  bf::SceneObject* strip = world->FindObjectByName("AdBanner")->Find("Strip");
  ASSERT_NE(strip, nullptr);
  AdNetwork::HideBanner("b1");
  Seconds(0.1);
  EXPECT_FALSE(AdNetwork::BannerOnScreen());
  EXPECT_EQ(world->FindObjectByName("AdBanner"), nullptr);
}

TEST_F(AdNetworkTest, SettingsFileIsCheckedKeyByKey) {
  struct Case {
    const char* text;
    bool ok;
    const char* errorPart;
  };
  const Case cases[] = {
      {R"({"fillRate": 0.25, "consent": "applies", "seed": 7})", true, ""},
      {R"({})", true, ""},
      {R"({"fillRate": 1.5})", false, "\"fillRate\" must be between 0 and 1"},
      {R"({"rewardedSeconds": -1})", false, "\"rewardedSeconds\""},
      {R"({"fillRate": "all"})", false, "must be a number"},
      {R"({"consent": "maybe"})", false, "\"consent\""},
      {R"({"filRate": 1})", false, "unknown setting \"filRate\""},
      {R"([1, 2])", false, "expected a JSON object"},
      {R"({"fillRate": )", false, "not valid JSON"},
      {R"({"seed": -3})", false, "\"seed\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    bf::AdNetworkSettings s;
    // 0.5 differs from every fillRate in the table, so a rejected document that still wrote its
    // value would show up below.
    s.fillRate = 0.5;
    std::string error;
    EXPECT_EQ(bf::ParseAdNetworkSettings(c.text, s, error), c.ok);
    // Accepted rows have no error text to compare. The values they set are checked once, after the
    // loop.
    if (c.ok) continue;
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    EXPECT_EQ(s.fillRate, 0.5) << "a bad document changes nothing";
  }
  bf::AdNetworkSettings s;
  std::string error;
  ASSERT_TRUE(bf::ParseAdNetworkSettings(R"({"fillRate": 0.25, "consent": "applies", "seed": 7})", s, error));
  EXPECT_EQ(s.fillRate, 0.25);
  EXPECT_EQ(s.consent, bf::ConsentDialogState::Applies);
  EXPECT_EQ(s.seed, 7u);
  EXPECT_FALSE(bf::LoadAdNetworkSettingsFile((dir / "missing.json").string(), s, error));
  EXPECT_NE(error.find("missing.json"), std::string::npos);
  // The settings file among the default assets must pass the same checks, so a key misspelt there
  // fails this test.
  EXPECT_TRUE(bf::LoadAdNetworkSettingsFile(std::string(BF_DEFAULT_ASSETS_DIR) + "/Services/AdNetwork.json", s, error))
      << error;
}

}  // namespace
