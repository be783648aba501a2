#pragma once
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// A private X server (Xvfb on a free display) with the windowed game in it, driven as a person
// would: real pointer and key events through the X server (xdotool, which uses XTest), the
// screen read back from the server, and what the game holds read from its snapshot, rewritten
// every tenth of a second (--state-every).
class X11Session {
 public:
  // Empty when the session can run here, else why not (Xvfb or xdotool missing).
  static std::string Unavailable();

  X11Session(int width, int height);
  ~X11Session();
  X11Session(const X11Session&) = delete;
  X11Session& operator=(const X11Session&) = delete;

  // False (with the reason in Error()) when the server did not come up.
  bool ServerUp() const { return display_ >= 0; }
  const std::string& Error() const { return error_; }

  // Starts the game in a window of the session's size (--fixed-step, its own data folder unless
  // args give one) and waits for its window. A second start on the same data folder is a new
  // session of the same player.
  bool StartGame(const std::vector<std::string>& args);
  // The game's log so far (its stdout and stderr).
  std::string GameOutput() const;
  bool GameRunning();
  // Asks the game to quit as a window close does and waits for it: the exit code, or -1.
  int QuitGame();
  // Ends the game at once, as the system ends an app: nothing more is written.
  void KillGame();

  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path DataDir() const { return folder_ / "data"; }

  // The latest snapshot (null before the first).
  nlohmann::json State() const;
  // Waits until pred holds for a snapshot, for up to wallSeconds; the snapshot, or null.
  nlohmann::json WaitFor(const std::function<bool(const nlohmann::json&)>& pred, double wallSeconds);
  // Waits for game time to pass (the snapshot's gameTime).
  nlohmann::json WaitGameSeconds(double seconds, double wallSeconds = 60.0);
  // Waits for a control on the current screen to have settled (a pop-up has popped in: what a
  // person clicks); its rectangle [x, y, w, h], or empty.
  std::vector<int> WaitForControl(const std::string& path, double wallSeconds = 10.0);

  // Pointer and keys, in window pixels. Each press is held for a few frames.
  bool Click(int x, int y);
  bool ClickControl(const std::string& path, double wallSeconds = 10.0);
  bool Key(const std::string& keysym);

  struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // row by row from the top
    std::array<int, 3> At(int x, int y) const;
    // Pixels inside [x, y, w, h] whose colour is within tolerance of rgb.
    int Count(const std::vector<int>& rect, std::array<int, 3> colour, int tolerance) const;
    // As a binary PPM, for a person to look at when a test fails.
    bool SavePpm(const std::filesystem::path& file) const;
  };
  // The window's pixels as the X server shows them.
  std::optional<Image> Screenshot();

 private:
  bool Xdotool(const std::vector<std::string>& args, std::string* out = nullptr);

  int width_, height_;
  int display_ = -1;
  pid_t server_ = -1, game_ = -1;
  int gameExit_ = -1;
  std::string window_;
  std::string error_;
  std::string savedDisplay_;
  bool hadDisplay_ = false;
  std::filesystem::path folder_;
};
