/*
 * Launches the game inside its own X server and observes it from outside. The constructor starts
 * Xvfb, learns the display number through a pipe and points DISPLAY at it; StartGame then spawns
 * the runner, finds its window and waits for a first snapshot. Input goes out through xdotool,
 * while results come back by polling state.json and by reading pixels over a separate Xlib
 * connection. Clicks and screenshots depend on the window id that StartGame stores. DISPLAY
 * belongs to the whole process, so a session holds it until its destructor puts the old value
 * back.
 */
#include "X11Session.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "RunnerProcess.h"

// Passed to each spawn, so a child inherits the environment as it stands then, including the
// DISPLAY set by the constructor.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// With PATH unset the stream is empty and the answer is false. An empty entry, which a shell reads
// as the current folder, is skipped.
bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

// Returns the child's pid, or -1 when the spawn fails. The argument array needs writable strings
// and a closing null, so the strings are copied first and the pointers taken once the copy has its
// final size.
pid_t Spawn(const std::vector<std::string>& argv, posix_spawn_file_actions_t* actions) {
  std::vector<std::string> copy = argv;
  std::vector<char*> raw;
  for (auto& a : copy) raw.push_back(a.data());
  raw.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, raw[0], actions, nullptr, raw.data(), environ) != 0) return -1;
  return pid;
}

// Waits up to seconds for the child to end; its exit code (128 + signal), or -1 while it runs.
int WaitExit(pid_t pid, double seconds) {
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  // The body runs before the clock is checked, so a wait of 0 seconds is still one non-blocking
  // look; GameRunning relies on that.
  do {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    // This reaps the child, so its status can be had only once and the caller must keep it. A
    // child killed by SIGKILL gives 128 + 9 = 137.
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // waitpid fails when there is no such child to wait for; a non-negative code makes callers
    // treat it as ended instead of waiting on.
    if (r < 0) return 255;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (Clock::now() < until);
  return -1;
}

// Allows five seconds after the signal, then forces the end. The pid is reset through the
// reference, so a second call does nothing. The guard matters because kill with 0 or -1 addresses
// whole groups of processes.
void Stop(pid_t& pid, int signal) {
  if (pid <= 0) return;
  kill(pid, signal);
  if (WaitExit(pid, 5.0) < 0) {
    kill(pid, SIGKILL);
    WaitExit(pid, 5.0);
  }
  pid = -1;
}

}  // namespace

std::string X11Session::Unavailable() {
  for (const char* tool : {"Xvfb", "xdotool"})
    if (!OnPath(tool)) return std::string(tool) + " is not installed (scripts/setup installs it)";
  return {};
}

