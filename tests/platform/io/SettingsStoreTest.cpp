/*
 * Exercises a typed key-value store that keeps its entries in a JSON file. Restarts are imitated
 * by scopes: one store object saves, explicitly or in its destructor, and a second one on the same
 * folder loads the result. Tests cover what survives such a restart, what happens to damaged files
 * or entries, and when a save really touches the disk. Write faults are shared static state, armed
 * just before the save under test and cleared after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/io/AtomicFile.h"
#include "platform/io/SettingsStore.h"
#include "platform/io/TempDir.h"

namespace bf {
namespace {

namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
 protected:
  void TearDown() override { AtomicFileFaults::Clear(); }
  test::TempDir dir;
  // Not created here: TempDir makes only its own folder, so a first save has to create this one.
  fs::path folder = dir.path / "prefs";
};

TEST_F(SettingsStoreTest, ValuesAndTypesSurviveRestart) {
  {
    SettingsStore store(folder);
    EXPECT_TRUE(store.LoadError().empty());
    store.SetString("name", "Zoë \"quoted\"\n");
    store.SetString("empty", "");
    store.SetInt("min", std::numeric_limits<int>::min());
    store.SetInt("max", std::numeric_limits<int>::max());
    store.SetFloat("tenth", 0.1f);
    // The smallest subnormal float and the non-finite values below are hard to carry through JSON
    // text, yet must come back unchanged.
    store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    store.SetFloat("inf", -std::numeric_limits<float>::infinity());
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetInt("1", 7);  // looks like a number, is a text key
    ASSERT_TRUE(store.Save()) << store.LastError();
    EXPECT_FALSE(store.IsDirty());
  }
  SettingsStore store(folder);
  EXPECT_TRUE(store.LoadError().empty()) << store.LoadError();
  // Nine keys were set, so a lost or extra entry shows here before the values are compared.
  EXPECT_EQ(store.Count(), 9u);
  EXPECT_EQ(store.GetString("name"), "Zoë \"quoted\"\n");
  EXPECT_TRUE(store.Has("empty"));
  // A stored empty string counts as present, so the default is not used.
  EXPECT_EQ(store.GetString("empty", "default"), "");
  EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(store.GetFloat("tenth"), 0.1f);
  EXPECT_EQ(store.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(store.GetFloat("inf"), -std::numeric_limits<float>::infinity());
  // NaN never equals itself, so EXPECT_EQ could not pass here.
  EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
  EXPECT_EQ(store.GetInt("1"), 7);
  EXPECT_FALSE(store.IsDirty());
}

TEST_F(SettingsStoreTest, WrongTypeOrMissingKeyGivesDefault) {
  SettingsStore store(folder);
  store.SetString("s", "12");
  store.SetInt("i", 3);
  store.SetFloat("f", 2.5f);
  // Nothing is converted: "12" is not read as a number, and the int 3 is not read as a float.
  EXPECT_EQ(store.GetInt("s", -1), -1);
  EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("f", "d"), "d");
  EXPECT_EQ(store.GetInt("missing", 42), 42);
  EXPECT_FALSE(store.Has("missing"));

  // Setting another type replaces the value and its type.
  store.SetString("i", "now text");
  EXPECT_EQ(store.GetInt("i", -1), -1);
  EXPECT_EQ(store.GetString("i"), "now text");
}

TEST_F(SettingsStoreTest, DestructorSavesPendingChangesAndDeletesPersist) {
  {
    // No Save call in this scope; the destructor has to write the three values.
    SettingsStore store(folder);
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetInt("c", 3);
  }
  {
    SettingsStore store(folder);
    EXPECT_EQ(store.GetInt("b"), 2);
    store.Delete("b");
    // Deleting an unknown key must do no harm to the other entries.
    store.Delete("never there");
  }
  {
    SettingsStore store(folder);
    EXPECT_FALSE(store.Has("b"));
    EXPECT_EQ(store.GetInt("a"), 1);
    store.DeleteAll();
  }
  SettingsStore store(folder);
  EXPECT_EQ(store.Count(), 0u);
  // Deleting everything leaves a file without entries, not a missing file.
  EXPECT_TRUE(fs::exists(store.FilePath()));
}

TEST_F(SettingsStoreTest, UnchangedStoreDoesNotRewrite) {
  {
    SettingsStore store(folder);
    store.SetInt("a", 1);
  }
  SettingsStore store(folder);
  int writes = 0;
  ScopedAtomicFileFaults count([&](AtomicFileStep s, const fs::path&) {
    // Each write passes Open once, so counting that step counts writes.
    if (s == AtomicFileStep::Open) ++writes;
    return FaultAction::Proceed;
  });
  // Same value as loaded, so it must not mark the store dirty. The NaN after it is new, which
  // accounts for the single write.
  store.SetInt("a", 1);  // same value
  store.SetFloat("nan", std::nanf(""));
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(writes, 1);
  // A plain float comparison would call this NaN a change and rewrite the file at each save; the
  // store must treat it as equal.
  store.SetFloat("nan", std::nanf(""));
  EXPECT_FALSE(store.IsDirty());
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(writes, 1);
}

TEST_F(SettingsStoreTest, CorruptFileLoadsEmptyWithErrorThenRecovers) {
  // Covers an empty file, broken JSON, valid JSON of the wrong shape, binary data and a file cut
  // off in the middle.
  const std::string corrupt[] = {
      "",
      "{",
      "[1, 2, 3]",
      "{\"values\": 3}",
      "\x89PNG\r\n\x1a\n\xff\xfe",
      "{\"format\": 1, \"values\": {\"a\": {\"type\": \"int\"",
  };
  for (const std::string& content : corrupt) {
    SCOPED_TRACE(content);
    fs::create_directories(folder);
    ASSERT_TRUE(WriteFileAtomic(folder / "settings.json", content));
    {
      SettingsStore store(folder);
      EXPECT_EQ(store.Count(), 0u);
      EXPECT_FALSE(store.LoadError().empty());
      // Saved by the destructor at the end of this scope, which replaces the corrupt file; the
      // next load must then be free of errors.
      store.SetInt("fresh", 5);
    }
    SettingsStore store(folder);
    EXPECT_TRUE(store.LoadError().empty()) << store.LoadError();
    EXPECT_EQ(store.GetInt("fresh"), 5);
    // Each round starts without a folder, so nothing from the previous case can help the next one.
    fs::remove_all(folder);
  }
}

TEST_F(SettingsStoreTest, BadEntriesAreSkippedGoodOnesKept) {
  fs::create_directories(folder);
  ASSERT_TRUE(
      WriteFileAtomic(folder / "settings.json", std::string_view(R"({"format": 1, "values": {
      "good": {"type": "int", "value": 4},
      "tooBig": {"type": "int", "value": 3000000000},
      "fraction": {"type": "int", "value": 1.5},
      "mistyped": {"type": "string", "value": 9},
      "odd": {"type": "colour", "value": "red"},
      "bare": 12,
      "f": {"type": "float", "value": 2}
  }})")));
  // Two entries survive. 3000000000 is above the int limit of 2147483647, 1.5 is no integer, and
  // the others have a wrong, unknown or absent type. A float written as the integer 2 is accepted.
  SettingsStore store(folder);
  EXPECT_EQ(store.Count(), 2u);
  EXPECT_EQ(store.GetInt("good"), 4);
  EXPECT_EQ(store.GetFloat("f"), 2.0f);
  for (const char* key : {"tooBig", "fraction", "mistyped", "odd", "bare"}) {
    EXPECT_FALSE(store.Has(key)) << key;
    // Each dropped key must be named in the error, so that one bad entry can't hide another.
    EXPECT_NE(store.LoadError().find(key), std::string::npos) << store.LoadError();
  }
  // The file no longer matches memory, so a save without changes still rewrites it.
  ASSERT_TRUE(store.Save());
  // A fresh load reports nothing, because the save wrote only the entries that were kept.
  EXPECT_TRUE(SettingsStore(folder).LoadError().empty());
}

TEST_F(SettingsStoreTest, SaveFailureIsReportedAndValuesKept) {
  fs::create_directories(dir.path);
  ASSERT_TRUE(WriteFileAtomic(dir.path / "blocker", std::string_view("a file, not a folder")));
  // The folder path names an ordinary file, so no settings file can be created beneath it.
  SettingsStore store(dir.path / "blocker");
  store.SetString("k", "v");
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.LastError().empty());
  // Still dirty after the failure, so a later Save would try again instead of taking the values as
  // stored.
  EXPECT_TRUE(store.IsDirty());
  EXPECT_EQ(store.GetString("k"), "v");
}

TEST_F(SettingsStoreTest, CrashDuringSaveKeepsPreviousSettings) {
  for (AtomicFileStep step :
       {AtomicFileStep::Open, AtomicFileStep::Write, AtomicFileStep::Flush, AtomicFileStep::Sync,
        AtomicFileStep::Close, AtomicFileStep::Rename, AtomicFileStep::SyncDir}) {
    SCOPED_TRACE(std::string(AtomicFileStepName(step)));
    fs::remove_all(folder);
    {
      SettingsStore store(folder);
      store.SetInt("level", 1);
      store.SetString("cloth", "base");
      ASSERT_TRUE(store.Save());
    }
    {
      SettingsStore store(folder);
      store.SetInt("level", 2);
      store.SetString("cloth", "red");
      // Armed after the first store has saved, so the kill hits only the second save. The store's
      // own saving on destruction is turned off below; otherwise its destructor would write level
      // 2 and hide what the crash left.
      AtomicFileFaults::FailAt(step, FaultAction::Kill);
      EXPECT_THROW(store.Save(), AtomicFileKilled);
      AtomicFileFaults::Clear();
      // A dead process saves nothing more.
      store.SetSaveOnDestroy(false);
    }
    SettingsStore after(folder);
    EXPECT_TRUE(after.LoadError().empty()) << after.LoadError();
    // Only a kill at SyncDir comes after the rename, so only there are the new values visible.
    // Both keys are checked to rule out a mix of old and new.
    bool renamed = step == AtomicFileStep::SyncDir;
    EXPECT_EQ(after.GetInt("level"), renamed ? 2 : 1);
    EXPECT_EQ(after.GetString("cloth"), renamed ? "red" : "base");
  }
}

}  // namespace
}  // namespace bf
