// The bot through the real runner: --autoplay plays from the home screen to the distance end.
#include <gtest/gtest.h>

#include <string>

#include "RunnerProcess.h"

namespace {

nlohmann::json Autoplay(const TempFolder& dir, int level, int seed, double seconds, bool autoplay = true) {
  const std::string name = std::to_string(level) + "-" + std::to_string(seed);
  const auto state = dir / (name + ".json");
  std::vector<std::string> args{"--headless", "--level", std::to_string(level), "--seed", std::to_string(seed),
                                "--seconds", std::to_string(seconds), "--data-dir", (dir / name).string(),
                                "--state-out", state.string()};
  if (autoplay) args.push_back("--autoplay");
  RunResult r = RunGame(args);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  return ReadJson(state);
}

}  // namespace

// One level of each kind; tools/bot_report.sh runs them all.
TEST(BotTest, ReachesTheDistanceEndOnASampleOfLevels) {
  struct Case {
    int level;
    const char* name;
    const char* kind;
  };
  const Case cases[] = {
      {0, "Tuto_01", "the first tutorial"}, {4, "Level_02", "normal"},  {7, "Level_05", "vertical"},
      {5, "Level_03", "with rivals"},       {79, "Hard_01", "hard"},
  };
  TempFolder dir;
  for (const Case& c : cases) {
    bool reached = false;
    for (int seed = 1; seed <= 3 && !reached; ++seed) {
      auto s = Autoplay(dir, c.level, seed, 150.0);
      reached = s["distanceEnds"].get<int>() >= 1;
      if (reached) {
        EXPECT_GE(s["levelIndex"].get<int>(), c.level);
        EXPECT_TRUE(s["gameOversBeforeFirstEnd"].is_number());
      }
    }
    EXPECT_TRUE(reached) << c.name << " (" << c.kind << "): no seed of 1, 2, 3 reached the distance end";
  }
}

TEST(BotTest, StartsFromTheHomeScreenAndReportsTheFlight) {
  TempFolder dir;
  auto idle = Autoplay(dir, 5, 1, 6.0, false);
  EXPECT_EQ(idle["screen"], "Home") << "nothing presses the home screen without the bot";
  EXPECT_EQ(idle["isInMenu"], true);
  EXPECT_EQ(idle["levelName"], "Level_03");

  auto rivals = Autoplay(dir, 5, 1, 6.0);
  EXPECT_EQ(rivals["levelIndex"], 5);
  EXPECT_EQ(rivals["levelName"], "Level_03");
  EXPECT_EQ(rivals["screen"], "Hud");
  EXPECT_EQ(rivals["isInMenu"], false);
  EXPECT_GE(rivals["balloons"].get<int>(), 1);
  EXPECT_LE(rivals["balloons"].get<int>(), 12);
  EXPECT_EQ(rivals["rivals"], 2) << "a level with rivals brings two with the first balloon";
  EXPECT_EQ(rivals["heightType"], "Straight");
  EXPECT_EQ(rivals["isInTuto"], false);
  EXPECT_GT(rivals["hips"]["y"].get<double>(), 10.0);
  EXPECT_EQ(rivals["gameOvers"], 0);
  EXPECT_EQ(rivals["wins"], 0);
  EXPECT_TRUE(rivals["coinCollected"].is_number());
  EXPECT_TRUE(rivals["currencyCount"].is_number());

  auto vertical = Autoplay(dir, 7, 1, 6.0);
  EXPECT_EQ(vertical["levelName"], "Level_05");
  EXPECT_EQ(vertical["heightType"], "High");
  EXPECT_EQ(vertical["rivals"], 0);
  EXPECT_GT(vertical["hips"]["y"].get<double>(), 25.0) << "a vertical level climbs higher";

  auto tutorial = Autoplay(dir, 0, 1, 6.0);
  EXPECT_EQ(tutorial["levelName"], "Tuto_01");
  EXPECT_GE(tutorial["tutoIndex"].get<int>(), 1) << "the first balloon moved the tutorial on";
}