X11Session::X11Session(int width, int height) : width_(width), height_(height) {
  // The pid separates test processes running side by side, the counter separates sessions within
  // one process.
  static std::atomic<int> counter{0};
  folder_ = std::filesystem::temp_directory_path() /
            ("bf_x11_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
  std::filesystem::create_directories(folder_);

  // The server picks a free display itself and writes its number to the pipe.
  int fds[2];
  if (pipe(fds) != 0) {
    error_ = "no pipe for Xvfb";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child drops the read end but inherits the write end, whose number it is given after
  // -displayfd.
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, (folder_ / "xvfb.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  server_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                   std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp", "-noreset"},
                  &actions);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end has to be closed: otherwise a server that dies would never cause end of
  // file, and the loop below would run to its full 15 seconds.
  close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  const auto until = Clock::now() + std::chrono::seconds(15);
  // The newline marks the number as complete, since one read may deliver only some of the digits.
  while (server_ > 0 && Clock::now() < until && number.find('\n') == std::string::npos) {
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[32];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    number.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  // Covers a failed spawn, an early exit and the timeout alike; Stop ignores a server that never
  // got a pid.
  if (number.find('\n') == std::string::npos) {
    error_ = "Xvfb did not start";
    Stop(server_, SIGTERM);
    return;
  }
  // Parsing ends at the newline, so "7\n" becomes 7 and DISPLAY becomes ":7". From here on
  // ServerUp() is true.
  display_ = std::stoi(number);
  // The game and xdotool reach the server through DISPLAY.
  if (const char* d = std::getenv("DISPLAY")) hadDisplay_ = true, savedDisplay_ = d;
  setenv("DISPLAY", (":" + std::to_string(display_)).c_str(), 1);
}

X11Session::~X11Session() {
  // The game goes first, while the server it is connected to is still there.
  Stop(game_, SIGKILL);
  Stop(server_, SIGTERM);
  // A display number below zero means DISPLAY was never changed, so there is nothing to restore.
  if (display_ >= 0) {
    if (hadDisplay_)
      setenv("DISPLAY", savedDisplay_.c_str(), 1);
    else
      unsetenv("DISPLAY");
  }
  std::error_code ec;
  // The error_code form reports a failed removal without throwing, which would end the process in
  // a destructor. Setting the variable to any value keeps the logs and data.
  if (!std::getenv("BF_KEEP_X11_SESSION")) std::filesystem::remove_all(folder_, ec);
}

bool X11Session::StartGame(const std::vector<std::string>& args) {
  if (!ServerUp()) return false;
  Stop(game_, SIGKILL);
  gameExit_ = -1;
  // Without this, a restart could take the previous run's snapshot as proof that the new game is
  // up. The data folder and game.log stay.
  std::filesystem::remove(folder_ / "state.json");
  std::vector<std::string> argv = {BF_RUNNER_PATH, "--window", std::to_string(width_) + "x" + std::to_string(height_),
                                   "--fixed-step", "--state-out", (folder_ / "state.json").string(),
                                   "--state-every", "0.1", "--max-wall-seconds", "240",
                                   "--log", (folder_ / "debug.log").string()};
  bool ownData = false;
  // Recognised only as an argument of its own; when present, the session's default folder is left
  // out.
  for (const auto& a : args) ownData = ownData || a == "--data-dir";
  if (!ownData) argv.insert(argv.end(), {"--data-dir", DataDir().string()});
  argv.insert(argv.end(), args.begin(), args.end());
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, (folder_ / "game.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  // Actions run in the order added, so stdout must already be the log when stderr is made a copy
  // of it.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  game_ = Spawn(argv, &actions);
  posix_spawn_file_actions_destroy(&actions);
  if (game_ <= 0) {
    error_ = "the game did not start";
    return false;
  }
  std::string out;
  if (!Xdotool({"search", "--sync", "--onlyvisible", "--pid", std::to_string(game_)}, &out) || out.empty()) {
    error_ = "no game window appeared";
    return false;
  }
  // The search prints one id per line; the first one is used for clicks and screenshots.
  window_ = out.substr(0, out.find('\n'));
  // The first snapshot: the game is up and drawing.
  if (WaitFor([](const nlohmann::json&) { return true; }, 20.0).is_null()) {
    // Also reached early if the game ends before writing anything, because WaitFor stops once the
    // process is gone.
    error_ = "the game wrote no snapshot";
    return false;
  }
  return true;
}

std::string X11Session::GameOutput() const {
  std::ifstream in(folder_ / "game.log");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// More than a query: when the game has ended, this reaps it and stores the exit code, which
// QuitGame can still return later.
bool X11Session::GameRunning() {
  if (game_ <= 0) return false;
  const int code = WaitExit(game_, 0.0);
  if (code < 0) return true;
  gameExit_ = code;
  game_ = -1;
  return false;
}

int X11Session::QuitGame() {
  if (!GameRunning()) return gameExit_;
  // SDL turns SIGTERM into its quit event, as closing the window does.
  kill(game_, SIGTERM);
  gameExit_ = WaitExit(game_, 20.0);
  // After 20 seconds without an exit the game is killed, and the result stays -1 to tell this from
  // a real exit code.
  if (gameExit_ < 0) Stop(game_, SIGKILL);
  game_ = -1;
  return gameExit_;
}

void X11Session::KillGame() {
  Stop(game_, SIGKILL);
  // Clears any earlier code, so a later QuitGame returns -1.
  gameExit_ = -1;
}

nlohmann::json X11Session::State() const { return ReadJson(folder_ / "state.json"); }

nlohmann::json X11Session::WaitFor(const std::function<bool(const nlohmann::json&)>& pred, double wallSeconds) {
  const auto until = Clock::now() + std::chrono::duration<double>(wallSeconds);
  for (;;) {
    // Sampled before the snapshot is read, so the last one written by a game that has just ended
    // is still tested before giving up.
    const bool running = GameRunning();
    nlohmann::json s = State();
    // The predicate sees only JSON objects and may look up keys directly; anything else is read
    // again on the next round.
    if (s.is_object() && pred(s)) return s;
    if (!running || Clock::now() >= until) return nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
}

nlohmann::json X11Session::WaitGameSeconds(double seconds, double wallSeconds) {
  const nlohmann::json now = State();
  if (!now.is_object()) return nullptr;
  // With gameTime at 12.3 and 2 seconds asked for, the first snapshot at 14.3 or later is
  // returned. A slow machine needs more wall time for the same stretch of play.
  const double until = now["gameTime"].get<double>() + seconds;
  return WaitFor([until](const nlohmann::json& s) { return s["gameTime"].get<double>() >= until; }, wallSeconds);
}

std::vector<int> X11Session::WaitForControl(const std::string& path, double wallSeconds) {
  // Gathers the rectangles of all controls with this path, cut to whole pixels. Two matches give
  // eight numbers, which the size test below treats as not found.
  auto rectOf = [&path](const nlohmann::json& s) {
    std::vector<int> r;
    for (const auto& c : s.value("controls", nlohmann::json::array()))
      if (c.value("path", "") == path)
        for (const auto& v : c["rect"]) r.push_back(static_cast<int>(v.get<double>()));
    return r;
  };
  // Settled: listed for 0.4 s of game time, longer than a pop-in (a control that pulses, as
  // tap-to-play does, never holds one rectangle).
  double since = -1.0;
  std::vector<int> found;
  WaitFor(
      [&](const nlohmann::json& s) {
        const std::vector<int> r = rectOf(s);
        const double t = s["gameTime"].get<double>();
        if (r.size() != 4) {
          since = -1.0;
          return false;
        }
        // Listed first at 5.0, a control is refused at 5.3 and accepted at 5.5; one snapshot
        // without it starts the count again. The newest rectangle is the one returned.
        if (since < 0.0) since = t;
        if (t - since < 0.4) return false;
        found = r;
        return true;
      },
      wallSeconds);
  return found;
}

bool X11Session::Xdotool(const std::vector<std::string>& args, std::string* out) {
  // Bounded: a search for a window that never comes would wait for ever.
  std::vector<std::string> all = {"20", "xdotool"};
  all.insert(all.end(), args.begin(), args.end());
  // timeout ends xdotool after 20 seconds and exits with a non-zero code, so a search that ran out
  // counts as failure. The output is handed over in either case.
  RunResult r = RunProgram("timeout", all);
  if (out) *out = r.output;
  return r.exitCode == 0;
}

bool X11Session::Click(int x, int y) {
  // Moved within the window, then pressed and released through XTest, held for a few frames as
  // a finger is.
  return !window_.empty() && Xdotool({"mousemove", "--window", window_, std::to_string(x), std::to_string(y), "mousedown",
                                      "1", "sleep", "0.07", "mouseup", "1"});
}

bool X11Session::ClickControl(const std::string& path, double wallSeconds) {
  const std::vector<int> r = WaitForControl(path, wallSeconds);
  // Aims at the centre: [100, 40, 61, 20] gives 100 + 30 = 130 and 40 + 10 = 50.
  return r.size() == 4 && Click(r[0] + r[2] / 2, r[1] + r[3] / 2);
}

// Names no window, so the key goes to whichever one has the focus.
bool X11Session::Key(const std::string& keysym) {
  return Xdotool({"keydown", keysym, "sleep", "0.07", "keyup", keysym});
}

std::array<int, 3> X11Session::Image::At(int x, int y) const {
  // Three bytes per pixel: in an image 800 wide, (2, 1) starts at (800 + 2) * 3 = 2406. The point
  // must lie inside the image.
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

int X11Session::Image::Count(const std::vector<int>& rect, std::array<int, 3> colour, int tolerance) const {
  if (rect.size() != 4) return 0;
  int n = 0;
  // Clipped to the image, with right and bottom edges excluded: x = -5 and width 20 scan columns 0
  // to 14.
  for (int y = std::max(0, rect[1]); y < std::min(height, rect[1] + rect[3]); ++y)
    for (int x = std::max(0, rect[0]); x < std::min(width, rect[0] + rect[2]); ++x) {
      const auto c = At(x, y);
      if (std::abs(c[0] - colour[0]) <= tolerance && std::abs(c[1] - colour[1]) <= tolerance &&
          std::abs(c[2] - colour[2]) <= tolerance)
        ++n;
    }
  return n;
}

bool X11Session::Image::SavePpm(const std::filesystem::path& file) const {
  std::ofstream out(file, std::ios::binary);
  // P6 takes raw RGB bytes from the top row down, which is how rgb is stored, so the buffer is
  // written unchanged.
  out << "P6\n" << width << " " << height << "\n255\n";
  out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  return static_cast<bool>(out);
}

std::optional<X11Session::Image> X11Session::Screenshot() {
  if (window_.empty()) return std::nullopt;
  // Xlib's own handler ends the process on an error (a window already gone): report it instead.
  static bool failed = false;
  // The handler applies to the whole process, and a plain function pointer can carry no captures,
  // hence the static flag.
  XSetErrorHandler([](Display*, XErrorEvent*) {
    failed = true;
    return 0;
  });
  failed = false;
  Display* dpy = XOpenDisplay((":" + std::to_string(display_)).c_str());
  if (!dpy) return std::nullopt;
  XWindowAttributes attrs;
  const Window w = static_cast<Window>(std::stoul(window_));
  std::optional<Image> out;
  // The size comes from the server, so the image matches the window as it is now.
  if (XGetWindowAttributes(dpy, w, &attrs)) {
    XImage* img = XGetImage(dpy, w, 0, 0, static_cast<unsigned>(attrs.width), static_cast<unsigned>(attrs.height),
                            AllPlanes, ZPixmap);
    if (img && !failed) {
      Image im;
      im.width = attrs.width;
      im.height = attrs.height;
      im.rgb.resize(static_cast<size_t>(im.width) * static_cast<size_t>(im.height) * 3);
      // Moves the mask down to bit 0, then scales to 0..255. A five-bit mask 0xF800 shifts by 11
      // and leaves 31, so a value of 16 becomes 16 * 255 / 31 = 131.
      auto channel = [](unsigned long pixel, unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) mask >>= 1, ++shift;
        return mask ? static_cast<uint8_t>(((pixel >> shift) & mask) * 255 / mask) : uint8_t{0};
      };
      for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
          const unsigned long p = XGetPixel(img, x, y);
          uint8_t* o = &im.rgb[(static_cast<size_t>(y) * static_cast<size_t>(im.width) + static_cast<size_t>(x)) * 3];
          o[0] = channel(p, img->red_mask);
          o[1] = channel(p, img->green_mask);
          o[2] = channel(p, img->blue_mask);
        }
      out = std::move(im);
    }
    // Kept outside the check above so that the image is also freed when an error was flagged.
    if (img) XDestroyImage(img);
  }
  XCloseDisplay(dpy);
  return out;
}
