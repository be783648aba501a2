/*
 * Covers the main thread queue, the cloud analytics service and the saved preferences. The fixture
 * points the persistent data path at a new temporary folder and resets the static services around
 * each test, so files and settings do not leak between tests. Two tests cross threads: they join
 * the worker before reading what it touched, and compare thread ids to see where a callback ran.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/services/CloudAnalytics.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/Prefs.h"
#include "platform/services/ServiceEventLog.h"

namespace {

class ServicesTest : public ::testing::Test {
 protected:
  // The data path is set before the preferences are reloaded, so that they are read from the new,
  // empty folder and not from an earlier one.
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "bf-services-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    bf::Application::SetPersistentDataPath(dir);
    bf::Prefs::Reload();
    bf::CloudAnalytics::Reset();
  }
  // The services are reset before their folder is deleted, and the data path is cleared so that
  // the next user does not inherit a folder that is gone.
  void TearDown() override {
    bf::CloudAnalytics::Reset();
    bf::Prefs::Reload();
    bf::Application::SetPersistentDataPath({});
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

TEST_F(ServicesTest, QueueRunsPostsFromOtherThreadsInOrderOnTheDrainingThread) {
  bf::MainThreadQueue q;
  std::vector<int> order;
  std::vector<std::thread::id> ran;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i)
      q.Post([&, i] {
        order.push_back(i);
        ran.push_back(std::this_thread::get_id());
      });
  });
  // Joining means all hundred posts are in the queue before the check, so an empty order proves
  // that Post itself runs nothing.
  worker.join();
  EXPECT_TRUE(order.empty());
  q.Post([&] { q.Post([&] { order.push_back(-1); }); });  // posted while draining: next drain
  // 101 is the worker's hundred plus the outer task posted here. The inner task joins the queue
  // during the drain and is left as the one pending, so a task that posts itself again cannot keep
  // a drain going forever.
  EXPECT_EQ(q.Drain(), 101u);
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
  for (auto id : ran) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_EQ(q.Pending(), 1u);
  q.Drain();
  EXPECT_EQ(order.back(), -1);
}

TEST_F(ServicesTest, DispatcherDrainsAtTheStartOfEachFrameAndOutlivedQueuesDropWork) {
  std::weak_ptr<bf::MainThreadQueue> weak;
  int ran = 0;
  {
    bf::World world;
    auto q = bf::MainThreadDispatcher::QueueOf(world);
    EXPECT_EQ(q, bf::MainThreadDispatcher::QueueOf(world));
    weak = q;
    q->Post([&] { ran++; });
    world.Step(1.0 / 60.0);
    EXPECT_EQ(ran, 1);
  }
  // The world and the local q both ended with the block, so a queue still alive here would mean
  // that something else holds on to it.
  EXPECT_EQ(weak.lock(), nullptr);
}

TEST_F(ServicesTest, CloudCheckCompletesOnAWorkerThread) {
  std::atomic<bool> done{false};
  std::thread::id completionThread;
  bf::CloudAnalytics::Settings().result = bf::DependencyStatus::UnavailableMissing;
  // Starts at a value other than the configured result, so the last check passes only if the
  // callback really wrote to it.
  bf::DependencyStatus got = bf::DependencyStatus::Available;
  bf::CloudAnalytics::CheckAndFixDependenciesAsync([&](bf::DependencyStatus s) {
    completionThread = std::this_thread::get_id();
    got = s;
    done = true;
  });
  // The callback writes to this test's locals by reference. It has to finish before they are read
  // and before the function returns.
  bf::CloudAnalytics::JoinWorkers();
  ASSERT_TRUE(done);
  EXPECT_NE(completionThread, std::this_thread::get_id());
  EXPECT_EQ(got, bf::DependencyStatus::UnavailableMissing);
}

TEST_F(ServicesTest, EventsAreKeptAndAppendedAsJsonLines) {
  // The parameters are written as an array in the order given here, so Level is entry 0 and
  // Level_id entry 1 in the file.
  bf::CloudAnalytics::LogEvent("Level_start", {{"Level", int64_t{3}}, {"Level_id", std::string("Level_4")}});
  bf::CloudAnalytics::LogEvent("Bare");
  ASSERT_EQ(bf::CloudAnalytics::Events().Events().size(), 2u);
  std::ifstream in(dir / "analytics_cloud.jsonl");
  std::string line;
  std::vector<nlohmann::json> lines;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "Level_start");
  EXPECT_EQ(lines[0]["parameters"][0]["value"], 3);
  EXPECT_EQ(lines[0]["parameters"][1]["value"], "Level_4");
  // The line in the file and the event kept in memory must be the same JSON, also for an event
  // without parameters.
  EXPECT_EQ(lines[1], bf::CloudAnalytics::Events().Events()[1]);
}

TEST_F(ServicesTest, PrefsReloadForgetsWhatWasNotSaved) {
  bf::Prefs::SetString("kept", "1");
  ASSERT_TRUE(bf::Prefs::Save());
  // Set after the save, so it exists only in memory and the reload drops it, while "kept" comes
  // back from the file.
  bf::Prefs::SetString("lost", "2");
  bf::Prefs::Reload();
  EXPECT_EQ(bf::Prefs::GetString("kept"), "1");
  EXPECT_FALSE(bf::Prefs::HasKey("lost"));
  EXPECT_EQ(bf::Prefs::FilePath().parent_path(), dir);
}

}  // namespace
