#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "RunnerProcess.h"

// Ads through the real runner: a rewarded ad pays only once it has run to its end, and a bot run
// meets interstitials no closer together than the pacing allows, each watched and closed.
namespace {

std::vector<nlohmann::json> AdLog(const std::filesystem::path& data, const std::string& event) {
  std::vector<nlohmann::json> out;
  std::ifstream in(data / "ads.jsonl");
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line);
    if (j.value("event", "") == event) out.push_back(j);
  }
  return out;
}

TEST(AdsE2ETest, CoinRewardIsPaidAfterAFullAdOnlyAndNeverWithoutAnAd) {
  struct Case {
    const char* name;
    std::vector<std::string> extra;
    std::string script;
    int coins;
    int impressions;
  };
  // The rewarded ad is up from 6.5 s; its close control from 9.5 s; it ends at 14.5 s.
  const std::string watch =
      "3.0 press Home/ShopButton\n5.0 press Shop/ShopCoins/MoreCoinsButton\n6.5 press MoreMoney/Body/GetMore\n";
  const Case cases[] = {
      {"watched to the end", {}, watch, 100, 1},
      {"closed early", {}, watch + "10.0 press AdCard/Card/Close\n", 0, 1},
      {"no ad available", {"--ad-fill", "0"}, watch, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const std::string input = dir.Write("input.txt", c.script);
    std::vector<std::string> args = {"--headless", "--seconds", "22", "--data-dir", (dir / "data").string(),
                                     "--input", input, "--state-out", (dir / "state.json").string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    RunResult r = RunGame(args);
    ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 3000);
    const auto state = ReadJson(dir / "state.json");
    EXPECT_EQ(state["currencyCount"], c.coins);
    EXPECT_EQ(state["rewardedImpressions"], c.impressions);
    EXPECT_EQ(state["NumberOfRewardedAdsSeen"], c.impressions) << "lifetime counter in the player data";
    EXPECT_EQ(state["adOnScreen"], "none");
    EXPECT_EQ(state["bannerShown"], c.impressions > 0 || c.coins > 0) << "the banner fills like the rest";
    EXPECT_EQ(AdLog(dir / "data", "reward").size(), c.coins > 0 ? 1u : 0u);
  }
}

// The steady tapper falls; the revive button then shows a rewarded ad. Revived, the figure flies
// on from where it fell; without the reward the tapper retries from the level's start. The fall's
// second is searched for, so the test does not hang on a level's layout.
std::vector<std::string> TapperRun(const TempFolder& dir, double seconds, const std::string& name) {
  return {"--headless", "--autoplay-tapper", "2", "--level", "6", "--seed", "1", "--seconds",
          std::to_string(seconds), "--data-dir", (dir / name).string(), "--state-out",
          (dir / (name + ".json")).string()};
}

TEST(AdsE2ETest, ReviveIsPaidAfterAFullAdAndNotAfterAnEarlyClose) {
  TempFolder probe;
  auto fallen = [&](int seconds) {
    const std::string name = "probe" + std::to_string(seconds);
    EXPECT_EQ(RunGame(TapperRun(probe, seconds, name)).exitCode, 0);
    return ReadJson(probe / (name + ".json"))["gameOvers"].get<int>() >= 1;
  };
  int lo = 1, hi = 120;
  ASSERT_TRUE(fallen(hi)) << "the tapper falls within two minutes";
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (fallen(mid))
      hi = mid;
    else
      lo = mid + 1;
  }
  const double press = hi + 0.3;  // the game-over screen is up
  struct Case {
    const char* name;
    std::string script;
    bool revived;
  };
  const Case cases[] = {
      {"watched to the end", std::to_string(press) + " press GameOver/Revive\n", true},
      {"closed early",
       std::to_string(press) + " press GameOver/Revive\n" + std::to_string(press + 3.5) + " press AdCard/Card/Close\n",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    auto args = TapperRun(dir, press + 10.5, "data");  // 2.5 s after the reward
    args.push_back("--input");
    args.push_back(dir.Write("input.txt", c.script));
    RunResult r = RunGame(args);
    ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 3000);
    const auto state = ReadJson(dir / "data.json");
    ASSERT_EQ(state["rewardedImpressions"], 1) << "the ad was shown";
    const auto closes = AdLog(dir / "data", "close");
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0]["rewarded"], c.revived);
    EXPECT_EQ(AdLog(dir / "data", "reward").size(), c.revived ? 1u : 0u);
    // A revive goes on from the fall, clear of what caught the figure; a retry starts it at the
    // beginning of the level.
    const double fellAt = state["firstGameOverX"].get<double>();
    if (c.revived) {
      EXPECT_GT(state["hips"]["x"].get<double>(), fellAt) << "went on from the fall";
      EXPECT_EQ(state["gameOvers"], 1) << "and did not fall again at once";
      EXPECT_EQ(state["screen"], "Hud");
    } else {
      EXPECT_LT(state["hips"]["x"].get<double>(), fellAt * 0.5) << "started the level again";
    }
  }
}

TEST(AdsE2ETest, BotRunMeetsInterstitialsSpacedByThePacingAndClosesThem) {
  TempFolder dir;
  RunResult r = RunGame({"--headless", "--autoplay", "--seconds", "400", "--data-dir", (dir / "data").string(),
                         "--state-out", (dir / "state.json").string()});
  ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 3000);
  const auto state = ReadJson(dir / "state.json");
  const auto shown = AdLog(dir / "data", "display");
  const auto closed = AdLog(dir / "data", "close");
  const int wins = state["wins"].get<int>();
  ASSERT_GE(wins, 4) << "enough levels for the pacing to matter";
  ASSERT_GE(shown.size(), 2u);
  EXPECT_LE(static_cast<int>(shown.size()), (wins + 1) / 2) << "at most one interstitial per two levels";
  EXPECT_EQ(state["interstitialImpressions"], static_cast<int>(shown.size()));
  // Never after the first level: the first interstitial comes after a third level set-up or 150 s.
  EXPECT_GE(shown[0]["t"].get<double>(), 100.0);
  for (size_t i = 1; i < shown.size(); ++i)
    EXPECT_GE(shown[i]["t"].get<double>() - shown[i - 1]["t"].get<double>(), 100.0) << "interstitial " << i;
  // The bot closes each one after its countdown, before the next.
  ASSERT_GE(closed.size(), shown.size() - 1);
  for (size_t i = 0; i + 1 < shown.size(); ++i) {
    EXPECT_GT(closed[i]["t"].get<double>(), shown[i]["t"].get<double>() + 4.9);
    EXPECT_EQ(closed[i]["automatic"], false) << "closed by the bot's press";
  }
}

}  // namespace
