// Runs that must leave a player's progress alone: a replay on a folder with a save, and the
// --level switch on an existing save.
#include <gtest/gtest.h>

#include <regex>

#include "RunnerProcess.h"

namespace {

namespace fs = std::filesystem;

// Starts the game without --level, so the index in the snapshot comes from what the folder holds.
// ASSERT_ macros need a void function, so a bad exit code is only recorded here and the read below
// still runs.
int LevelIn(const fs::path& data, const fs::path& state) {
  RunResult r = RunGame({"--headless", "--frames", "5", "--data-dir", data.string(), "--state-out", state.string()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  return ReadJson(state)["levelIndex"].get<int>();
}

TEST(DataFolderE2ETest, AReplayPlaysInAFreshFolderUnlessToldToUseThePlayersOne) {
  TempFolder dir;
  const fs::path recording = dir / "run.txt", player = dir / "player", state = dir / "state.json";
  // The recording gets a data folder of its own, so the player folder doesn't exist until the next
  // run. Levels 3 and 5 differ on purpose: the index in a later snapshot tells whose progress was
  // played.
  ASSERT_EQ(RunGame({"--headless", "--seconds", "1", "--level", "3", "--record", recording.string(), "--data-dir",
                     (dir / "recorded").string()})
                .exitCode,
            0);
  ASSERT_EQ(RunGame({"--headless", "--seconds", "0.5", "--level", "5", "--data-dir", player.string()}).exitCode, 0);
  ASSERT_EQ(LevelIn(player, state), 5);

  RunResult replay = RunGame({"--headless", "--replay", recording.string(), "--data-dir", player.string(), "--state-out",
                              state.string()});
  ASSERT_EQ(replay.exitCode, 0) << replay.output;
  EXPECT_EQ(ReadJson(state)["levelIndex"], 3) << "the recording's level";
  // The match holds iterators into replay.output, so read it before replay is assigned again
  // below.
  std::smatch m;
  const std::regex line("--replay: .* holds a player's data, so the replay plays in the fresh folder (\\S+)");
  ASSERT_TRUE(std::regex_search(replay.output, m, line)) << replay.output;
  EXPECT_FALSE(fs::exists(m[1].str())) << "the replay's folder goes with the run";
  EXPECT_EQ(LevelIn(player, state), 5) << "the player's save is untouched";

  // An empty folder is fresh already: the replay plays in it and says nothing.
  replay = RunGame({"--headless", "--replay", recording.string(), "--data-dir", (dir / "empty").string()});
  EXPECT_EQ(replay.output.find("--replay:"), std::string::npos) << replay.output;
  // A save in the named folder shows that the replay really played there.
  EXPECT_TRUE(fs::exists(dir / "empty" / "Save" / "PlayerData.cup"));

  // Keep this run last: it moves the player's save from level 5 to 3, which would break the
  // untouched check above.
  replay = RunGame({"--headless", "--replay", recording.string(), "--replay-in-data-dir", "--data-dir", player.string()});
  ASSERT_EQ(replay.exitCode, 0) << replay.output;
  EXPECT_EQ(LevelIn(player, state), 3) << "asked for: the replay played on the player's save";
}

TEST(DataFolderE2ETest, LevelOnAnExistingSaveSaysSoInOneLine) {
  TempFolder dir;
  const fs::path data = dir / "data";
  RunResult first = RunGame({"--headless", "--frames", "5", "--level", "4", "--data-dir", data.string()});
  ASSERT_EQ(first.exitCode, 0);
  EXPECT_EQ(first.output.find("--level"), std::string::npos) << "a new player has no save to replace: " << first.output;
  // Same folder as the first run, which left level 4 in it, so the warning must name both 4 and 1.
  RunResult second = RunGame({"--headless", "--frames", "5", "--level", "1", "--data-dir", data.string()});
  ASSERT_EQ(second.exitCode, 0);
  EXPECT_NE(second.output.find("warning: --level 1 on an existing save: its level index 4 is replaced by 1"),
            std::string::npos)
      << second.output;
}

}  // namespace
