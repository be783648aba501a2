#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace bf::app {

// One line of an --input file:
//   <seconds> tap <x> <y>        screen coordinates in [0,1] from the top-left
//   <seconds> press <ui/path>    press an interface element by its object path
//   <seconds> key <name>
//   <seconds> pause | resume | quit
//   <seconds> down <x> <y> [pointer] | up <x> <y> [pointer]   a press held over frames (recordings)
//   <seconds> release            every held pointer and key lifted at once (a focus loss)
//   <seconds> frame <dt>         the frame starting then advanced dt seconds (recordings of
//                                variable-step windowed runs)
//   <seconds> quit transition    quit at the first frame from then on that a screen transition runs
//   <seconds> resize <W>x<H>     resize the window (the screen, headless)
// Blank lines and lines starting with '#' are ignored.
struct ScriptEvent {
  enum class Kind { Tap, Press, Key, Pause, Resume, Quit, QuitInTransition, Resize, Down, Up, Release, Frame };
  double time = 0;
  Kind kind = Kind::Tap;
  double x = 0, y = 0;  // double, so that a recorded pixel position comes back exactly
  int pointer = -1;     // down/up: the pointer's id (-1 the mouse)
  double dt = 0;        // frame
  int width = 0, height = 0;  // resize
  std::string text;  // path or key name
  int line = 0;
};

// Limits of an input file or a recording: a larger file or a longer line is refused with one
// line naming the file and the limit. A windowed recording takes about 7 MB an hour.
constexpr uint64_t kMaxInputBytes = 64u << 20;
constexpr size_t kMaxInputLineChars = 4096;

// Reads an input file or a recording as text: a regular file of at most kMaxInputBytes (a FIFO
// or a device is refused, never waited on), without a leading UTF-8 byte-order mark.
bool ReadInputFile(const std::string& path, std::string& text, std::string& error);

// Parses a whole file; on the first bad line returns false with "file:line: problem" (at most
// the first 200 characters of what is quoted from the line).
bool ParseScript(const std::string& text, const std::string& fileName, std::vector<ScriptEvent>& out,
                 std::string& error);
bool LoadScript(const std::string& path, std::vector<ScriptEvent>& out, std::string& error);

}  // namespace bf::app
