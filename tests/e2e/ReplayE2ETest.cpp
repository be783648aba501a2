// --record and --replay through the real runner: a recorded run, headless or in a window (this
// executable runs under Xvfb), fixed-step or stepping by its recorded frame times, replays headless
// to the same snapshot, to the last digit; a recording from another version plays with a one-line
// warning.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RunnerProcess.h"

namespace {

// What a replay must reproduce exactly; the local clock starts at the recorded start, so the
// install date and the reminders too.
const char* const kSame[] = {"frame", "levelIndex", "levelName", "currencyCount", "balloons", "hips",
                             "screen", "gameOvers", "wins", "distanceEnds", "coinCollected",
                             "DateOfInstall", "reminders", "dailyDay", "dailyClaimable"};

void ExpectSameRun(const nlohmann::json& recorded, const nlohmann::json& replayed) {
  for (const char* k : kSame) EXPECT_EQ(recorded[k], replayed[k]) << k;
}

std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

nlohmann::json Replay(const TempFolder& dir, const std::string& recording, const std::string& name,
                      std::string* output = nullptr) {
  RunResult r = RunGame({"--headless", "--replay", recording, "--data-dir", (dir / name).string(), "--state-out",
                         (dir / (name + ".json")).string()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  if (output) *output = r.output;
  return ReadJson(dir / (name + ".json"));
}

}  // namespace

TEST(ReplayE2ETest, HeadlessBotRunReplaysToTheSameSnapshot) {
  // The bot's taps and screen presses are the run's input; the replay plays them without it.
  TempFolder dir;
  const auto recording = dir / "run.txt";
  RunResult r = RunGame({"--headless", "--autoplay", "--level", "3", "--seed", "5", "--seconds", "45", "--data-dir",
                         (dir / "rec").string(), "--record", recording.string(), "--state-out",
                         (dir / "rec.json").string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string text = ReadText(recording);
  EXPECT_EQ(text.rfind("# balloon-flight recording version=", 0), 0u) << text;
  EXPECT_NE(text.find(" seed=5 level=3 platform=android window=540x960 step=fixed clock="), std::string::npos) << text;
  EXPECT_NE(text.find(" tap "), std::string::npos) << "the bot's taps are kept";
  EXPECT_NE(text.find(" quit\n"), std::string::npos) << "and the end of the run";
  const auto recorded = ReadJson(dir / "rec.json");
  ASSERT_GT(recorded["balloons"].get<int>(), 0) << "the run flew";
  std::string output;
  ExpectSameRun(recorded, Replay(dir, recording.string(), "replay", &output));
  EXPECT_EQ(output.find("warning"), std::string::npos) << output;
}

TEST(ReplayE2ETest, FixedStepWindowedRunReplaysHeadlessToTheSameSnapshot) {
  TempFolder dir;
  const std::string input = dir.Write("in.txt",
                                      "1.0 press Home/TapToPlay\n"
                                      "1.6 tap 0.85 0.12\n1.8 tap 0.85 0.12\n2.0 tap 0.85 0.12\n"
                                      "3.0 press Hud/Play/PauseButton\n4.0 press Pause/Panel/Resume\n"
                                      "5.5 tap 0.9 0.3\n6.0 resize 600x800\n6.5 tap 0.85 0.12\n");
  const auto recording = dir / "window.txt";
  RunResult r = RunGame({"--fixed-step", "--input", input, "--seconds", "12", "--data-dir", (dir / "rec").string(),
                         "--record", recording.string(), "--state-out", (dir / "rec.json").string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string text = ReadText(recording);
  EXPECT_NE(text.find(" press Hud/Play/PauseButton\n"), std::string::npos) << "presses stay presses:\n" << text;
  EXPECT_EQ(text.find(" frame "), std::string::npos) << "fixed steps need no frame times";
  EXPECT_NE(text.find(" resize 600x800\n"), std::string::npos) << "the window's new size is kept";
  const auto recorded = ReadJson(dir / "rec.json");
  EXPECT_EQ(recorded["screen"], "Hud");
  ASSERT_TRUE(recorded["hips"].is_object()) << "the figure flew";
  const auto replayed = Replay(dir, recording.string(), "replay");
  ExpectSameRun(recorded, replayed);
  // The replay sees the flight through the resized window's shape.
  for (const char* k : {"viewAhead", "balloonScreenWidth"}) EXPECT_EQ(recorded[k], replayed[k]) << k;
}

TEST(ReplayE2ETest, FixedStepWindowTimesTheServicesByItsFrames) {
  // Ad loads, their latencies and the interstitial pacing are timed by the local clock. In a
  // fixed-step window it follows the frames as it does headless, however fast the window draws:
  // a window slower than real time once showed an interstitial its headless twin did not.
  TempFolder dir;
  const auto recording = dir / "window.txt";
  const std::vector<std::string> bot = {"--autoplay", "--seed", "3", "--seconds", "4"};
  auto run = [&](std::vector<std::string> args, const std::string& name) {
    args.insert(args.end(), {"--data-dir", (dir / name).string()});
    RunResult r = RunGame(args);
    EXPECT_EQ(r.exitCode, 0) << name << ": " << r.output;
  };
  std::vector<std::string> window = {"--fixed-step", "--record", recording.string()};
  window.insert(window.end(), bot.begin(), bot.end());
  run(window, "window");
  std::vector<std::string> twin = {"--headless"};
  twin.insert(twin.end(), bot.begin(), bot.end());
  run(twin, "twin");
  run({"--headless", "--replay", recording.string()}, "replay");
  const std::string loads = ReadText(dir / "window" / "analytics_cloud.jsonl");
  ASSERT_NE(loads.find("\"Latency\""), std::string::npos) << "an ad loaded in the window:\n" << loads;
  for (const char* file : {"analytics_cloud.jsonl", "ads.jsonl"}) {
    SCOPED_TRACE(file);
    const std::string windowed = ReadText(dir / "window" / file);
    EXPECT_EQ(windowed, ReadText(dir / "twin" / file));
    EXPECT_EQ(windowed, ReadText(dir / "replay" / file));
  }
}

TEST(ReplayE2ETest, VariableStepWindowedRunReplaysByItsFrameTimes) {
  // Without --fixed-step the window's frames last what the machine takes; the recording keeps each
  // one, and the headless replay steps by them to the same flight.
  TempFolder dir;
  const auto recording = dir / "variable.txt";
  RunResult r = RunGame({"--autoplay", "--seed", "4", "--seconds", "8", "--data-dir", (dir / "rec").string(),
                         "--record", recording.string(), "--state-out", (dir / "rec.json").string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string text = ReadText(recording);
  EXPECT_NE(text.find(" step=variable clock="), std::string::npos) << text.substr(0, 200);
  EXPECT_NE(text.find(" frame "), std::string::npos) << "the frame times are kept";
  const auto recorded = ReadJson(dir / "rec.json");
  ASSERT_GT(recorded["balloons"].get<int>(), 0) << "the run flew";
  const auto replayed = Replay(dir, recording.string(), "replay");
  ExpectSameRun(recorded, replayed);
  EXPECT_EQ(recorded["gameTime"], replayed["gameTime"]);
}

TEST(ReplayE2ETest, APressLiftedWithoutItsReleaseReplays) {
  // A focus loss lifts a held press with no up; the recording keeps it, or the replay would
  // still hold the press and miss the next one (the second balloon).
  TempFolder dir;
  const std::string input = dir.Write("in.txt",
                                      "1.0 press Home/TapToPlay\n"
                                      "1.6 down 0.85 0.12\n2.0 release\n"
                                      "2.4 down 0.85 0.2\n2.6 up 0.85 0.2\n");
  const auto recording = dir / "run.txt";
  RunResult r = RunGame({"--headless", "--input", input, "--seconds", "4", "--data-dir", (dir / "rec").string(),
                         "--record", recording.string(), "--state-out", (dir / "rec.json").string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string text = ReadText(recording);
  EXPECT_NE(text.find(" release\n"), std::string::npos) << text;
  const auto recorded = ReadJson(dir / "rec.json");
  EXPECT_EQ(recorded["balloons"], 2) << "both presses tied a balloon";
  ExpectSameRun(recorded, Replay(dir, recording.string(), "replay"));
}

TEST(ReplayE2ETest, AStalledFrameReplays) {
  // A window that stalls (a suspended laptop, a blocked loop) records frames of seconds; the
  // recording must still play, stepping by them.
  TempFolder dir;
  const std::string recording = dir.Write(
      "stall.txt",
      "# balloon-flight recording version=1.0.0 seed=1 level=0 platform=android window=540x960 step=variable\n"
      "0 frame 0.5\n0.5 frame 2.5\n3 frame 120\n123 frame 0\n123 frame 0.25\n123.25 quit\n");
  const auto replayed = Replay(dir, recording, "stall");
  EXPECT_EQ(replayed["frame"], 5) << "every recorded frame, then the quit";
}

TEST(ReplayE2ETest, RecordingFromAnotherVersionPlaysWithAWarning) {
  TempFolder dir;
  const std::string recording = dir.Write(
      "old.txt",
      "# balloon-flight recording version=0.9.0 seed=3 level=1 platform=ios window=540x960 step=fixed\n"
      "1.0 press Home/TapToPlay\n1.5 tap 0.85 0.12\n1.7 tap 0.85 0.12\n6.0 quit\n");
  std::string output;
  const auto replayed = Replay(dir, recording, "old", &output);
  size_t warnings = 0;
  for (size_t at = output.find("warning"); at != std::string::npos; at = output.find("warning", at + 1)) ++warnings;
  EXPECT_EQ(warnings, 1u) << output;
  EXPECT_NE(output.find("recorded by version 0.9.0"), std::string::npos) << output;
  EXPECT_EQ(replayed["levelIndex"], 1) << "the recording's level";
  EXPECT_EQ(replayed["platform"], "ios") << "and platform";
  EXPECT_EQ(replayed["balloons"], 2) << "played anyway";
  EXPECT_NEAR(replayed["frame"].get<double>(), 360, 1) << "up to the recorded quit";
}

TEST(ReplayE2ETest, AReplayStartsAtTheRecordedClock) {
  // 2024-03-02 12:00 UTC: a replay made any other day installs the game on the recorded day.
  TempFolder dir;
  const std::string recording = dir.Write(
      "dated.txt",
      "# balloon-flight recording version=1.0.0 seed=1 level=0 platform=android window=540x960 step=fixed "
      "clock=1709380800000000000\n2.0 quit\n");
  const auto replayed = Replay(dir, recording, "dated");
  EXPECT_EQ(replayed["DateOfInstall"].get<std::string>().rfind("2024-03-0", 0), 0u) << replayed["DateOfInstall"];
}

TEST(ReplayE2ETest, BadRecordingsAreRefusedNamingTheFault) {
  TempFolder dir;
  const std::string ok = "# balloon-flight recording version=1 seed=1 level=1 platform=android window=540x960 ";
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"no header", "1.0 tap 0.5 0.5\n", "not a recording"},
      {"bad seed", "# balloon-flight recording version=1 seed=x level=1 platform=android window=540x960 step=fixed\n",
       "bad seed=x"},
      {"missing window", "# balloon-flight recording version=1 seed=1 level=1 platform=android step=fixed\n",
       "needs version, seed, level, platform, window and step"},
      {"variable step without frame times", ok + "step=variable\n2.0 quit\n",
       "a variable-step recording without its frame times"},
      {"bad clock", ok + "step=fixed clock=-5\n", "bad clock=-5"},
      {"bad line", ok + "step=fixed\n1.0 frame -2\n", "bad.txt:2: frame needs a duration"},
      {"frame over a week", ok + "step=variable\n0 frame 604801\n", "bad.txt:2: frame needs a duration"},
      // Numbers out of their range, NaN, the infinities and trailing text.
      {"seed below 0", ok.substr(0, ok.find("seed=")) + "seed=-1 level=1 platform=android window=540x960 step=fixed\n",
       "bad seed=-1"},
      {"seed of 2^64",
       ok.substr(0, ok.find("seed=")) + "seed=18446744073709551616 level=1 platform=android window=540x960 step=fixed\n",
       "bad seed=18446744073709551616"},
      {"seed with text", ok.substr(0, ok.find("seed=")) + "seed=5x level=1 platform=android window=540x960 step=fixed\n",
       "bad seed=5x"},
      {"level -1", "# balloon-flight recording version=1 seed=1 level=-1 platform=android window=540x960 step=fixed\n",
       "bad level=-1"},
      {"level nan", "# balloon-flight recording version=1 seed=1 level=nan platform=android window=540x960 step=fixed\n",
       "bad level=nan"},
      {"clock past 2200", ok + "step=fixed clock=9223372036854775807\n", "bad clock=9223372036854775807"},
      {"clock inf", ok + "step=fixed clock=inf\n", "bad clock=inf"},
      {"window with text", "# balloon-flight recording version=1 seed=1 level=1 platform=android window=540x960junk "
                           "step=fixed\n",
       "bad window=540x960junk"},
      {"window too small", "# balloon-flight recording version=1 seed=1 level=1 platform=android window=10x960 "
                           "step=fixed\n",
       "bad window=10x960"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunResult r = RunGame({"--headless", "--replay", dir.Write("bad.txt", c.text), "--data-dir", (dir / "d").string()});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
  // A sound recording, so that only the conflict can be what is refused.
  const std::string good = dir.Write("ok.txt", ok + "step=fixed\n2 quit\n");
  ASSERT_EQ(RunGame({"--headless", "--replay", good, "--data-dir", (dir / "g").string()}).exitCode, 0);
  RunResult both = RunGame({"--headless", "--replay", good, "--autoplay"});
  EXPECT_EQ(both.exitCode, 2) << "the bot would add its own taps";
  EXPECT_NE(both.output.find("leave out --input and --autoplay"), std::string::npos) << both.output;
}
