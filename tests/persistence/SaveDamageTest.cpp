#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "boot/GameTestFixture.h"
#include "persistence/PlayerDataManager.h"
#include "persistence/SaveQuarantine.h"
#include "persistence/SaveTrouble.h"
#include "persistence/Utilities.h"
#include "platform/io/AtomicFile.h"

// A save damaged after it was written, a full disk and a folder that refuses writes: nothing the
// player had is lost, and nothing a person could recover is overwritten.
namespace {

using bf::AtomicFileStep;
using bf::FaultAction;

class SaveDamageTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Utilities::SetSavePath((dataDir / "Save").string());
  }
  static void Save(const std::string& text) { Utilities::SaveJson(text, "PlayerData", std::nullopt, std::nullopt, true); }
  static std::optional<std::string> Load() {
    return Utilities::LoadJsonData("PlayerData", std::nullopt, std::nullopt, true);
  }
  std::filesystem::path PrevFile() const { return SaveFile().string() + ".prev"; }
  static std::string Bytes(const std::filesystem::path& p) { return bf::ReadFile(p).value_or("<missing>"); }
  static void Write(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
  }
  static std::string Flipped(std::string bytes) {
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x20);
    return bytes;
  }
  // A correctly layered file holding `text`, as someone editing the save would make it.
  std::string Layered(const std::string& text) {
    const std::string other = (dataDir / "edit").string();
    Utilities::SaveJson(text, "PlayerData", other, std::nullopt, false);
    return Bytes(std::filesystem::path(other) / "PlayerData.cup");
  }
  std::vector<std::string> Copies() const { return SaveQuarantine::Copies(SaveFile().string()); }
  std::filesystem::path Aside(const std::string& stamp, const std::string& suffix = "") const {
    return SaveFile().string() + ".damaged-" + stamp + suffix;
  }
  // An hour on, the newest generation is garbage and the previous one gone: the next start moves
  // one more damaged copy aside.
  void DamageBothAndRestart(int round) {
    bf::WallClock::Advance(std::chrono::hours(1));
    Write(SaveFile(), "garbage " + std::to_string(round));
    std::filesystem::remove(PrevFile());
    Restart();
    Utilities::SetSavePath((dataDir / "Save").string());
    PlayerDataManager::playerData();
  }
};

