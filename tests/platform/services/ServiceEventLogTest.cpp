/*
 * Runs ServiceEventLog against a real temporary folder and reads its files back from disk. The
 * fixture makes that folder the application's persistent data path, so a log opened by bare file
 * name lands in it. Tests put something at the log's path where the case needs it, append events,
 * then compare the file, the events kept in memory and the captured log lines. The log object is
 * still alive when its file is read, so appended lines must already be on disk.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/io/Application.h"
#include "platform/services/AttributionSdk.h"
#include "platform/services/ServiceEventLog.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as they are, so tests can compare exact bytes. A file that cannot be
// opened reads as an empty string, not as an error.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ServiceEventLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and the final name is read
    // from pattern afterwards.
    std::string pattern = (fs::temp_directory_path() / "bf-eventlog-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    data = root / "data";
    fs::create_directories(data);
    bf::Application::SetPersistentDataPath(data);
  }
  void TearDown() override {
    // The data path is static state shared by the whole test process, so it is cleared before the
    // folder it names is deleted.
    bf::Application::SetPersistentDataPath({});
    fs::remove_all(root);
  }
  fs::path root, data;
};

TEST_F(ServiceEventLogTest, ALinkInTheLogsPlaceIsRemovedAndWhatItPointsAtIsLeftAlone) {
  const fs::path outside = root / "system-file";
  std::ofstream(outside) << "precious\n";
  fs::create_symlink(outside, data / "ads.jsonl");
  bf::LogCapture log;
  bf::ServiceEventLog events("ads.jsonl");
  events.Append({{"event", "one"}});
  events.Append({{"event", "two"}});
  EXPECT_EQ(Slurp(outside), "precious\n");
  EXPECT_FALSE(fs::is_symlink(data / "ads.jsonl"));
  EXPECT_EQ(Slurp(data / "ads.jsonl"), "{\"event\":\"one\"}\n{\"event\":\"two\"}\n");
  EXPECT_EQ(log.Count("ads.jsonl is a symbolic link: removed, the log starts afresh"), 1) << "one line, once";
}

TEST_F(ServiceEventLogTest, AnythingElseInItsPlaceSkipsTheLogWithOneLine) {
  struct Case {
    const char* what;
    void (*make)(const fs::path&);
    const char* says;
  };
  const Case cases[] = {
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, "is a folder"},
      // A FIFO with no reader: a blocking open would wait forever.
      {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "is a FIFO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = data / (std::string(c.what) + ".jsonl");
    c.make(file);
    bf::LogCapture log;
    bf::ServiceEventLog events(file.filename().string());
    events.Append({{"event", "a"}});
    // The second append shows that the complaint is made once per log, not once per event.
    events.Append({{"event", "b"}});
    EXPECT_EQ(events.Events().size(), 2u) << "kept in memory all the same";
    EXPECT_EQ(log.Count(std::string(c.says) + ", not a regular file: this log is not written"), 1);
    EXPECT_FALSE(fs::is_regular_file(file)) << "left as it was";
  }
}

TEST_F(ServiceEventLogTest, AFullLogBecomesThePreviousGenerationAndMemoryIsBounded) {
  bf::ServiceEventLog events("analytics_cloud.jsonl");
  events.SetMaxFileBytes(1000);
  const std::string pad(80, 'x');
  // A line takes 109 or 110 bytes with its newline, so at most nine fit in 1000. With nine to a
  // generation, 40 events leave n 36 to 39 in the current file and 27 to 35 in .prev, which is
  // then 990 bytes.
  for (int i = 0; i < 40; ++i) events.Append({{"event", "e"}, {"n", i}, {"pad", pad}});
  const auto size = fs::file_size(data / "analytics_cloud.jsonl");
  const auto prev = fs::file_size(data / "analytics_cloud.jsonl.prev");
  EXPECT_LE(size, 1000u);
  EXPECT_LE(prev, 1000u);
  EXPECT_GT(prev, 800u) << "a generation is filled before it is moved";
  // The newest line is the last of the current log; older ones went into the previous generation
  // and those before it are gone.
  const std::string current = Slurp(data / "analytics_cloud.jsonl");
  EXPECT_NE(current.find("\"n\":39"), std::string::npos);
  EXPECT_EQ(Slurp(data / "analytics_cloud.jsonl.prev").find("\"n\":0,"), std::string::npos);

  bf::ServiceEventLog memory("memory.jsonl");
  memory.SetMaxFileBytes(1 << 20);
  const size_t total = bf::ServiceEventLog::kMaxEvents + 2500;
  for (size_t i = 0; i < total; ++i) memory.Append({{"event", "m"}, {"n", i}});
  EXPECT_LE(memory.Events().size(), bf::ServiceEventLog::kMaxEvents);
  EXPECT_EQ(memory.Events().back()["n"], total - 1) << "the newest are kept";
}

TEST_F(ServiceEventLogTest, ALogCutOffMidLineGetsItsNextEventOnALineOfItsOwn) {
  // The seeded file ends without a newline. The torn piece stays as it is and only a newline goes
  // in before the new event, so one line is unreadable instead of two.
  std::ofstream(data / "ads.jsonl", std::ios::binary) << "{\"event\":\"one\"}\n{\"event\":\"tw";
  bf::ServiceEventLog events("ads.jsonl");
  events.Append({{"event", "three"}});
  EXPECT_EQ(Slurp(data / "ads.jsonl"), "{\"event\":\"one\"}\n{\"event\":\"tw\n{\"event\":\"three\"}\n");
}

TEST_F(ServiceEventLogTest, TheAttributionLogHoldsAFingerprintNotTheKey) {
  bf::AttributionSdk::Reset();
  const std::string key = "secret-attribution-key-123";
  auto& instance = bf::AttributionSdk::GetInstance(key);
  instance.OptIn();
  instance.Connect();
  instance.SendEvent("Level_10");
  instance.SendEvent("Ad_completion", "3");
  const std::string text = Slurp(data / "analytics_attribution.jsonl");
  EXPECT_EQ(text.find(key), std::string::npos) << text;
  // sha256("secret-attribution-key-123") starts with f64b3af0 (sha256sum).
  EXPECT_EQ(bf::AttributionSdk::Events().Events().at(0)["fingerprint"], "sha256:f64b3af0");
  // The at(0) check above fails on an empty list, so this loop cannot pass just because nothing
  // was logged.
  for (const auto& e : bf::AttributionSdk::Events().Events()) EXPECT_EQ(e["fingerprint"], "sha256:f64b3af0");
  bf::AttributionSdk::Reset();
}

}  // namespace
