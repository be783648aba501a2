#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace bf::app {

// The first line of a file written by --record, a comment to the input parser:
//   # balloon-flight recording version=1.0.0 seed=42 level=3 platform=android window=540x960 step=fixed
//     clock=1798170787908582712
// step is "fixed" (headless or --fixed-step: frames of 1/60 s) or "variable" (a windowed run,
// whose frame times follow as frame lines). clock is the local clock at the start, nanoseconds
// since 1970 (UTC); a recording without it replays from the replay's own start.
struct RecordingHeader {
  std::string version;
  unsigned long seed = 0;
  int level = -1;
  std::string platform = "android";
  int width = 540, height = 960;
  bool variableStep = false;
  std::optional<long long> clockNanos;
};
std::string FormatHeader(const RecordingHeader& h);
// False when the line is no recording header or a field is malformed (error says which).
bool ParseHeader(const std::string& line, RecordingHeader& out, std::string& error);
// Reads the header from the first line of path.
bool ReadHeader(const std::string& path, RecordingHeader& out, std::string& error);

// Collects the input of a run as input-file lines with their times (real seconds since start, to
// the last digit) and writes them, header first and a closing quit last, at the end of the run.
class Recorder {
 public:
  explicit Recorder(std::string path) : path_(std::move(path)) {}
  RecordingHeader header;

  void Add(double time, const std::string& what);
  // A tap, press-down, release or key from the input layer; positions become screen fractions.
  void Observe(double time, const Input::Injected& e, int screenWidth, int screenHeight);
  void Frame(double time, double dt);
  // While set, injected input is not kept (a press is kept as the press, not as its tap).
  void Suppress(bool on) { suppressed_ = on; }
  bool Finish(double endTime, std::string& error);

 private:
  std::string path_;
  std::vector<std::string> lines_;
  bool suppressed_ = false;
  std::set<int> held_;  // pointers pressed and not yet released
};

}  // namespace bf::app
