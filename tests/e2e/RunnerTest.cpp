/*
 * Covers the command line and the basic life of a run: booting, saving, the frame and time limits,
 * scripted input and the rejection of bad arguments. Each test launches the binary through RunGame
 * with a data folder or script under a temporary folder, then reads the exit code, the printed
 * text or the JSON snapshot. Frame numbers are exact because a headless run advances 60 frames for
 * each second of time.
 */
#include <gtest/gtest.h>

#include "RunnerProcess.h"

TEST(RunnerTest, HeadlessRunWritesASnapshot) {
  TempFolder dir;
  const auto state = dir / "s.json";
  RunResult r = RunGame({"--headless", "--frames", "60", "--data-dir", (dir / "data").string(), "--state-out",
                         state.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto j = ReadJson(state);
  // ReadJson gives a non-object for a missing or broken file, so this stops the test before its
  // fields are read.
  ASSERT_TRUE(j.is_object()) << r.output;
  EXPECT_EQ(j["frame"], 60);
  // 60 frames of 1/60 s add up to one second; the tolerance absorbs rounding in the sum.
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
  ASSERT_TRUE(a["DateOfInstall"].is_string());
  EXPECT_TRUE(std::filesystem::exists(data / "Save" / "PlayerData.cup"));

  // Same data folder, new state file: only what the first process saved on disk can carry over to
  // this one.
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
  // 0.5 s x 60 frames a second.
  EXPECT_EQ(j["frame"], 30);
  EXPECT_EQ(j["platform"], "ios");
}

TEST(RunnerTest, BadCommandLinesAndInputFilesExitWithTwo) {
  TempFolder dir;
  // A bad command line must do two things: exit with 2, and print a message that names the faulty
  // option or the file and line.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::string badInput = dir.Write("bad.txt", "0.5 tap 0.5 0.5\n# comment\n1.0 jump\n");
  const std::string outOfRange = dir.Write("range.txt", "0.5 tap 1.5 0.5\n");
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
  };
  for (const Case& c : cases) {
    RunResult r = RunGame(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args[0] << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

TEST(RunnerTest, ScriptedQuitEndsTheRunEarly) {
  TempFolder dir;
  const auto state = dir / "s.json";
  const std::string input = dir.Write("quit.txt", "0.25 pause\n0.3 resume\n0.5 quit\n");
  RunResult r = RunGame({"--headless", "--frames", "600", "--input", input, "--data-dir", (dir / "data").string(),
                         "--state-out", state.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto j = ReadJson(state);
  // The quit at 0.5 s falls on frame 30, and one frame either way is accepted. The limit of 600
  // frames is far off, so only the script can have ended the run.
  EXPECT_LE(j["frame"].get<int>(), 31);
  EXPECT_GE(j["frame"].get<int>(), 29);
}
