// The flight through the real runner: scripted presses lift the figure, and popping its balloons
// drops it into a kill zone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>
#include <string>

#include "RunnerProcess.h"

namespace {

std::string TapLine(double t, double x, double y) {
  char line[96];
  std::snprintf(line, sizeof line, "%.3f tap %.4f %.4f\n", t, x, y);
  return line;
}

// A headless run from the given level with the given script; returns the snapshot at its end.
nlohmann::json RunScript(const TempFolder& dir, const std::string& name, int level, double seconds,
                   const std::string& script) {
  const std::string input = dir.Write(name + ".txt", script);
  const auto state = dir / (name + ".json");
  RunResult r = RunGame({"--headless", "--seed", "1", "--level", std::to_string(level), "--seconds",
                         std::to_string(seconds), "--input", input, "--data-dir", (dir / name).string(),
                         "--state-out", state.string()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  return ReadJson(state);
}

// Starts play from the home screen, as a player does.
const std::string kStart = "1.0 tap 0.5 0.5\n";
// Upper right: empty sky beside the figure, which flies on the left of the screen.
const std::string kSky = TapLine(1.6, 0.85, 0.12) + TapLine(1.8, 0.85, 0.12) + TapLine(2.0, 0.85, 0.12);

}  // namespace

TEST(FlightE2ETest, TapsOnTheSkyLiftTheFigure) {
  TempFolder dir;
  auto idle = RunScript(dir, "idle", 3, 4.0, kStart);
  auto lifted = RunScript(dir, "lifted", 3, 4.0, kStart + kSky);

  for (const nlohmann::json* s : {&idle, &lifted}) {
    EXPECT_EQ((*s)["levelIndex"], 3);
    EXPECT_EQ((*s)["levelName"], "Level_01");
    EXPECT_EQ((*s)["screen"], "Hud") << "the first press left the home screen";
    EXPECT_EQ((*s)["isInMenu"], false);
    EXPECT_EQ((*s)["isGameover"], false);
  }
  EXPECT_EQ(idle["balloons"], 0);
  EXPECT_EQ(lifted["balloons"], 3);
  ASSERT_TRUE(idle["hips"].is_object() && lifted["hips"].is_object());
  const double rest = idle["hips"]["y"].get<double>();
  const double up = lifted["hips"]["y"].get<double>();
  EXPECT_LT(rest, 4.0) << "without balloons the figure stays at the start";
  EXPECT_GT(up, rest + 8.0) << "three balloons carry the figure up";
  EXPECT_GT(lifted["hips"]["x"].get<double>(), idle["hips"]["x"].get<double>() + 2.0) << "and forward";
  EXPECT_NEAR(lifted["hips"]["z"].get<double>(), 0.0, 0.5) << "on the flight plane";
}

TEST(FlightE2ETest, PoppingEveryBalloonDropsTheFigureIntoAKillZone) {
  // Tuto_02 (level 1) has spikes on the ground from x 39.6 to 51.6, past its first row of coins
  // (a coin tugs hard at a falling figure). Two balloons carry the figure
  // there; the presses on them (found on the screen through the snapshot) pop both.
  TempFolder dir;
  const std::string lift = kStart + TapLine(1.6, 0.85, 0.12) + TapLine(1.8, 0.85, 0.12);
  // Popped while the figure swings up, it would be flung over the spikes: the presses come at
  // the first probe over them that finds it sinking.
  double popAt = 0, lastY = 1e9;
  nlohmann::json before;
  for (double t = 5.0; t <= 16.0; t += 0.5) {
    before = RunScript(dir, "probe", 1, t, lift);
    ASSERT_EQ(before["balloons"], 2) << "at " << t << " s";
    const double x = before["hips"]["x"].get<double>(), y = before["hips"]["y"].get<double>();
    if (x >= 38.0 && x < 46.0 && y <= lastY) {
      popAt = t;
      break;
    }
    lastY = y;
  }
  ASSERT_GT(popAt, 0.0) << "the figure never got near the spikes";
  ASSERT_EQ(before["balloonPoints"].size(), 2u);

  // One press on a balloon found on the screen, then look again: a pop jolts the figure and the
  // balloon left, so each press aims at where the last snapshot saw it.
  std::string bothPops = lift;
  double t = popAt;
  nlohmann::json seen = before;
  int presses = 0;
  while (!seen["balloonPoints"].empty() && presses < 6) {
    const auto& p = seen["balloonPoints"][0];
    bothPops += TapLine(t, p[0].get<double>(), p[1].get<double>());
    ++presses;
    t += 0.05;
    seen = RunScript(dir, "between", 1, t, bothPops);
  }
  ASSERT_TRUE(seen["balloonPoints"].empty()) << "presses on the balloons popped them";
  EXPECT_LE(presses, 3) << "a press on a balloon pops it";

  auto after = RunScript(dir, "after", 1, t + 6.0, bothPops);
  EXPECT_EQ(after["balloons"], 0);
  EXPECT_EQ(after["isGameover"], true);
  EXPECT_EQ(after["screen"], "GameOver");
  EXPECT_EQ(after["gameOvers"], 1) << "one fall, one game over, however many limbs touch the spikes";
  EXPECT_EQ(after["wins"], 0);
  EXPECT_LT(after["hips"]["y"].get<double>(), 4.0);
  EXPECT_GT(after["hips"]["x"].get<double>(), 39.0) << "it fell onto the spikes";
}

TEST(FlightE2ETest, TheFigureReadsOnAPhoneScreenAndTheLevelShowsAhead) {
  // The bot cruises the first level; snapshots every 2 s of its straight section at 540x960.
  // The figure's height runs head to foot; curled up it is shorter, so the height is judged on
  // the typical pose, while every balloon and every look ahead counts.
  TempFolder dir;
  std::vector<double> heights, aheads, gaps;
  double firstT = 0, firstX = 0, lastT = 0, lastX = 0;
  for (double t = 6.0; t <= 28.0; t += 2.0) {
    const auto state = dir / "view.json";
    RunResult r = RunGame({"--headless", "--seed", "1", "--autoplay", "--seconds", std::to_string(t), "--data-dir",
                           (dir / "data").string(), "--state-out", state.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::filesystem::remove_all(dir / "data");
    const auto s = ReadJson(state);
    if (s["screen"] != "Hud" || s["heightType"] != "Straight" || !s["figureScreenHeight"].is_number()) continue;
    SCOPED_TRACE(testing::Message() << "at " << t << " s");
    const double h = s["figureScreenHeight"].get<double>();
    EXPECT_GT(h, 0.03) << "the figure's bodies are on the screen";
    EXPECT_LT(h, 0.3);
    heights.push_back(h);
    ASSERT_TRUE(s["balloonScreenWidth"].is_number());
    EXPECT_GE(s["balloonScreenWidth"].get<double>(), 40.0) << "pixels across";
    for (const auto& p : s["balloonPoints"]) {
      EXPECT_GT(p[0].get<double>(), 0.03) << "a balloon trailing the figure stays on the screen, to be popped";
      EXPECT_LT(p[0].get<double>(), 0.97);
    }
    // The figure hangs clear under its balloons, where it can be seen, not among them.
    const double hipsY = s["hipsPoint"][1].get<double>();
    for (const auto& p : s["balloonPoints"]) gaps.push_back(hipsY - p[1].get<double>());
    aheads.push_back(s["viewAhead"].get<double>());
    const double x = s["hips"]["x"].get<double>();
    if (heights.size() == 1) firstT = t, firstX = x;
    lastT = t, lastX = x;
  }
  ASSERT_GE(heights.size(), 8u) << "most of the samples fall on the straight flight";
  const double speed = (lastX - firstX) / (lastT - firstT);
  ASSERT_GT(speed, 2.0) << "the figure flies forward";
  std::sort(heights.begin(), heights.end());
  EXPECT_GE(heights[heights.size() / 2], 0.08) << "median height, as a fraction of the screen";
  ASSERT_FALSE(gaps.empty());
  std::sort(gaps.begin(), gaps.end());
  EXPECT_GE(gaps[gaps.size() / 2], 0.08) << "the hips hang well under the balloons (median)";
  EXPECT_GE(gaps[gaps.size() / 10], 0.03) << "nine balloons in ten are clear above the hips";
  std::sort(aheads.begin(), aheads.end());
  EXPECT_GE(aheads[aheads.size() / 2] / speed, 2.0) << "seconds of flight in view ahead of the hips";
  EXPECT_GE(aheads.front() / speed, 1.7) << "even while the figure sways forward";
}

// The phone's back key (Escape in a window) closes what is on top, one thing per press, and
// pauses a flight. Each case presses its way to something, then back.
TEST(FlightE2ETest, BackKeyClosesTheTopmostDialogOrScreenAndPausesAFlight) {
  struct Case {
    const char* name;
    std::string script;
    const char* screen;  // after the last back
    const char* gone;    // a control that the back press closed
    const char* kept;    // a control still there (or empty)
  };
  const Case cases[] = {
      {"settings", "1.5 press Home/SettingsButton\n3.0 key back\n", "Home", "Settings/SettingsBack", "Home/ShopButton"},
      {"reset question, then settings",
       "1.5 press Home/SettingsButton\n2.5 press Settings/Panel/ResetButton\n3.5 key back\n", "Setting",
       "ConfirmReset/Body/ConfirmResetNo", "Settings/SettingsBack"},
      {"credits over the settings",
       "1.5 press Home/SettingsButton\n2.5 press Settings/More/Header/Closed\n3.2 press "
       "Settings/More/Entries/CreditsEntry\n4.5 key back\n",
       "Setting", "Settings/CreditsLayer/Credits", "Settings/SettingsBack"},
      {"shop", "1.5 press Home/ShopButton\n3.0 key back\n", "Home", "Shop/ShopBack", "Home/ShopButton"},
      {"more-coins pop-up over the shop",
       "1.5 press Home/ShopButton\n2.5 press Shop/ShopCoins/MoreCoinsButton\n3.5 key back\n", "Shop",
       "MoreMoney/Body/NoThanks", "Shop/ShopBack"},
      {"daily calendar", "1.5 press DailyReward/Gift\n3.0 key back\n", "Home", "DailyReward/Calendar/Panel/Claim",
       "Home/ShopButton"},
      {"flight pauses", "1.5 press Home/TapToPlay\n3.0 key back\n", "Pause", "Hud/Play/PauseButton",
       "Pause/Panel/Resume"},
      {"pause resumes", "1.5 press Home/TapToPlay\n3.0 key back\n4.0 key back\n", "Hud", "Pause/Panel/Resume",
       "Hud/Play/PauseButton"},
      {"home stays", "1.5 key back\n", "Home", "", "Home/ShopButton"},
  };
  TempFolder dir;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // From the second level on, so the daily calendar is on the home screen.
    const auto s = RunScript(dir, "back" + std::to_string(n++), 1, 5.5, c.script);
    ASSERT_TRUE(s.is_object());
    EXPECT_EQ(s["currenScreen"], c.screen);
    auto listedIn = [](const nlohmann::json& j, const std::string& p) {
      for (const auto& ctl : j["controls"])
        if (ctl["path"] == p) return true;
      return false;
    };
    auto listed = [&](const std::string& p) { return listedIn(s, p); };
    if (*c.gone) {
      EXPECT_FALSE(listed(c.gone)) << c.gone;
      // Without the last back it was there to close.
      std::string before = c.script.substr(0, c.script.rfind('\n', c.script.size() - 2) + 1);
      const auto b = RunScript(dir, "before" + std::to_string(n), 1, 5.5, before);
      EXPECT_TRUE(listedIn(b, c.gone)) << c.gone << " before the back key";
    }
    if (*c.kept) {
      EXPECT_TRUE(listed(c.kept)) << c.kept;
    }
  }
}
