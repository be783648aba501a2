// `cmake --install` into a temporary prefix, then the installed game started from another folder
// (this executable runs under Xvfb): it finds its assets beside its binary, not in the repository.
// Its menu entry and software-centre description pass the freedesktop validators, and without a
// display it says so in one line and ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "RunnerProcess.h"

namespace fs = std::filesystem;

TEST(InstallE2ETest, InstalledGameRunsFromAnyFolder) {
  TempFolder dir;
  const fs::path prefix = dir / "prefix";
  RunResult install = RunProgram(BF_CMAKE_COMMAND, {"--install", BF_BUILD_DIR, "--prefix", prefix.string()});
  ASSERT_EQ(install.exitCode, 0) << install.output;
  const fs::path game = prefix / "bin" / "balloon-flight";
  const fs::path entry = prefix / "share/applications/balloon-flight.desktop";
  const fs::path metainfo = prefix / "share/metainfo/com.balloonflight.game.metainfo.xml";
  for (const fs::path& p : {game, prefix / "share/balloon-flight/scenes/Main.json", entry, metainfo,
                            prefix / "share/icons/hicolor/256x256/apps/balloon-flight.png"})
    EXPECT_TRUE(fs::is_regular_file(p)) << p;

  // The menu starts the game by its full path: a desktop session's PATH may lack the prefix.
  std::ifstream in(entry);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\nExec=" + game.string() + "\n"), std::string::npos) << text.str();
  if (std::system("command -v desktop-file-validate >/dev/null && command -v appstreamcli >/dev/null") == 0) {
    RunResult desktop = RunProgram("desktop-file-validate", {entry.string()});
    EXPECT_EQ(desktop.exitCode, 0) << desktop.output;
    EXPECT_EQ(desktop.output, "") << "warnings or hints";
    RunResult appstream = RunProgram("appstreamcli", {"validate", "--no-net", "--pedantic", metainfo.string()});
    EXPECT_EQ(appstream.exitCode, 0) << appstream.output;
  } else {
    ADD_FAILURE() << "desktop-file-validate or appstreamcli is missing (scripts/setup installs them)";
  }

  // Without a display: one line that says so and names --headless, exit code 1, at once (the
  // watchdog would end a game running on invisibly with 3).
  RunResult headless = RunProgram("env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", game.string(),
                                          "--max-wall-seconds", "20", "--data-dir", (dir / "nodisplay").string()});
  EXPECT_EQ(headless.exitCode, 1) << headless.output;
  EXPECT_EQ(headless.output,
            "balloon-flight: no display found (DISPLAY is not set): the game needs a window; use --headless to "
            "run without one\n");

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
