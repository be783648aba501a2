// `cmake --install` into a temporary prefix, then the installed game started from another folder
// (this executable runs under Xvfb): it finds its assets beside its binary, not in the repository.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RunnerProcess.h"

namespace fs = std::filesystem;

TEST(InstallE2ETest, InstalledGameRunsFromAnyFolder) {
  TempFolder dir;
  const fs::path prefix = dir / "prefix";
  RunResult install = RunProgram(BF_CMAKE_COMMAND, {"--install", BF_BUILD_DIR, "--prefix", prefix.string()});
  ASSERT_EQ(install.exitCode, 0) << install.output;
  const fs::path game = prefix / "bin" / "balloon-flight";
  for (const fs::path& p : {game, prefix / "share/balloon-flight/scenes/Main.json",
                            prefix / "share/applications/balloon-flight.desktop",
                            prefix / "share/icons/hicolor/256x256/apps/balloon-flight.png"})
    EXPECT_TRUE(fs::is_regular_file(p)) << p;

  // Elsewhere, without the tests' asset folder in the environment: a short windowed run into the
  // main scene and its first level.
  const fs::path elsewhere = dir / "elsewhere";
  fs::create_directories(elsewhere);
  auto run = [&](const std::string& name) {
    const std::string cmd = "cd " + elsewhere.string() + " && exec " + game.string() +
                            " --fixed-step --seconds 3 --data-dir data-" + name + " --state-out " + name + ".json";
    return RunProgram("env", {"-u", "BF_ASSETS_DIR", "sh", "-c", cmd});
  };
  RunResult r = run("first");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto state = ReadJson(elsewhere / "first.json");
  EXPECT_EQ(state["activeSceneName"], "Main");
  EXPECT_EQ(state["levelName"], "Tuto_01");
  EXPECT_TRUE(fs::is_directory(elsewhere / "data-first")) << "its data where it was told";

  // The installed copy is the one in use: without its main scene the game cannot start.
  fs::remove(prefix / "share/balloon-flight/scenes/Main.json");
  RunResult broken = run("second");
  EXPECT_NE(broken.exitCode, 0) << broken.output;
}
