#include <gtest/gtest.h>

#include <fstream>

#include "boot/GameTestFixture.h"
#include "persistence/PlayerDataManager.h"
#include "persistence/Utilities.h"
#include "platform/io/AtomicFile.h"

// A crash (or failure) at any step of a save leaves a save that loads as the old or the new
// record, never as missing.
namespace {

using bf::AtomicFileStep;
using bf::FaultAction;

class SaveCrashTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Utilities::SetSavePath((dataDir / "Save").string());
  }
  static std::string Save(const std::string& text) {
    return Utilities::SaveJson(text, "PlayerData", std::nullopt, std::nullopt, true);
  }
  static std::optional<std::string> Load() {
    return Utilities::LoadJsonData("PlayerData", std::nullopt, std::nullopt, true);
  }
  // Clears the data folder and writes the given generations in order.
  void Prepare(const std::vector<std::string>& generations) {
    bf::Prefs::Reload();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    bf::Prefs::Reload();
    for (auto& g : generations) Save(g);
  }
  // Number of file-write steps one save of `text` goes through after `generations`.
  int StepsOfOneSave(const std::vector<std::string>& generations, const std::string& text) {
    Prepare(generations);
    int steps = 0;
    bf::ScopedAtomicFileFaults count([&](AtomicFileStep, const std::filesystem::path&) {
      ++steps;
      return FaultAction::Proceed;
    });
    Save(text);
    return steps;
  }
  // Runs one save of `text` with `action` injected at the step numbered `at` (from 0).
  // Returns true when the fault happened.
  bool SaveWithFault(const std::string& text, int at, FaultAction action) {
    int seen = 0;
    bool hit = false;
    bf::ScopedAtomicFileFaults fault([&](AtomicFileStep, const std::filesystem::path&) {
      if (seen++ != at) return FaultAction::Proceed;
      hit = true;
      return action;
    });
    try {
      Save(text);
    } catch (const bf::AtomicFileKilled&) {
    } catch (const std::runtime_error&) {
    }
    return hit;
  }
};

TEST_F(SaveCrashTest, EveryStepOfASaveKeepsTheOldOrTheNewRecord) {
  const std::string oldText = R"({"currencyCount":10})";
  const std::string newText = R"({"currencyCount":25,"cloth":"hat"})";
  struct History {
    const char* name;
    std::vector<std::string> generations;
  } histories[] = {
      {"one generation", {oldText}},
      {"with a previous generation", {R"({"currencyCount":1})", oldText}},
  };
  for (const History& h : histories) {
    const int steps = StepsOfOneSave(h.generations, newText);
    ASSERT_GE(steps, 14) << "a checksummed save writes the file and the settings more than once";
    for (FaultAction action : {FaultAction::Kill, FaultAction::Fail}) {
      for (int at = 0; at < steps; ++at) {
        for (bool loseSettings : {false, true}) {
          if (loseSettings && action != FaultAction::Kill) continue;
          SCOPED_TRACE(std::string(h.name) + (action == FaultAction::Kill ? ", killed" : ", failed") +
                       " at step " + std::to_string(at) + (loseSettings ? ", then settings.json lost" : ""));
          Prepare(h.generations);
          ASSERT_TRUE(SaveWithFault(newText, at, action));
          // Either checksum store alone verifies what reached the disk, whatever step was hit.
          if (loseSettings) std::filesystem::remove(bf::Prefs::FilePath());
          bf::Prefs::Reload();  // the next start sees only what reached the disk
          auto loaded = Load();
          ASSERT_TRUE(loaded) << "the save was lost";
          EXPECT_TRUE(*loaded == oldText || *loaded == newText) << *loaded;
          // The start after the crash can save again, and that save is the one loaded next.
          Save(R"({"currencyCount":99})");
          bf::Prefs::Reload();
          EXPECT_EQ(Load(), R"({"currencyCount":99})");
        }
      }
    }
  }
}

TEST_F(SaveCrashTest, FirstSaveEverCrashingLoadsTheNewRecordOrNothing) {
  const std::string text = R"({"currencyCount":3})";
  const int steps = StepsOfOneSave({}, text);
  for (int at = 0; at < steps; ++at) {
    Prepare({});
    ASSERT_TRUE(SaveWithFault(text, at, FaultAction::Kill));
    bf::Prefs::Reload();
    auto loaded = Load();
    if (loaded) {
      EXPECT_EQ(*loaded, text) << "step " << at;
    }
  }
}

TEST_F(SaveCrashTest, TornNewestFileOfAnInterruptedSaveFallsBackToThePreviousGeneration) {
  Prepare({R"({"currencyCount":10})"});
  // Killed just before the file is replaced: the new checksum is announced, the file not yet
  // written. Then the storage tears the file.
  int seen = 0;
  {
    bf::ScopedAtomicFileFaults fault([&](AtomicFileStep s, const std::filesystem::path& target) {
      if (target.filename() == "PlayerData.cup" && s == AtomicFileStep::Open && seen++ == 0) return FaultAction::Kill;
      return FaultAction::Proceed;
    });
    EXPECT_THROW(Save(R"({"currencyCount":20})"), bf::AtomicFileKilled);
  }
  std::ofstream(SaveFile(), std::ios::binary | std::ios::trunc) << "torn";
  bf::Prefs::Reload();
  EXPECT_EQ(Load(), R"({"currencyCount":10})");
}

TEST_F(SaveCrashTest, PlayerDataNeverRestartsFreshAfterACrashedSave) {
  PlayerDataManager::Initialize();
  const DateTime installed = PlayerDataManager::playerData().TrackingData.DateOfInstall;
  PlayerDataManager::playerData().currencyCount = 10;
  PlayerDataManager::SavePlayerData();

  // Count the steps of the next save, then crash at each of them.
  int steps = 0;
  {
    bf::ScopedAtomicFileFaults count([&](AtomicFileStep, const std::filesystem::path&) {
      ++steps;
      return FaultAction::Proceed;
    });
    PlayerDataManager::playerData().currencyCount = 11;
    PlayerDataManager::SavePlayerData();
  }
  ASSERT_GT(steps, 0);
  for (int at = 0; at < steps; ++at) {
    SCOPED_TRACE("killed at step " + std::to_string(at));
    PlayerDataManager::playerData().currencyCount = 12 + at;  // a change, so the save writes
    int seen = 0;
    bf::ScopedAtomicFileFaults kill([&](AtomicFileStep, const std::filesystem::path&) {
      return seen++ == at ? FaultAction::Kill : FaultAction::Proceed;
    });
    const int before = 11 + at;  // what the previous round left on disk
    const int attempted = 12 + at;
    // A save after a recovery may take fewer steps; then this round has no crash.
    bool killed = false;
    try {
      PlayerDataManager::SavePlayerData();
    } catch (const bf::AtomicFileKilled&) {
      killed = true;
    }
    bf::AtomicFileFaults::Clear();
    if (!killed) {
      EXPECT_LE(seen, at);
    }

    bf::WallClock::Advance(std::chrono::hours(1));  // a fresh record would get a new install date
    Restart();
    Utilities::SetSavePath((dataDir / "Save").string());
    const TandrelPlayerData& d = PlayerDataManager::playerData();
    EXPECT_EQ(d.TrackingData.DateOfInstall, installed);
    EXPECT_TRUE(d.currencyCount == before || d.currencyCount == attempted) << d.currencyCount;
    // Carry on from what was loaded.
    PlayerDataManager::playerData().currencyCount = attempted;
    PlayerDataManager::SavePlayerData();
  }
}

}  // namespace
