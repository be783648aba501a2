// The bot through the real runner: --autoplay plays from the home screen to the distance end.
#include <gtest/gtest.h>

#include <string>

#include "RunnerProcess.h"

namespace {

nlohmann::json Autoplay(const TempFolder& dir, int level, int seed, double seconds, bool autoplay = true,
                        std::vector<std::string> bot = {"--autoplay"}) {
  static int runs = 0;
  const std::string name = std::to_string(level) + "-" + std::to_string(seed) + "-" + std::to_string(++runs);
  const auto state = dir / (name + ".json");
  std::vector<std::string> args{"--headless", "--level", std::to_string(level), "--seed", std::to_string(seed),
                                "--seconds", std::to_string(seconds), "--data-dir", (dir / name).string(),
                                "--state-out", state.string()};
  if (autoplay) args.insert(args.end(), bot.begin(), bot.end());
  RunResult r = RunGame(args);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  return ReadJson(state);
}

}  // namespace

// One level of each kind at full skill, first try; tools/bot_report.sh runs them all with three
// seeds and three skills.
TEST(BotTest, PassesASampleOfLevelsAtFullSkill) {
  struct Case {
    int level;
    const char* name;
    const char* kind;
  };
  const Case cases[] = {
      {0, "Tuto_01", "the first tutorial"}, {4, "Level_02", "hanging saws"},  {5, "Level_03", "with rivals"},
      {7, "Level_05", "vertical"},          {10, "Level_08", "late normal"}, {79, "Hard_01", "hard"},
  };
  TempFolder dir;
  for (const Case& c : cases) {
    auto s = Autoplay(dir, c.level, 1, 120.0, true, {"--autoplay-skill", "1"});
    EXPECT_EQ(s["gameOversBeforeFirstEnd"], 0) << c.name << " (" << c.kind << "): first game over at x "
                                               << s["firstGameOverX"];
    ASSERT_TRUE(s["firstEndSeconds"].is_number()) << c.name;
    // A level is flown in 30 to 90 seconds.
    EXPECT_GE(s["firstEndSeconds"].get<double>(), 30.0) << c.name;
    EXPECT_LE(s["firstEndSeconds"].get<double>(), 90.0) << c.name;
  }
}

// The skill is what the difficulty curve is measured with: the same level and seed that the full
// bot passes on its first try takes the weakest one down.
TEST(BotTest, TheWeakestSkillFallsWhereTheFullBotPasses) {
  TempFolder dir;
  auto full = Autoplay(dir, 82, 1, 100.0, true, {"--autoplay-skill", "1"});
  EXPECT_EQ(full["gameOversBeforeFirstEnd"], 0) << "first game over at x " << full["firstGameOverX"];
  auto weakest = Autoplay(dir, 82, 1, 100.0, true, {"--autoplay-skill", "0"});
  EXPECT_EQ(weakest["levelName"], "Hard_04");
  EXPECT_TRUE(weakest["firstGameOverX"].is_number());
  EXPECT_NE(weakest["gameOversBeforeFirstEnd"], 0);
}

// The player who never looks: one tap every two or two and a half seconds on the same spot.
// The tutorials let them through; a normal level does not, and the reading bot passes it.
TEST(BotTest, SteadyTapperFailsANormalLevelThatTheBotPasses) {
  TempFolder dir;
  for (const char* period : {"2", "2.5"}) {
    auto tutorial = Autoplay(dir, 1, 1, 90.0, true, {"--autoplay-tapper", period});
    EXPECT_EQ(tutorial["gameOversBeforeFirstEnd"], 0) << "Tuto_02, a tap every " << period << " s";

    auto normal = Autoplay(dir, 6, 1, 90.0, true, {"--autoplay-tapper", period});
    EXPECT_EQ(normal["levelName"], "Level_04");
    EXPECT_TRUE(normal["firstGameOverX"].is_number()) << "a tap every " << period << " s";
    EXPECT_NE(normal["gameOversBeforeFirstEnd"], 0) << "a tap every " << period << " s";
  }
  auto bot = Autoplay(dir, 6, 1, 90.0);
  EXPECT_EQ(bot["gameOversBeforeFirstEnd"], 0) << "first game over at x " << bot["firstGameOverX"];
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
