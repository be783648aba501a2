// Every file the game keeps state in, damaged every way a disk, a crash or a person can damage it,
// through the real runner: the game starts, says in one line what it did, keeps the progress
// wherever one good copy is left, and the start after that is clean.
//
// To cover another file, add it to kFiles; to cover another kind of damage, add it to kDamages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "RunnerProcess.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void Put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes; }

struct Damage {
  const char* name;
  // Damages `file`; `outside` is a folder beside the data folder the game must never write in.
  std::function<void(const fs::path& file, const fs::path& outside)> apply;
};

const Damage kDamages[] = {
    {"missing", [](const fs::path& f, const fs::path&) { fs::remove(f); }},
    {"empty", [](const fs::path& f, const fs::path&) { Put(f, ""); }},
    {"truncated", [](const fs::path& f, const fs::path&) { Put(f, Bytes(f).substr(0, Bytes(f).size() / 2)); }},
    {"one flipped byte",
     [](const fs::path& f, const fs::path&) {
       std::string b = Bytes(f);
       ASSERT_GE(b.size(), 2u);
       b[b.size() - 2] = static_cast<char>(b[b.size() - 2] ^ 0x20);  // near the end: in every file a byte that counts
       Put(f, b);
     }},
    {"random bytes",
     [](const fs::path& f, const fs::path&) {
       std::mt19937 rng(7);
       std::string b(4096, '\0');
       for (char& c : b) c = static_cast<char>(rng());
       Put(f, b);
     }},
    {"200 MB",
     [](const fs::path& f, const fs::path&) {
       Put(f, "");
       fs::resize_file(f, 200u << 20);  // sparse: takes no room and no time
     }},
    {"a link to a file outside",
     [](const fs::path& f, const fs::path& outside) {
       fs::remove(f);
       Put(outside / "target", "not the game's");
       fs::create_symlink(outside / "target", f);
     }},
    {"a directory in its place",
     [](const fs::path& f, const fs::path&) {
       fs::remove(f);
       fs::create_directories(f);
       Put(f / "inside", "someone's file");
     }},
};

struct File {
  const char* path;  // inside the data folder
  // The line the game must write about damage to it (a fragment), unless the damage is harmless
  // for that file: `quietWhenMissing` (a missing previous copy or reminders store is normal).
  const char* line;
  bool quietWhenMissing = false;
};

const File kFiles[] = {
    {"Save/PlayerData.cup", "Save: PlayerData.cup "},
    {"Save/PlayerData.cup.prev", "Save: PlayerData.cup.prev ", true},
    {"Save/PlayerData.cup.MD5", "PlayerData.cup.MD5 "},
    {"settings.json", "settings.json"},
    {"reminders.json", "Reminders store ", true},
};

constexpr int kLevel = 2;  // the progress the copies hold

class DataDamageE2ETest : public ::testing::Test {
 protected:
  // A player at level index 2 whose save has two good generations.
  static void SetUpTestSuite() {
    base_ = new TempFolder();
    const fs::path data = *base_ / "data";
    ASSERT_EQ(RunGame({"--headless", "--seconds", "0.5", "--data-dir", data.string(), "--level", "2"}).exitCode, 0);
    ASSERT_EQ(RunGame({"--headless", "--seconds", "0.5", "--data-dir", data.string()}).exitCode, 0);
    for (const File& f : kFiles) ASSERT_TRUE(fs::is_regular_file(data / f.path)) << f.path;
  }
  static void TearDownTestSuite() {
    delete base_;
    base_ = nullptr;
  }

  struct Start {
    RunResult run;
    nlohmann::json state;
    std::vector<std::string> lines;  // the save and store lines of the log
  };
  static Start StartGame(const fs::path& data, const fs::path& dir, const std::string& tag) {
    Start s;
    const fs::path state = dir / ("state-" + tag + ".json"), log = dir / ("log-" + tag + ".txt");
    s.run = RunGame({"--headless", "--seconds", "0.5", "--data-dir", data.string(), "--state-out", state.string(),
                     "--log", log.string()});
    if (fs::exists(state)) s.state = ReadJson(state);
    std::istringstream in(Bytes(log));
    for (std::string l; std::getline(in, l);)
      if (l.find("Save: ") != std::string::npos || l.find("Reminders ") != std::string::npos ||
          l.find("CANT SAVE") != std::string::npos)
        s.lines.push_back(l);
    return s;
  }
  static std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += l + "\n";
    return out;
  }

  static TempFolder* base_;
};
TempFolder* DataDamageE2ETest::base_ = nullptr;

TEST_F(DataDamageE2ETest, EveryStateFileDamagedEveryWayKeepsTheProgressAndSaysWhatHappened) {
  for (const File& file : kFiles) {
    for (const Damage& damage : kDamages) {
      SCOPED_TRACE(std::string(file.path) + ", " + damage.name);
      TempFolder dir;
      const fs::path data = dir / "data", outside = dir / "outside";
      fs::copy(*base_ / "data", data, fs::copy_options::recursive);
      fs::create_directories(outside);
      const fs::path target = data / file.path;
      damage.apply(target, outside);

      const Start first = StartGame(data, dir.Path(), "first");
      ASSERT_EQ(first.run.exitCode, 0) << first.run.output.substr(0, 2000);
      EXPECT_EQ(first.state["levelIndex"], kLevel) << "the progress was lost\n" << Joined(first.lines);
      const bool quiet = file.quietWhenMissing && std::string(damage.name) == "missing";
      int told = 0;
      for (auto& l : first.lines) told += l.find(file.line) != std::string::npos;
      EXPECT_EQ(told, quiet ? 0 : 1) << "one line about " << file.path << "\n" << Joined(first.lines);
      EXPECT_LE(first.lines.size(), 1u) << Joined(first.lines);
      // Only the loss of the newest copy is news for the player; repaired stores are not.
      const bool recovered = std::string(file.path) == "Save/PlayerData.cup";
      EXPECT_EQ(first.state["saveTrouble"], recovered ? nlohmann::json{"recovered"} : nlohmann::json::array());
      EXPECT_EQ(first.run.output.find("warning: Save:") != std::string::npos, recovered) << first.run.output;

      // Nothing was written through the link, nothing of the folder was deleted.
      if (fs::exists(outside / "target")) {
        EXPECT_EQ(Bytes(outside / "target"), "not the game's");
      }
      if (std::string(damage.name) == "a directory in its place") {
        bool kept = false;
        for (auto& e : fs::recursive_directory_iterator(data))
          kept = kept || (e.is_regular_file() && Bytes(e.path()) == "someone's file");
        EXPECT_TRUE(kept) << "the folder in the file's place was moved aside, not deleted";
      }

      // The game mended what it found: the next start is clean and still at the same level.
      const Start second = StartGame(data, dir.Path(), "second");
      ASSERT_EQ(second.run.exitCode, 0) << second.run.output.substr(0, 2000);
      EXPECT_EQ(second.state["levelIndex"], kLevel);
      EXPECT_TRUE(second.lines.empty()) << Joined(second.lines);
      EXPECT_EQ(fs::symlink_status(target).type(), fs::file_type::regular) << "written again as a file of its own";
    }
  }
}

}  // namespace
