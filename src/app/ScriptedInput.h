#pragma once
#include <string>
#include <vector>

namespace bf::app {

// One line of an --input file:
//   <seconds> tap <x> <y>        screen coordinates in [0,1] from the top-left
//   <seconds> press <ui/path>    press an interface element by its object path
//   <seconds> key <name>
//   <seconds> pause | resume | quit
// Blank lines and lines starting with '#' are ignored.
struct ScriptEvent {
  enum class Kind { Tap, Press, Key, Pause, Resume, Quit };
  double time = 0;
  Kind kind = Kind::Tap;
  float x = 0, y = 0;
  std::string text;  // path or key name
  int line = 0;
};

// Parses a whole file; on the first bad line returns false with "file:line: problem".
bool ParseScript(const std::string& text, const std::string& fileName, std::vector<ScriptEvent>& out,
                 std::string& error);
bool LoadScript(const std::string& path, std::vector<ScriptEvent>& out, std::string& error);

}  // namespace bf::app
