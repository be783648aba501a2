#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunnerProcess.h"

// The whole loop through the real runner: the bot plays the first level from the home screen to
// the win screen and presses on; a new start on the same data folder is on the second level.
//
// A snapshot is written only when a run ends, and a headless run with the same seed replays the
// same game, so a moment of the game is found by running again with a different length.
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMaxFrames = 240 * 60;  // the first level takes well under four minutes

class LoopE2ETest : public ::testing::Test {
 protected:
  // A fresh game of `frames` frames played by the bot; its snapshot at the end.
  nlohmann::json BotRun(int frames, const std::string& name, const std::filesystem::path& data) {
    const auto state = dir / (name + ".json");
    RunResult r = RunGame({"--headless", "--autoplay", "--frames", std::to_string(frames), "--data-dir",
                           data.string(), "--state-out", state.string()});
    EXPECT_EQ(r.exitCode, 0) << name << "\n" << r.output.substr(0, 4000);
    return ReadJson(state);
  }
  nlohmann::json FreshBotRun(int frames) {
    const auto data = dir / ("probe" + std::to_string(frames));
    auto j = BotRun(frames, "probe", data);
    std::filesystem::remove_all(data);
    return j;
  }

  // The first frame count whose run ends past the first level's win screen (the win raises
  // levelIndex; moving on starts the transition).
  int FirstFrameOnTheNextLevel() {
    int lo = 1, hi = kMaxFrames;
    auto onward = [this](int frames) {
      const auto j = FreshBotRun(frames);
      return j["levelIndex"].get<int>() >= 1 && (j["isIntransition"] == true || j["currenScreen"] != "Winscreen");
    };
    if (!onward(hi)) return -1;
    while (lo < hi) {
      const int mid = lo + (hi - lo) / 2;
      if (onward(mid))
        hi = mid;
      else
        lo = mid + 1;
    }
    return lo;
  }

  TempFolder dir;
};

int CoinsOfLabel(const nlohmann::json& label) {
  const std::string text = label.get<std::string>();
  const std::string tail = " <sprite index=0>";
  EXPECT_GE(text.size(), tail.size()) << text;
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
  return std::stoi(text.substr(0, text.size() - tail.size()));
}

}  // namespace

TEST_F(LoopE2ETest, FirstLevelFromHomeToWinThenOnToTheSecondLevelAcrossARestart) {
  const auto startState = dir / "start.json";
  RunResult r = RunGame({"--headless", "--frames", "90", "--data-dir", (dir / "start").string(), "--state-out",
                         startState.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 4000);
  const auto start = ReadJson(startState);
  ASSERT_EQ(start["currenScreen"], "Home");
  ASSERT_EQ(start["levelIndex"], 0);
  const int coinsAtStart = start["currencyCount"].get<int>();

  const int next = FirstFrameOnTheNextLevel();
  ASSERT_GT(next, 0) << "the bot did not finish the first level in " << kMaxFrames * kFrame << " s";

  // The last frame of the win screen: the ending has paid, the label says what.
  const auto win = FreshBotRun(next - 1);
  EXPECT_EQ(win["currenScreen"], "Winscreen");
  EXPECT_EQ(win["levelIndex"], 1) << "the win counts as soon as its screen is up";
  EXPECT_EQ(win["isIntransition"], false);
  EXPECT_EQ(win["isInChallenge"], false);
  EXPECT_EQ(win["levelName"], "Tuto_01");
  ASSERT_TRUE(win["payingTileBonus"].is_number()) << "the figure passed no tile";
  ASSERT_TRUE(win["levelWinnings"].is_number());
  ASSERT_TRUE(win["coinCount"].is_string()) << "the win screen has no coin label";
  const int bonus = win["payingTileBonus"].get<int>();
  const int won = win["levelWinnings"].get<int>();
  EXPECT_EQ(CoinsOfLabel(win["coinCount"]), won);
  EXPECT_GE(won, bonus);

  // Next level: the transition runs, then the second level is in play.
  const auto pressed = FreshBotRun(next);
  EXPECT_EQ(pressed["levelIndex"], 1);
  EXPECT_EQ(pressed["isIntransition"], true);

  // Four seconds on every coin of the payout has landed: the coins grew by what the first level
  // won (flight coins, then the tile's bonus), plus what the second level has counted so far.
  const auto data = dir / "played";
  const auto later = BotRun(next + 4 * 60, "later", data);
  EXPECT_EQ(later["levelIndex"], 1);
  EXPECT_EQ(later["currenScreen"], "Hud");
  EXPECT_EQ(later["isIntransition"], false);
  EXPECT_EQ(later["levelName"], "Tuto_02");
  // The bot also claimed the first daily prize (50 coins) on the first win screen.
  EXPECT_EQ(later["dailyDay"], 2);
  EXPECT_EQ(later["dailyClaimable"], false);
  EXPECT_EQ(later["currencyCount"].get<int>(), coinsAtStart + won + 50 + later["coinCollected"].get<int>());

  // A new start on the same data folder: the home screen, on the second level.
  const auto restart = dir / "restart.json";
  r = RunGame({"--headless", "--seconds", "1", "--data-dir", data.string(), "--state-out", restart.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 4000);
  auto home = ReadJson(restart);
  EXPECT_EQ(home["currenScreen"], "Home");
  EXPECT_EQ(home["levelIndex"], 1);
  EXPECT_EQ(home["homelevelCount"], "Level 2");

  // Pressing the tap-to-play area starts the second level.
  const auto play = dir / "play.json";
  const std::string input = dir.Write("play.txt", "1.0 press Home/TapToPlay\n");
  r = RunGame({"--headless", "--seconds", "2", "--input", input, "--data-dir", data.string(), "--state-out",
               play.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 4000);
  auto playing = ReadJson(play);
  EXPECT_EQ(playing["currenScreen"], "Hud");
  EXPECT_EQ(playing["levelName"], "Tuto_02");
}
