/*
 * Exercises the runner's command line from outside: frame and time limits, the platform switch,
 * refused options, scripted input, saving between starts and the list of pressable controls. The
 * usual path is to write an input script if needed, run the game headless with its own data
 * folder, then parse the snapshot written through --state-out. The exit code is checked before the
 * snapshot's values, with the program's output attached to the failure message. Time and frames
 * convert at 60 frames a second throughout.
 */
#include <gtest/gtest.h>

#include <map>

#include "RunnerProcess.h"

TEST(RunnerTest, HeadlessRunWritesASnapshot) {
  TempFolder dir;
  const auto state = dir / "s.json";
  RunResult r = RunGame({"--headless", "--frames", "60", "--data-dir", (dir / "data").string(), "--state-out",
                         state.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto j = ReadJson(state);
  ASSERT_TRUE(j.is_object()) << r.output;
  EXPECT_EQ(j["frame"], 60);
  // 60 frames of 1/60 s each; the tolerance absorbs the rounding of the summed steps.
  EXPECT_NEAR(j["gameTime"].get<double>(), 1.0, 1e-6);
  EXPECT_EQ(j["platform"], "android");
}

TEST(RunnerTest, BootsIntoTheMainSceneAndTheSaveSurvivesARestart) {
  TempFolder dir;
  const auto data = dir / "data";
  const auto first = dir / "first.json";
  const auto second = dir / "second.json";
  RunResult r = RunGame({"--headless", "--frames", "60", "--data-dir", data.string(), "--state-out", first.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto a = ReadJson(first);
  EXPECT_EQ(a["activeScene"], 1) << r.output;
  EXPECT_EQ(a["levelIndex"], 0);
  EXPECT_EQ(a["TotalSessions"], 1);
  // Without this check, a date missing from both snapshots would compare null with null below and
  // pass.
  ASSERT_TRUE(a["DateOfInstall"].is_string());
  EXPECT_TRUE(std::filesystem::exists(data / "Save" / "PlayerData.cup"));

  // A new process on the same data folder, so the install date can match the first run's through
  // what was saved there.
  r = RunGame({"--headless", "--frames", "60", "--data-dir", data.string(), "--state-out", second.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto b = ReadJson(second);
  EXPECT_EQ(b["DateOfInstall"], a["DateOfInstall"]) << "the second start reads the first start's save";
  EXPECT_EQ(b["activeScene"], 1);
}

TEST(RunnerTest, SecondsAndPlatformOptions) {
  TempFolder dir;
  const auto state = dir / "s.json";
  RunResult r = RunGame({"--headless", "--seconds", "0.5", "--platform", "ios", "--data-dir", (dir / "data").string(),
                         "--state-out", state.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto j = ReadJson(state);
  EXPECT_EQ(j["frame"], 30);
  EXPECT_EQ(j["platform"], "ios");
}

TEST(RunnerTest, BadCommandLinesAndInputFilesExitWithTwo) {
  TempFolder dir;
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::string badInput = dir.Write("bad.txt", "0.5 tap 0.5 0.5\n# comment\n1.0 jump\n");
  const std::string outOfRange = dir.Write("range.txt", "0.5 tap 1.5 0.5\n");
  // Each message pins down the reason for the refusal, since exit code 2 alone does not tell the
  // cases apart. The two --state-every cases differ in this way: 0.5 is refused for lack of
  // --state-out, while 0 is refused although --state-out is there.
  const std::vector<Case> cases = {
      {{"--bogus"}, "--bogus"},
      {{"--frames", "many"}, "--frames"},
      {{"--platform", "amiga"}, "--platform"},
      {{"--window", "huge"}, "--window"},
      {{"--autoplay-skill", "1.5"}, "--autoplay-skill"},
      {{"--autoplay-skill", "0.5", "--autoplay-tapper", "2"}, "the steady tapper has no skill"},
      {{"--headless", "--input", badInput}, "bad.txt:3: unknown event \"jump\""},
      {{"--headless", "--input", outOfRange}, "range.txt:1: tap coordinates must be within [0,1]"},
      {{"--headless", "--input", (dir / "missing.txt").string()}, "missing.txt"},
      {{"--headless", "--state-every", "0.5"}, "--state-every needs --state-out"},
      {{"--headless", "--state-every", "0", "--state-out", "s.json"}, "--state-every"},
      {{"--headless", "--start-x", "-3"}, "--start-x"},
  };
  for (const Case& c : cases) {
    RunResult r = RunGame(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args[0] << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

// The development switch places the figure further along the level, for every build of it.
TEST(RunnerTest, StartXPlacesTheFigureAlongTheLevel) {
  TempFolder dir;
  const auto state = dir / "s.json";
  RunResult r = RunGame({"--headless", "--level", "1", "--start-x", "60", "--seconds", "1", "--data-dir",
                         (dir / "data").string(), "--state-out", state.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto j = ReadJson(state);
  ASSERT_TRUE(j["hips"].is_object());
  // The tolerance of 1 leaves room for what the figure moves during the simulated second.
  EXPECT_NEAR(j["hips"]["x"].get<double>(), 60.0, 1.0);
}

TEST(RunnerTest, ScriptedQuitEndsTheRunEarly) {
  TempFolder dir;
  const auto state = dir / "s.json";
  const std::string input = dir.Write("quit.txt", "0.25 pause\n0.3 resume\n0.5 quit\n");
  RunResult r = RunGame({"--headless", "--frames", "600", "--input", input, "--data-dir", (dir / "data").string(),
                         "--state-out", state.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto j = ReadJson(state);
  // The quit at 0.5 s falls on frame 30, and one frame either way is accepted. The pause and
  // resume before it must not delay it, and the limit of 600 frames must not be reached.
  EXPECT_LE(j["frame"].get<int>(), 31);
  EXPECT_GE(j["frame"].get<int>(), 29);
}

// The snapshot's controls are what a press reaches: the screen's own buttons, topmost first,
// in window pixels, each by a path a press line accepts.
TEST(RunnerTest, ControlsListWhatAPressReaches) {
  TempFolder dir;
  // Snapshot, script and data folder are named after the call, so the three runs share no save.
  // The result maps a control's path to its rectangle.
  auto controlsOf = [&](const std::string& name, const std::string& script) {
    const auto state = dir / (name + ".json");
    RunResult r = RunGame({"--headless", "--seconds", "4", "--window", "720x1280", "--data-dir",
                           (dir / name).string(), "--input", dir.Write(name + ".txt", script), "--state-out",
                           state.string()});
    // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and this lambda
    // returns a map.
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::map<std::string, std::vector<float>> out;
    const auto j = ReadJson(state);
    for (const auto& c : j["controls"]) out[c["path"].get<std::string>()] = c["rect"].get<std::vector<float>>();
    return out;
  };
  // An empty script presses nothing, so after 4 s the game is still on its home screen.
  auto home = controlsOf("home", "");
  for (const char* path : {"Home/TapToPlay", "Home/ShopButton", "Home/SettingsButton"})
    EXPECT_TRUE(home.count(path)) << path;
  EXPECT_FALSE(home.count("Shop/ShopBack")) << "an inactive screen has no controls";
  for (const auto& [path, rect] : home) {
    ASSERT_EQ(rect.size(), 4u) << path;
    EXPECT_GE(rect[0], 0.0f) << path;
    EXPECT_GE(rect[1], 0.0f) << path;
    EXPECT_GT(rect[2], 0.0f) << path;
    // A rectangle is x, y, width, height, so x plus width is its right edge: 600 + 120 = 720 just
    // fits. The extra half pixel allows for rounding.
    EXPECT_LE(rect[0] + rect[2], 720.5f) << path << " lies in the window";
    EXPECT_LE(rect[1] + rect[3], 1280.5f) << path;
  }
  // Every listed path is a press: pressing the shop's button opens the shop, whose back button
  // is then listed and the home screen's are not.
  auto shop = controlsOf("shop", "2.0 press Home/ShopButton\n");
  EXPECT_TRUE(shop.count("Shop/ShopBack"));
  EXPECT_FALSE(shop.count("Home/ShopButton"));
  // A dialog covers the screen below it: only its own buttons are reached.
  auto more = controlsOf("more", "1.5 press Home/ShopButton\n2.5 press Shop/ShopCoins/MoreCoinsButton\n");
  // The first press must have opened the shop by 2.5 s for the second to find its button. The run
  // lasts 4 s, which leaves the dialog 1.5 s to appear before the snapshot.
  EXPECT_TRUE(more.count("MoreMoney/Body/GetMore"));
  EXPECT_TRUE(more.count("MoreMoney/Body/NoThanks"));
  EXPECT_FALSE(more.count("Shop/ShopBack")) << "under the dialog's backdrop";
}