TEST_F(SaveDamageTest, DamagedNewestGenerationLoadsThePreviousOneAndIsMovedAside) {
  const std::string older = R"({"currencyCount":10})", newer = R"({"currencyCount":20})";
  struct Damage {
    const char* name;
    std::function<void()> apply;
  } damages[] = {
      {"one flipped byte", [this] { Write(SaveFile(), Flipped(Bytes(SaveFile()))); }},
      {"truncated", [this] { Write(SaveFile(), Bytes(SaveFile()).substr(0, 7)); }},
      {"empty", [this] { Write(SaveFile(), ""); }},
      {"checksum entry lost in both stores",
       [this] {
         bf::Prefs::DeleteKey("PlayerDataMD5");
         ASSERT_TRUE(bf::Prefs::Save());
         Write(SaveFile().string() + ".MD5", "PlayerDataMD5Prev " + bf::Prefs::GetString("PlayerDataMD5Prev") + "\n");
       }},
      {"an edited record", [this] { Write(SaveFile(), Layered(R"({"currencyCount":999999})")); }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    bf::Prefs::Reload();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    bf::Prefs::Reload();
    Save(older);
    Save(newer);
    d.apply();
    const std::string damaged = Bytes(SaveFile());
    bf::Prefs::Reload();  // what the next start sees

    bf::LogCapture log;
    EXPECT_EQ(Load(), older);
    EXPECT_EQ(log.Count("loaded the previous generation"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    const auto copies = Copies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Bytes(Aside(copies[0])), damaged);
    EXPECT_TRUE(std::filesystem::exists(Aside(copies[0], ".MD5")));

    // The next save builds on the previous generation and is the one loaded after it.
    Save(R"({"currencyCount":30})");
    bf::Prefs::Reload();
    EXPECT_EQ(Load(), R"({"currencyCount":30})");
    EXPECT_EQ(Bytes(PrevFile()), Layered(older));
  }
}

TEST_F(SaveDamageTest, BothGenerationsDamagedAreMovedAsideBeforeAFreshRecord) {
  PlayerDataManager::Initialize();
  PlayerDataManager::playerData().currencyCount = 5;
  PlayerDataManager::SavePlayerData();
  PlayerDataManager::playerData().currencyCount = 6;
  PlayerDataManager::SavePlayerData();
  const std::string stored = bf::Prefs::GetString("PlayerDataMD5");
  const std::string badMain = Flipped(Bytes(SaveFile())), badPrev = Flipped(Bytes(PrevFile()));
  Write(SaveFile(), badMain);
  Write(PrevFile(), badPrev);

  bf::LogCapture log;
  Restart();
  Utilities::SetSavePath((dataDir / "Save").string());
  EXPECT_EQ(PlayerDataManager::playerData().currencyCount, 0) << "a fresh record";
  EXPECT_EQ(log.Count("starting afresh"), 1);
  const auto copies = Copies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(Bytes(Aside(copies[0])), badMain);
  EXPECT_EQ(Bytes(Aside(copies[0], ".prev")), badPrev);
  EXPECT_NE(Bytes(Aside(copies[0], ".MD5")).find("PlayerDataMD5 " + stored + "\n"), std::string::npos);
  EXPECT_NE(Bytes(SaveFile()), badMain) << "the fresh record is saved in the damaged file's place";

  // Every later damage keeps its copy too, up to the last three.
  std::vector<std::string> all = copies;
  for (int round = 0; round < 4; ++round) {
    DamageBothAndRestart(round);
    for (auto& c : Copies())
      if (std::find(all.begin(), all.end(), c) == all.end()) all.push_back(c);
  }
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(Copies(), std::vector<std::string>(all.end() - 3, all.end()));
  EXPECT_EQ(Bytes(Aside(all.back())), "garbage 3");
  EXPECT_FALSE(std::filesystem::exists(Aside(all.front())));
  EXPECT_FALSE(std::filesystem::exists(Aside(all.front(), ".MD5")));
}

// A record that passes its checksum (it was saved so) but is no player record is damage too: it
// must not load as a fresh record that the next save writes over the good generation.
TEST_F(SaveDamageTest, ACheckedSaveThatIsNoRecordLoadsThePreviousGeneration) {
  const std::string good = R"({"currencyCount":10,"CommonData":{"levelIndex":4}})";
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"a JSON array", "[1,2,3]"},
      {"bad JSON", R"({"currencyCount":)"},
      {"a field of the wrong kind", R"({"currencyCount":"lots"})"},
      {"none of the fields", R"({"score":5})"},
  };
  auto load = [] { return Utilities::LoadJsonData<TandrelPlayerData>("PlayerData", std::nullopt, std::nullopt, true); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WipeData();
    Save(good);
    Save(c.text);
    const std::string bad = Bytes(SaveFile());
    bf::Prefs::Reload();
    bf::LogCapture log;
    auto loaded = load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->currencyCount, 10);
    EXPECT_EQ(loaded->CommonData.levelIndex, 4);
    EXPECT_EQ(log.Count("passes its checksum but is not a record"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    ASSERT_EQ(Copies().size(), 1u);
    EXPECT_EQ(Bytes(Aside(Copies()[0])), bad);
    // The next save keeps the good generation as the previous one.
    Save(R"({"currencyCount":11})");
    EXPECT_EQ(Bytes(PrevFile()), Layered(good));
  }
  // A record that lacks fields (an older save) is still a record.
  WipeData();
  Save(R"({"currencyCount":3})");
  bf::Prefs::Reload();
  ASSERT_TRUE(load());
  EXPECT_EQ(load()->currencyCount, 3);
  EXPECT_TRUE(Copies().empty());
}

// Moving a damaged save aside can fail (the quarantine's note cannot be written): then nothing may
// replace the damaged file, whatever the next save is, until it has been moved aside.
TEST_F(SaveDamageTest, ADamagedSaveThatCannotBeMovedAsideIsNeverReplaced) {
  struct Case {
    const char* name;
    bool prevDamaged;
    int loads;  // the coins the record that loads holds
  } cases[] = {{"the previous generation loads", false, 5}, {"both damaged: a fresh record", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WipeData();
    Restart();
    Utilities::SetSavePath((dataDir / "Save").string());
    PlayerDataManager::Initialize();
    PlayerDataManager::playerData().currencyCount = 5;
    PlayerDataManager::SavePlayerData();
    PlayerDataManager::playerData().currencyCount = 6;
    PlayerDataManager::SavePlayerData();
    const std::string badMain = Flipped(Bytes(SaveFile()));
    Write(SaveFile(), badMain);
    if (c.prevDamaged) Write(PrevFile(), Flipped(Bytes(PrevFile())));
    const std::string badPrev = Bytes(PrevFile());

    bf::LogCapture log;
    Restart();
    // Every note of a copy beside the save fails.
    bool refuse = true;
    bf::ScopedAtomicFileFaults faults([&](AtomicFileStep, const std::filesystem::path& target) {
      return refuse && target.filename().string().find(".damaged-") != std::string::npos ? FaultAction::Fail
                                                                                            : FaultAction::Proceed;
    });
    Utilities::SetSavePath((dataDir / "Save").string());
    EXPECT_EQ(PlayerDataManager::playerData().currencyCount, c.loads);
    EXPECT_EQ(log.Count("Save: PlayerData.cup fails its checksum"), 1);
    EXPECT_EQ(log.Count("CANT SAVE / the damaged save is kept in place; could not move it aside"), 1)
        << "the start's own save";
    for (int round = 0; round < 2; ++round) {
      PlayerDataManager::playerData().currencyCount += 10;
      PlayerDataManager::SavePlayerData();
    }
    EXPECT_EQ(Bytes(SaveFile()), badMain) << "the damaged file is still there";
    if (c.prevDamaged) {
      EXPECT_EQ(Bytes(PrevFile()), badPrev);
    }
    EXPECT_TRUE(Copies().empty() || Bytes(Aside(Copies()[0])) == "<missing>");

    // Once the copy can be written, the next save moves the damaged files aside and saves.
    refuse = false;
    PlayerDataManager::playerData().currencyCount += 1;
    PlayerDataManager::SavePlayerData();
    const auto copies = Copies();
    ASSERT_FALSE(copies.empty());
    EXPECT_EQ(Bytes(Aside(copies.back())), badMain);
    const int coins = PlayerDataManager::playerData().currencyCount;
    Restart();
    Utilities::SetSavePath((dataDir / "Save").string());
    EXPECT_EQ(PlayerDataManager::playerData().currencyCount, coins);
  }
}

TEST_F(SaveDamageTest, DamagedLoadsWithinOneSecondKeepEveryCopyInOrder) {
  PlayerDataManager::Initialize();
  std::vector<std::string> garbage;
  for (int round = 0; round < 11; ++round) {  // the clock stands still: all in one second
    garbage.push_back("garbage " + std::to_string(round));
    Write(SaveFile(), garbage.back());
    std::filesystem::remove(PrevFile());
    ASSERT_EQ(Utilities::LoadJsonData("PlayerData", std::nullopt, std::nullopt, true), std::nullopt);
  }
  const auto copies = Copies();
  ASSERT_EQ(copies.size(), 11u);
  EXPECT_EQ(copies[1], copies[0] + "-2");
  EXPECT_EQ(copies[10], copies[0] + "-11") << "numbered copies sort by number, not as text";
  for (size_t i = 0; i < copies.size(); ++i) EXPECT_EQ(Bytes(Aside(copies[i])), garbage[i]) << i;
}

// A save moved aside only because both its checksum stores were lost is whole: it is kept while
// it holds more than the record the game goes on with, however many damaged copies come after.
TEST_F(SaveDamageTest, ADamagedCopyWithMoreProgressIsNeverPruned) {
  PlayerDataManager::Initialize();
  PlayerDataManager::playerData().CommonData.levelIndex = 7;
  PlayerDataManager::SavePlayerData();
  const std::string whole = Bytes(SaveFile());
  std::filesystem::remove(PrevFile());
  std::filesystem::remove(SaveFile().string() + ".MD5");
  bf::Prefs::DeleteAll();
  ASSERT_TRUE(bf::Prefs::Save());
  Restart();
  Utilities::SetSavePath((dataDir / "Save").string());
  ASSERT_EQ(PlayerDataManager::playerData().CommonData.levelIndex, 0) << "nothing verifies it: a fresh record";
  const std::string kept = Copies().at(0);
  for (int round = 0; round < 5; ++round) {
    DamageBothAndRestart(round);
  }
  const auto copies = Copies();
  ASSERT_EQ(copies.size(), 4u) << "the last three and the one with progress";
  EXPECT_EQ(copies.front(), kept);
  EXPECT_EQ(Bytes(Aside(kept)), whole);

  // Once the record has caught up, the old copy goes like the others.
  PlayerDataManager::playerData().CommonData.levelIndex = 7;
  PlayerDataManager::SavePlayerData();
  PlayerDataManager::playerData().currencyCount = 1;
  PlayerDataManager::SavePlayerData();  // both generations at level 7
  bf::WallClock::Advance(std::chrono::hours(1));
  Write(SaveFile(), "garbage again");
  Restart();
  Utilities::SetSavePath((dataDir / "Save").string());
  EXPECT_EQ(PlayerDataManager::playerData().CommonData.levelIndex, 7) << "from the previous generation";
  EXPECT_EQ(Copies().size(), 3u);
  EXPECT_FALSE(std::filesystem::exists(Aside(kept)));
}

TEST_F(SaveDamageTest, EditedGenerationsNeverLoad) {
  Save(R"({"currencyCount":1})");
  Save(R"({"currencyCount":2})");
  Write(SaveFile(), Layered(R"({"currencyCount":500})"));
  Write(PrevFile(), Layered(R"({"currencyCount":600})"));
  EXPECT_EQ(Load(), std::nullopt);
  // Both files go aside under one stamp, so they count as a single copy.
  EXPECT_EQ(Copies().size(), 1u);
}

// Every step of a save failing as a full disk or a refused permission: one line, the record stays
// in memory, the save on disk loads, and the next save moment writes it.
TEST_F(SaveDamageTest, FullDiskOrRefusedWriteAtEveryStepIsRetriedAtTheNextSave) {
  PlayerDataManager::Initialize();
  PlayerDataManager::playerData().currencyCount = 10;
  PlayerDataManager::SavePlayerData();
  int steps = 0;
  {
    bf::ScopedAtomicFileFaults count([&](AtomicFileStep, const std::filesystem::path&) {
      ++steps;
      return FaultAction::Proceed;
    });
    PlayerDataManager::playerData().currencyCount = 11;
    PlayerDataManager::SavePlayerData();
  }
  ASSERT_GE(steps, 14);
  int coins = 11;
  for (const auto& fault : {std::pair{FaultAction::NoSpace, std::strerror(ENOSPC)},
                            std::pair{FaultAction::NoAccess, std::strerror(EACCES)}}) {
    const FaultAction action = fault.first;  // a plain local: lambdas below capture it
    const char* reason = fault.second;
    int hits = 0;
    for (int at = 0; at < steps; ++at) {
      SCOPED_TRACE(std::string(reason) + " at step " + std::to_string(at));
      const int before = coins, attempted = coins + 1;
      PlayerDataManager::playerData().currencyCount = attempted;
      bf::LogCapture log;
      int seen = 0;
      {
        bf::ScopedAtomicFileFaults fault(
            [&](AtomicFileStep, const std::filesystem::path&) { return seen++ == at ? action : FaultAction::Proceed; });
        PlayerDataManager::SavePlayerData();
      }
      // A save that has no previous generation to keep takes fewer steps; then nothing failed.
      const bool hit = seen > at;
      hits += hit;
      ASSERT_EQ(log.Count("CANT SAVE / "), hit ? 1 : 0);
      EXPECT_EQ(log.Count(reason), hit ? 1 : 0);
      EXPECT_EQ(PlayerDataManager::playerData().currencyCount, attempted);

      // What a start right now would find: the old save or the new one, never nothing.
      bf::Prefs::Reload();
      auto onDisk = Utilities::LoadJsonData<TandrelPlayerData>("PlayerData", std::nullopt, std::nullopt, true);
      ASSERT_TRUE(onDisk);
      EXPECT_TRUE(onDisk->currencyCount == before || onDisk->currencyCount == attempted) << onDisk->currencyCount;

      PlayerDataManager::SavePlayerData();  // the next save moment, nothing changed meanwhile
      Restart();
      Utilities::SetSavePath((dataDir / "Save").string());
      ASSERT_EQ(PlayerDataManager::playerData().currencyCount, attempted);
      coins = attempted;
    }
    EXPECT_GE(hits, 14) << reason;
  }
  // Each cause reached the player once (Restart starts a new run, so each round told it anew).
  PlayerDataManager::playerData().currencyCount += 1;
  {
    bf::ScopedAtomicFileFaults full([](AtomicFileStep, const std::filesystem::path&) { return FaultAction::NoSpace; });
    PlayerDataManager::SavePlayerData();
    PlayerDataManager::playerData().currencyCount += 1;
    PlayerDataManager::SavePlayerData();
  }
  {
    bf::ScopedAtomicFileFaults refused([](AtomicFileStep, const std::filesystem::path&) { return FaultAction::NoAccess; });
    PlayerDataManager::SavePlayerData();
  }
  EXPECT_EQ(SaveTrouble::Reported(), (std::vector<SaveTroubleCause>{SaveTroubleCause::DiskFull, SaveTroubleCause::ReadOnly}));
  EXPECT_EQ(SaveTrouble::TakeNotice(), SaveTroubleCause::DiskFull);
  EXPECT_EQ(SaveTrouble::TakeNotice(), SaveTroubleCause::ReadOnly);
  EXPECT_EQ(SaveTrouble::TakeNotice(), std::nullopt);
}

TEST_F(SaveDamageTest, ReadOnlyDataFolderKeepsTheOldSaveAndPlaysOn) {
  PlayerDataManager::Initialize();
  PlayerDataManager::playerData().currencyCount = 3;
  PlayerDataManager::SavePlayerData();
  const std::filesystem::path save = dataDir / "Save";
  // Mode 0555 still allows reading and entering the folder but refuses new, renamed or deleted
  // entries.
  ASSERT_EQ(::chmod(save.c_str(), 0555), 0);
  ASSERT_EQ(::chmod(dataDir.c_str(), 0555), 0);
  struct Restore {
    std::filesystem::path a, b;
    // Runs also when the test is skipped or an assertion returns early, so the folders can be
    // cleaned up afterwards.
    ~Restore() {
      ::chmod(a.c_str(), 0755);
      ::chmod(b.c_str(), 0755);
    }
  } restore{save, dataDir};
  const std::filesystem::path probe = save / "probe";
  // Tries a real write, since the mode does not bind every user. If it succeeds, the test could
  // not show a refused save.
  if (std::ofstream(probe)) {
    std::filesystem::remove(probe);
    GTEST_SKIP() << "running as root: the folder's mode does not stop writes (the injected faults cover this)";
  }

  PlayerDataManager::playerData().currencyCount = 4;
  bf::LogCapture log;
  PlayerDataManager::SavePlayerData();
  EXPECT_EQ(log.Count("CANT SAVE / "), 1);
  EXPECT_EQ(PlayerDataManager::playerData().currencyCount, 4);

  ::chmod(dataDir.c_str(), 0755);
  ::chmod(save.c_str(), 0755);
  bf::Prefs::Reload();
  auto onDisk = Utilities::LoadJsonData<TandrelPlayerData>("PlayerData", std::nullopt, std::nullopt, true);
  ASSERT_TRUE(onDisk);
  // The refused save must leave the old file and its checksum matching, so 3 loads while the 4
  // stays in memory.
  EXPECT_EQ(onDisk->currencyCount, 3);
}

}  // namespace
