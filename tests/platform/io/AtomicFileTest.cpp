/*
 * Drives WriteFileAtomic through plain writes, links in its way and faults injected at each of its
 * steps. Whatever happens, the target must hold the whole old or the whole new content, and a
 * write that returns must leave no other file in the folder. Faults are armed through the shared
 * AtomicFileFaults before the write under test and must be cleared before the next one that is
 * meant to succeed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/io/AtomicFile.h"
#include "platform/io/TempDir.h"

namespace bf {
namespace {

namespace fs = std::filesystem;

// In the order the writer runs them, which StepsRunInOrder compares. Rename is the turning point:
// a fault at it or before keeps the old content, and only SyncDir comes after. A step left out
// here would also be left out of the fault loops.
constexpr AtomicFileStep kAllSteps[] = {
    AtomicFileStep::Open,  AtomicFileStep::Write,  AtomicFileStep::Flush,   AtomicFileStep::Sync,
    AtomicFileStep::Close, AtomicFileStep::Rename, AtomicFileStep::SyncDir,
};

class AtomicFileTest : public ::testing::Test {
 protected:
  // A failed ASSERT leaves the test body before its own Clear, and the fault would then hit the
  // next test.
  void TearDown() override { AtomicFileFaults::Clear(); }

  // Files of the folder other than the target: a clean write leaves none.
  std::vector<std::string> Strays() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir.path)) {
      if (e.path() != target) out.push_back(e.path().filename().string());
    }
    return out;
  }

  // Must stay above target, whose initializer reads dir.path; members are initialized in the order
  // they are declared.
  test::TempDir dir;
  fs::path target = dir.path / "data.bin";
};

TEST_F(AtomicFileTest, WritesAndReplacesWholeContent) {
  std::string error;
  // The explicit length is needed because the content starts with a zero byte, which would end a
  // plain literal at once.
  const std::string binary("\x00\x01\xff\r\nend", 7);
  ASSERT_TRUE(WriteFileAtomic(target, binary, &error)) << error;
  EXPECT_EQ(ReadFile(target), binary);

  // A shorter replacement must not keep the tail of the longer file.
  ASSERT_TRUE(WriteFileAtomic(target, std::string_view("ab"), &error)) << error;
  EXPECT_EQ(ReadFile(target), "ab");
  ASSERT_TRUE(WriteFileAtomic(target, std::string_view(), &error)) << error;
  // An empty file reads as an empty string, which differs from the missing value ReadFile gives
  // for no file.
  EXPECT_EQ(ReadFile(target), "");
  EXPECT_TRUE(Strays().empty());
}

TEST_F(AtomicFileTest, LinksInTheWayAreReplacedNeverWrittenThrough) {
  // Links planted where the temporary file goes and where the target is: the write replaces
  // both names and leaves what they point at as it was.
  test::TempDir outside;
  const fs::path victimTemp = outside.path / "victim-temp", victimTarget = outside.path / "victim-target";
  ASSERT_TRUE(WriteFileAtomic(victimTemp, std::string_view("untouched")));
  ASSERT_TRUE(WriteFileAtomic(victimTarget, std::string_view("untouched")));
  // This has to be the temporary name the writer uses for data.bin; under another name the link
  // would stay and Strays would report it.
  fs::create_symlink(victimTemp, dir.path / ".data.bin.tmp");
  fs::create_symlink(victimTarget, target);
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(target, std::string_view("new"), &error)) << error;
  EXPECT_EQ(ReadFile(victimTemp), "untouched");
  EXPECT_EQ(ReadFile(victimTarget), "untouched");
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(ReadFile(target), "new");
  EXPECT_TRUE(Strays().empty());
}

TEST_F(AtomicFileTest, StepsRunInOrder) {
  std::vector<AtomicFileStep> seen;
  ScopedAtomicFileFaults faults([&](AtomicFileStep s, const fs::path& p) {
    // The hook is given the final path at every step, also while the writer works on the temporary
    // file.
    EXPECT_EQ(p, target);
    seen.push_back(s);
    return FaultAction::Proceed;
  });
  ASSERT_TRUE(WriteFileAtomic(target, std::string_view("x")));
  EXPECT_EQ(seen, std::vector<AtomicFileStep>(std::begin(kAllSteps), std::end(kAllSteps)));
}

TEST_F(AtomicFileTest, MissingFolderFailsWithMessage) {
  std::string error;
  EXPECT_FALSE(WriteFileAtomic(dir.path / "nope" / "file", std::string_view("x"), &error));
  EXPECT_NE(error.find("open"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir.path / "nope"));
}

TEST_F(AtomicFileTest, FailedStepKeepsOldContentAndCleansUp) {
  for (AtomicFileStep step : kAllSteps) {
    SCOPED_TRACE(std::string(AtomicFileStepName(step)));
    // Written before the fault is armed, so the fault can only hit the second write.
    ASSERT_TRUE(WriteFileAtomic(target, std::string_view("old content")));
    AtomicFileFaults::FailAt(step, FaultAction::Fail);
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(target, std::string_view("new"), &error));
    EXPECT_NE(error.find(AtomicFileStepName(step)), std::string::npos) << error;
    AtomicFileFaults::Clear();
    // Once renamed, the new content is in place; only its durability is in doubt.
    EXPECT_EQ(ReadFile(target), step == AtomicFileStep::SyncDir ? "new" : "old content");
    EXPECT_TRUE(Strays().empty());
  }
}

TEST_F(AtomicFileTest, KillAtAnyStepLeavesOldOrNewNeverMixed) {
  for (AtomicFileStep step : kAllSteps) {
    SCOPED_TRACE(std::string(AtomicFileStepName(step)));
    ASSERT_TRUE(WriteFileAtomic(target, std::string_view("old content")));
    // A kill arrives as an exception from the chosen step, standing for a process that dies there.
    // Strays is checked only after the next write, because a killed one may leave its temporary
    // file behind.
    AtomicFileFaults::FailAt(step, FaultAction::Kill);
    try {
      WriteFileAtomic(target, std::string_view("new"));
      ADD_FAILURE() << "no kill";
    } catch (const AtomicFileKilled& killed) {
      EXPECT_EQ(killed.step, step);
    }
    AtomicFileFaults::Clear();
    EXPECT_EQ(ReadFile(target), step == AtomicFileStep::SyncDir ? "new" : "old content");

    // The next run writes normally over whatever the crash left behind.
    ASSERT_TRUE(WriteFileAtomic(target, std::string_view("after restart")));
    EXPECT_EQ(ReadFile(target), "after restart");
    EXPECT_TRUE(Strays().empty());
  }
}

TEST_F(AtomicFileTest, FailAtCountsOccurrences) {
  // The 2 means the second rename: "one" passes, "two" fails, and "three" passes again because the
  // fault is spent.
  AtomicFileFaults::FailAt(AtomicFileStep::Rename, FaultAction::Fail, 2);
  EXPECT_TRUE(WriteFileAtomic(target, std::string_view("one")));
  EXPECT_FALSE(WriteFileAtomic(target, std::string_view("two")));
  EXPECT_TRUE(WriteFileAtomic(target, std::string_view("three")));
  EXPECT_EQ(ReadFile(target), "three");
}

TEST_F(AtomicFileTest, ReadFileOfMissingOrFolderIsEmptyOptional) {
  EXPECT_FALSE(ReadFile(dir.path / "missing"));
  EXPECT_FALSE(ReadFile(dir.path));
}

}  // namespace
}  // namespace bf
