// Hostile command lines and files through the real runner: every number is range-checked, input
// files are bounded and never waited on, and the files the game writes are not followed through
// links. Each refusal is one line naming what was wrong and exit code 2.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "RunnerProcess.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(HostileInputE2ETest, EveryNumberOfTheCommandLineIsRangeChecked) {
  struct Case {
    const char* option;
    const char* value;
  };
  const Case cases[] = {
      {"--seconds", "nan"},          {"--seconds", "inf"},          {"--seconds", "-1"},
      {"--seconds", "1e10"},         {"--seconds", "5s"},           {"--max-wall-seconds", "nan"},
      {"--max-wall-seconds", "0"},   {"--max-wall-seconds", "-inf"}, {"--frames", "-1"},
      {"--frames", "1.5"},           {"--frames", "10junk"},        {"--frames", "99999999999999999999"},
      {"--seed", "-1"},              {"--seed", "18446744073709551616"}, {"--seed", "5x"},
      {"--seed", ""},                {"--level", "-1"},             {"--level", "1000001"},
      {"--level", "nan"},            {"--ad-fill", "nan"},          {"--ad-fill", "1.5"},
      {"--ad-fill", "-inf"},         {"--autoplay-skill", "nan"},   {"--autoplay-skill", "inf"},
      {"--autoplay-tapper", "nan"},  {"--autoplay-tapper", "0"},    {"--window", "540x960junk"},
      {"--window", "540x"},          {"--window", "nanx960"},       {"--window", "540x960x2"},
      {"--window", "-540x960"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.value);
    std::vector<std::string> args = {"--headless", c.option, c.value};
    if (std::string(c.option) != "--frames") args.insert(args.end(), {"--frames", "1"});
    RunResult r = RunGame(args);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_EQ(LinesWith(r.output, std::string("balloon-flight: ") + c.option + ": expected"), 1) << r.output;
  }
  // The edges of each range are accepted.
  TempFolder dir;
  RunResult edges = RunGame({"--headless", "--frames", "2", "--seed", "18446744073709551615", "--ad-fill", "0",
                             "--autoplay-skill", "1", "--window", "64X8192", "--seconds", "1e9", "--data-dir",
                             (dir / "d").string()});
  EXPECT_EQ(edges.exitCode, 0) << edges.output;
}

TEST(HostileInputE2ETest, InputFilesAreBoundedAndNeverWaitedOn) {
  TempFolder dir;
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
  {
    std::ofstream big(dir / "big.txt");
  }
  fs::resize_file(dir / "big.txt", (64u << 20) + 1);  // sparse: nothing is written
  const std::string longLine = dir.Write("long.txt", "0.5 press " + std::string(5000, 'a') + "\n");
  const std::string longWord = dir.Write("word.txt", "0.5 " + std::string(3000, 'w') + "\n");
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{"--input", "/dev/zero"}, "/dev/zero: is a device, not a regular file"},
      {{"--input", (dir / "fifo").string()}, "fifo: is a FIFO, not a regular file"},
      {{"--replay", (dir / "fifo").string()}, "fifo: is a FIFO, not a regular file"},
      {{"--input", (dir / "big.txt").string()}, "big.txt: is larger than 64 MB"},
      {{"--input", longLine}, "long.txt:1: the line is longer than 4096 characters"},
      {{"--input", longWord}, "word.txt:1: unknown event \"" + std::string(200, 'w') + "... (3000 characters)\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    std::vector<std::string> args = {"--headless", "--frames", "1", "--data-dir", (dir / "d").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunResult r = RunGame(args);
    EXPECT_EQ(r.exitCode, 2) << r.output.substr(0, 2000);
    EXPECT_EQ(LinesWith(r.output, c.says), 1) << r.output.substr(0, 2000);
    EXPECT_EQ(r.output.find(std::string(201, 'w')), std::string::npos) << "at most 200 characters of a bad line";
  }
  // A byte-order mark, as some editors write one, is not part of the first line.
  const auto state = dir / "bom.json";
  RunResult bom = RunGame({"--headless", "--frames", "600", "--input", dir.Write("bom.txt", "\xEF\xBB\xBF" "0.5 quit\n"),
                           "--data-dir", (dir / "d").string(), "--state-out", state.string()});
  ASSERT_EQ(bom.exitCode, 0) << bom.output;
  EXPECT_EQ(ReadJson(state)["frame"], 30);
}

