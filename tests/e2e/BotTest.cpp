// The bot through the real runner: --autoplay plays from the home screen to the distance end.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

namespace {

// The cells of the row of docs/levels.md's profile table that names this profile, numbers only.
std::vector<double> DocumentedProfile(const std::string& name) {
  std::ifstream in(BF_LEVELS_DOC);
  std::string line;
  const std::string head = "| `" + name + "` |";
  while (std::getline(in, line)) {
    if (line.rfind(head, 0) != 0) continue;
    std::vector<double> cells;
    std::stringstream row(line.substr(head.size()));
    for (std::string cell; std::getline(row, cell, '|');)
      if (cell.find_first_not_of(" ") != std::string::npos) cells.push_back(std::stod(cell));
    return cells;
  }
  return {};
}

}  // namespace

// The player profiles' figures as the runner reports them: the same as the documented table,
// the same in a run's snapshot, and within what people do (a choice slower than a simple
// reaction, a fingertip within a few millimetres, a few taps a second at most).
TEST(BotTest, ProfileFiguresReadBackFromTheRunnerMatchTheDocumentedTable) {
  RunResult all = RunGame({"--print-profile"});
  ASSERT_EQ(all.exitCode, 0) << all.output;
  std::stringstream lines(all.output);
  std::vector<nlohmann::json> profiles;
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) profiles.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(profiles.size(), 3u) << all.output;
  const char* keys[] = {"simpleReactionSeconds", "choiceReactionSeconds", "reactionSpreadSeconds", "scatterMm",
                        "scatterScreenWidth",    "scatterScreenHeight",   "tapsPerSecond",         "lookAheadSeconds"};
  const char* names[] = {"new", "casual", "skilled"};
  for (size_t i = 0; i < profiles.size(); ++i) {
    const auto& p = profiles[i];
    EXPECT_EQ(p["name"], names[i]);
    const std::vector<double> doc = DocumentedProfile(names[i]);
    ASSERT_EQ(doc.size(), std::size(keys)) << "no full row for " << names[i] << " in " << BF_LEVELS_DOC;
    for (size_t k = 0; k < doc.size(); ++k) EXPECT_NEAR(p[keys[k]].get<double>(), doc[k], 1e-3) << names[i] << " " << keys[k];
    EXPECT_GT(p["choiceReactionSeconds"].get<double>(), p["simpleReactionSeconds"].get<double>() + 0.05) << names[i];
    EXPECT_GE(p["simpleReactionSeconds"].get<double>(), 0.18) << names[i];
    EXPECT_LE(p["scatterMm"].get<double>(), 3.0) << names[i];
    EXPECT_LE(p["tapsPerSecond"].get<double>(), 7.0) << names[i];
    EXPECT_EQ(p["plansBeyondView"], false) << names[i];
    if (i > 0) {
      EXPECT_LT(p["choiceReactionSeconds"].get<double>(), profiles[i - 1]["choiceReactionSeconds"].get<double>())
          << names[i] << " is quicker than " << names[i - 1];
      EXPECT_LT(p["scatterMm"].get<double>(), profiles[i - 1]["scatterMm"].get<double>()) << names[i];
    }
  }

  RunResult one = RunGame({"--autoplay-profile", "casual", "--print-profile"});
  ASSERT_EQ(one.exitCode, 0) << one.output;
  EXPECT_EQ(nlohmann::json::parse(one.output), profiles[1]);

  TempFolder dir;
  auto run = Autoplay(dir, 4, 1, 5.0, true, {"--autoplay-profile", "casual"});
  EXPECT_EQ(run["botProfile"], profiles[1]);
  EXPECT_EQ(run["screen"], "Hud") << "the profile plays from the home screen";

  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"--autoplay-profile", "expert"},
        std::vector<std::string>{"--autoplay-profile", "casual", "--autoplay-skill", "0.5"},
        std::vector<std::string>{"--autoplay-profile", "new", "--autoplay-tapper", "2"}}) {
    RunResult r = RunGame(bad);
    EXPECT_EQ(r.exitCode, 2) << bad[1] << ": " << r.output;
    EXPECT_NE(r.output.find("--autoplay-profile"), std::string::npos) << r.output;
  }
}

// The curve the levels are tuned to, on a sample: the casual player's first tries (seeds 1 to 4)
// pass a tutorial every time, a normal level at least twice, and a hard level at least once but
// not more than twice (hard, not for bots alone).
TEST(BotTest, CasualFirstTriesStayInTheirBands) {
  struct Case {
    int level;
    const char* name;
    int least, most;  // first tries passed of four
  };
  const Case cases[] = {{1, "Tuto_02", 4, 4}, {4, "Level_02", 2, 4}, {22, "Level_20", 2, 4}, {38, "Level_36", 2, 4},
                        {82, "Hard_04", 1, 2}};
  TempFolder dir;
  for (const Case& c : cases) {
    int passed = 0;
    for (int seed = 1; seed <= 4; ++seed) {
      auto s = Autoplay(dir, c.level, seed, 110.0, true, {"--autoplay-profile", "casual"});
      ASSERT_EQ(s["botProfile"]["name"], "casual");
      if (s["gameOversBeforeFirstEnd"] == 0 && s["firstEndSeconds"].is_number()) {
        ++passed;
      } else if (seed == 1) {
        EXPECT_EQ(s["levelName"], c.name) << "the level sample is out of date";
      }
    }
    EXPECT_GE(passed, c.least) << c.name << ": casual first tries passed " << passed << " of 4";
    EXPECT_LE(passed, c.most) << c.name << ": casual first tries passed " << passed << " of 4";
  }
}
