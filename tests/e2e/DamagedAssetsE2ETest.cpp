// One damaged or missing asset in a copy of the assets folder: what the game can do without is one
// error line naming it and a placeholder (an outfit whose file is bad is left out of the shop), and
// the main scene still loads; what it cannot run without ends the run with one line saying which.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RunnerProcess.h"

namespace {

namespace fs = std::filesystem;

}  // namespace

TEST(DamagedAssetsE2ETest, OneBadVisualAssetGetsAPlaceholderAndTheGamePlaysOn) {
  struct Case {
    const char* what;
    const char* file;     // under assets/
    bool remove;          // else its content is replaced by broken JSON
    const char* says;     // the error line
    bool cherryInShop;
  };
  const Case cases[] = {
      {"outfit icon", "Shop/Icons/Cherry.png", true, "Sprite \"Shop/Icons/Cherry\" not loaded", true},
      {"shop item file", "Shop/Items/Cherry.json", false, "cannot load resource \"Shop/Items/Cherry\"", false},
      {"material", "Shop/Materials/Cherry.json", false, "cannot load resource \"Shop/Materials/Cherry\"", true},
      {"mesh", "Models/Meshes/Balloon.json", false, "cannot load resource \"Models/Meshes/Balloon\"", true},
      {"template", "Shop/Hats/Cherry.json", true, "cannot load resource \"Shop/Hats/Cherry\"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const fs::path assets = dir / "assets";
    fs::copy(BF_ASSETS_DIR, assets, fs::copy_options::recursive);
    if (c.remove)
      fs::remove(assets / c.file);
    else
      std::ofstream(assets / c.file, std::ios::trunc) << "{\"type\": ";
    const std::string input = dir.Write("shop.txt", "1 press Home/ShopButton\n3 press Shop/Items/List/cherry\n"
                                                    "3.5 press Shop/Items/List/mint\n");
    const auto state = dir / "s.json";
    RunResult r = RunGame({"--headless", "--seconds", "5", "--assets", assets.string(), "--data-dir",
                           (dir / "data").string(), "--input", input, "--state-out", state.string()});
    EXPECT_EQ(r.exitCode, 1) << "an engine error was logged\n" << r.output.substr(0, 3000);
    EXPECT_EQ(LinesWith(r.output, c.says), 1) << r.output.substr(0, 3000);
    EXPECT_EQ(LinesWith(r.output, "cannot go on"), 0) << r.output.substr(0, 3000);
    const auto j = ReadJson(state);
    EXPECT_EQ(j["activeSceneName"], "Main");
    EXPECT_EQ(j["currenScreen"], "Shop") << "the shop opened";
    EXPECT_EQ(LinesWith(r.output, "no active element \"Shop/Items/List/cherry\""), c.cherryInShop ? 0 : 1)
        << r.output.substr(0, 3000);
    EXPECT_EQ(LinesWith(r.output, "no active element \"Shop/Items/List/mint\""), 0) << "the other outfits stay";
  }
}

TEST(DamagedAssetsE2ETest, WithoutThePlayersFigureTheRunEndsWithOneLineSayingWhich) {
  TempFolder dir;
  const fs::path assets = dir / "assets";
  fs::copy(BF_ASSETS_DIR, assets, fs::copy_options::recursive);
  fs::remove(assets / "Models/Player.json");
  RunResult r = RunGame({"--headless", "--seconds", "30", "--max-wall-seconds", "60", "--assets", assets.string(),
                         "--data-dir", (dir / "data").string()});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_EQ(LinesWith(r.output, "balloon-flight: cannot go on without it: Scene Main: "), 1) << r.output;
  EXPECT_EQ(LinesWith(r.output, "cannot load resource \"Models/Player\""), 2) << "the log line and the last line";
}
