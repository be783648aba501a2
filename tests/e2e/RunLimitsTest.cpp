/*
 * Checks how a run of the game ends or carries on under limits and trouble: simulated time,
 * wall-clock time, a scripted quit and a data folder that refuses writes. The tests start the real
 * binary on a temporary folder, then judge it by exit code, printed output and the state snapshot
 * it leaves. Exit code 0 stands for a normal end, 2 for a refused option or input file and 3 for
 * the wall-clock watchdog. Messages are counted rather than just searched for, so a repeated
 * warning fails too.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>

#include "RunnerProcess.h"

namespace {

// The search resumes one character after a match, so overlapping matches count: "aa" occurs twice
// in "aaa".
int Occurrences(const std::string& text, const std::string& fragment) {
  int n = 0;
  for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
  return n;
}

}  // namespace

// --seconds counts unscaled time: a game paused by its pause button (time scale 0) still ends.
TEST(RunLimitsTest, PausedHeadlessRunEndsAtSeconds) {
  TempFolder dir;
  const auto state = dir / "s.json";
  const std::string input = dir.Write("in.txt", "2 press Home/TapToPlay\n3 press Hud/Play/PauseButton\n");
  const auto start = std::chrono::steady_clock::now();
  RunResult r = RunGame({"--headless", "--seconds", "12", "--max-wall-seconds", "300", "--input", input, "--data-dir",
                         (dir / "data").string(), "--state-out", state.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Well below the 300 s given to the watchdog, so the run has to end through --seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(120));
  auto j = ReadJson(state);
  // 12 s at 60 frames a second, although the pause came at 3 s.
  EXPECT_EQ(j["frame"], 720);
  EXPECT_EQ(j["currenScreen"], "Pause");
  EXPECT_LT(j["gameTime"].get<double>(), 4.0) << "the game was paused for most of the run";
}

TEST(RunLimitsTest, WatchdogEndsARunThatTakesTooLongWithExitCodeThree) {
  TempFolder dir;
  const auto start = std::chrono::steady_clock::now();
  // Neither --seconds nor --frames is given, which leaves the watchdog to end the run.
  RunResult r = RunGame({"--headless", "--max-wall-seconds", "2", "--data-dir", (dir / "data").string()});
  EXPECT_EQ(r.exitCode, 3) << r.output;
  EXPECT_EQ(Occurrences(r.output, "--max-wall-seconds 2:"), 1) << r.output;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
  EXPECT_EQ(RunGame({"--max-wall-seconds", "0"}).exitCode, 2);
}

// A data folder that cannot be made or written: one warning, and the game plays on.
static void PlaysOnWithOneWarning(const TempFolder& dir, const std::string& folder, const std::string& reason) {
  const auto state = dir / "s.json";
  RunResult r =
      RunGame({"--headless", "--autoplay", "--seconds", "40", "--data-dir", folder, "--state-out", state.string()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Occurrences(r.output, "warning: " + folder), 1) << r.output;
  EXPECT_EQ(Occurrences(r.output, reason), 1) << r.output;
  auto j = ReadJson(state);
  EXPECT_EQ(j["activeScene"], 1) << "the game reached its main scene";
}

TEST(RunLimitsTest, DataFolderThatCannotBeCreatedPlaysOnWithOneWarning) {
  TempFolder dir;
  // The parent of this path is a regular file, so creating the folder fails even for root, and no
  // skip is needed as in the read-only case.
  PlaysOnWithOneWarning(dir, dir.Write("not-a-folder", "x") + "/data", "cannot create the data folder");
}

TEST(RunLimitsTest, ReadOnlyDataFolderPlaysOnWithOneWarning) {
  TempFolder dir;
  const auto readOnly = dir / "read-only";
  std::filesystem::create_directories(readOnly);
  ::chmod(readOnly.c_str(), 0555);
  // Declared after dir, so it is destroyed first and the folder is writable again when TempFolder
  // removes it. This also covers the early return of GTEST_SKIP.
  struct Restore {
    std::filesystem::path p;
    ~Restore() { ::chmod(p.c_str(), 0755); }
  } restore{readOnly};
  if (std::ofstream(readOnly / "probe")) GTEST_SKIP() << "running as root: a folder's mode does not stop writes";
  PlaysOnWithOneWarning(dir, readOnly.string(), "cannot be written");
}

TEST(RunLimitsTest, QuitTransitionEndsTheRunInsideAScreenTransition) {
  TempFolder dir;
  const auto state = dir / "s.json";
  const std::string input = dir.Write("in.txt", "1 resize 600x900\n1 quit transition\n");
  RunResult r = RunGame({"--headless", "--autoplay", "--seconds", "300", "--input", input, "--data-dir",
                         (dir / "data").string(), "--state-out", state.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto j = ReadJson(state);
  EXPECT_TRUE(j["isIntransition"].get<bool>());
  // The full 300 s would be 18000 frames, so fewer show that the scripted quit ended the run.
  EXPECT_LT(j["frame"].get<int>(), 300 * 60) << "the bot won or lost a level, and the transition after it ended the run";

  for (const char* bad : {"1 quit later\n", "1 resize 10x10\n", "1 resize big\n"}) {
    RunResult b = RunGame({"--headless", "--frames", "1", "--input", dir.Write("bad.txt", bad)});
    EXPECT_EQ(b.exitCode, 2) << bad;
    EXPECT_EQ(Occurrences(b.output, "bad.txt:1: "), 1) << b.output;
  }
}