TEST(HostileInputE2ETest, OutputsThatCannotBeWrittenFailTheRun) {
  TempFolder dir;
  RunResult full = RunGame({"--headless", "--frames", "2", "--debug", "--log", "/dev/full", "--data-dir",
                            (dir / "d").string()});
  EXPECT_NE(full.exitCode, 0) << full.output.substr(0, 2000);
  EXPECT_EQ(LinesWith(full.output, "/dev/full: cannot write the log file: No space left on device"), 1)
      << full.output.substr(0, 2000);

  RunResult audio = RunGame({"--headless", "--frames", "2", "--audio-out", (dir / "missing" / "mix.wav").string(),
                             "--data-dir", (dir / "d").string()});
  EXPECT_EQ(audio.exitCode, 2) << audio.output;
  EXPECT_EQ(LinesWith(audio.output, "--audio-out " + (dir / "missing" / "mix.wav").string() + ": cannot create"), 1)
      << audio.output;
}

// Every log the game appends to in its data folder × the kinds of damage: the game starts, says in
// one line what it did where it had to do something, never writes through a link, never deletes a
// folder in a log's place, and keeps each log under its cap.
TEST(HostileInputE2ETest, EveryLogDamagedEveryWayIsHandledInOneLine) {
  struct Damage {
    const char* name;
    std::function<void(const fs::path& file, const fs::path& outside)> apply;
    const char* says;  // the line, after the log's name; nullptr: nothing to say
  };
  auto put = [](const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
  };
  const Damage damages[] = {
      {"missing", [](const fs::path& f, const fs::path&) { fs::remove(f); }, nullptr},
      {"empty", [&](const fs::path& f, const fs::path&) { put(f, ""); }, nullptr},
      {"truncated", [&](const fs::path& f, const fs::path&) { put(f, ReadText(f).substr(0, ReadText(f).size() / 2)); },
       nullptr},
      {"one flipped byte",
       [&](const fs::path& f, const fs::path&) {
         std::string b = ReadText(f);
         b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x20);
         put(f, b);
       },
       nullptr},
      {"random bytes", [&](const fs::path& f, const fs::path&) { put(f, std::string("\x00\xff\x13{\"ev\x81", 8)); },
       nullptr},
      {"200 MB",
       [&](const fs::path& f, const fs::path&) {
         put(f, "");
         fs::resize_file(f, 200u << 20);  // sparse
       },
       nullptr},
      {"a link to a file outside",
       [&](const fs::path& f, const fs::path& outside) {
         fs::remove(f);
         put(outside / "target", "not the game's");
         fs::create_symlink(outside / "target", f);
       },
       " is a symbolic link: removed, the log starts afresh"},
      {"a directory in its place",
       [&](const fs::path& f, const fs::path&) {
         fs::remove(f);
         fs::create_directories(f);
         put(f / "inside", "someone's file");
       },
       " is a folder, not a regular file: this log is not written"},
  };
  const char* logs[] = {"ads.jsonl", "analytics_cloud.jsonl", "analytics_attribution.jsonl", "analytics_game.jsonl",
                        "analytics_social.jsonl"};
  TempFolder base;
  ASSERT_EQ(RunGame({"--headless", "--seconds", "0.5", "--data-dir", (base / "data").string()}).exitCode, 0);
  for (const char* log : logs) {
    for (const Damage& damage : damages) {
      SCOPED_TRACE(std::string(log) + ", " + damage.name);
      TempFolder dir;
      const fs::path data = dir / "data", outside = dir / "outside";
      fs::copy(base / "data", data, fs::copy_options::recursive);
      fs::create_directories(outside);
      const fs::path target = data / log;
      damage.apply(target, outside);
      RunResult r = RunGame({"--headless", "--seconds", "0.5", "--data-dir", data.string()});
      ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 2000);
      EXPECT_EQ(LinesWith(r.output, std::string(log) + " is "), damage.says ? 1 : 0) << r.output.substr(0, 2000);
      if (damage.says) {
        EXPECT_EQ(LinesWith(r.output, std::string(log) + damage.says), 1) << r.output.substr(0, 2000);
      }
      if (fs::exists(outside / "target")) {
        EXPECT_EQ(ReadText(outside / "target"), "not the game's");
      }
      if (std::string(damage.name) == "a directory in its place") {
        EXPECT_EQ(ReadText(target / "inside"), "someone's file");
      } else {
        EXPECT_EQ(fs::symlink_status(target).type(), fs::file_type::regular);
        EXPECT_GT(fs::file_size(target), 0u) << "written";
        EXPECT_LE(fs::file_size(target), 1u << 20) << "under its cap";
      }
    }
  }
  // The attribution key is logged as a fingerprint only.
  const std::string attribution = ReadText(base / "data" / "analytics_attribution.jsonl");
  EXPECT_NE(attribution.find("\"fingerprint\":\"sha256:"), std::string::npos) << attribution;
  EXPECT_EQ(attribution.find("\"key\""), std::string::npos) << attribution;
  EXPECT_EQ(attribution.find("bf-desktop-attribution-key"), std::string::npos) << attribution;
}
