/*
 * Writes and reads recordings: one header line of name=value fields, then timed input lines that
 * the replay loads as a script. During a run the Recorder gathers lines in memory from injected
 * input, frame times and the runner's own notes, such as pauses and resizes. Finish writes
 * everything at once, so the header can still change until then; the runner fills in an unknown
 * level that way. On reading, ReadHeader takes the first line and ParseHeader checks it.
 */
#include "app/Recording.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include "app/Numbers.h"
#include "app/Options.h"
#include "app/ScriptedInput.h"

namespace bf::app {

namespace {

// FormatHeader writes this and ParseHeader demands it, so a changed text makes existing recordings
// unreadable.
constexpr const char* kMagic = "# balloon-flight recording";

// The local clock a recording may start at: 1970 to 2200-01-01 UTC. Later clocks overflow the
// engine's nanosecond clock (it wraps to 1677) and no run of the game starts there.
constexpr long long kLatestClockNanos = 7'258'118'400LL * 1'000'000'000LL;

// Shortest text that reads back as the same double.
std::string Exact(double v) {
  char buf[40];
  // Seventeen significant digits identify a finite double: 0.1 is written as 0.10000000000000001
  // and reads back unchanged.
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

}  // namespace

std::string FormatHeader(const RecordingHeader& h) {
  std::ostringstream s;
  // A level of -1 means not known yet; it is written as 0 because ParseHeader refuses negative
  // levels.
  s << kMagic << " version=" << h.version << " seed=" << h.seed << " level=" << std::max(h.level, 0) << " platform=" << h.platform
    << " window=" << h.width << "x" << h.height << " step=" << (h.variableStep ? "variable" : "fixed");
  if (h.clockNanos) s << " clock=" << *h.clockNanos;
  return s.str();
}

bool ParseHeader(const std::string& line, RecordingHeader& out, std::string& error) {
  if (line.rfind(kMagic, 0) != 0) {
    error = "not a recording (its first line is not \"" + std::string(kMagic) + " ...\")";
    return false;
  }
  RecordingHeader h;
  std::istringstream in(line.substr(std::string(kMagic).size()));
  std::string field;
  // One slot for each required field. The clock has none, since a recording may lack it.
  bool seen[6] = {};
  while (in >> field) {
    const size_t eq = field.find('=');
    // A word without "=" gets an empty value and fails below, even under an unknown name. Fields
    // are split at spaces, so a value cannot contain one.
    const std::string key = field.substr(0, eq), value = eq == std::string::npos ? "" : field.substr(eq + 1);
    bool ok = !value.empty();
    std::string why;
    if (key == "version") {
      h.version = value, seen[0] = true;
    } else if (key == "seed") {
      // The comma binds last: seen is set even for a bad number, which the check after the chain
      // then reports as bad, not as missing.
      ok = ok && ReadNumber(value, 0UL, std::numeric_limits<unsigned long>::max(), h.seed, why), seen[1] = true;
    } else if (key == "level") {
      ok = ok && ReadNumber(value, 0, kMaxLevelIndex, h.level, why), seen[2] = true;
    } else if (key == "platform") {
      ok = ok && (value == "android" || value == "ios" || value == "desktop"), h.platform = value, seen[3] = true;
    } else if (key == "window") {
      ok = ok && ReadSize(value, kMinWindowSide, kMaxWindowSide, h.width, h.height, why);
      seen[4] = true;
    } else if (key == "clock") {
      long long nanos = 0;
      ok = ok && ReadNumber(value, 0LL, kLatestClockNanos, nanos, why);
      if (ok) h.clockNanos = nanos;
    } else if (key == "step") {
      ok = ok && (value == "fixed" || value == "variable"), h.variableStep = value == "variable", seen[5] = true;
    }  // unknown fields are for later versions
    if (!ok) {
      error = "recording header: bad " + Excerpt(field) + (why.empty() ? "" : " (" + why + ")");
      return false;
    }
  }
  for (bool s : seen)
    if (!s) {
      error = "recording header: needs version, seed, level, platform, window and step";
      return false;
    }
  // Copied only once every field has passed, so a failed parse leaves the caller's header as it
  // was.
  out = h;
  return true;
}

bool ReadHeader(const std::string& path, RecordingHeader& out, std::string& error) {
  std::string text;
  if (!ReadInputFile(path, text, error)) return false;
  // Without a newline find gives npos, and substr then takes the whole text as the first line.
  const std::string first = text.substr(0, text.find('\n'));
  if (first.size() > kMaxInputLineChars) {
    error = path + ":1: the line is longer than " + std::to_string(kMaxInputLineChars) + " characters";
    return false;
  }
  std::string line = first;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (!ParseHeader(line, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

void Recorder::Add(double time, const std::string& what) { lines_.push_back(Exact(time) + " " + what); }

void Recorder::Observe(double time, const Input::Injected& e, int screenWidth, int screenHeight) {
  // The runner suppresses the tap made by a press by name, whose own line it has already added;
  // with both, the replay would press twice.
  if (suppressed_) return;
  // Fractions let a replay in another window size hit the same relative spot: x 270 in a width of
  // 540 becomes 0.5.
  const std::string at = Exact(e.px.x / static_cast<double>(screenWidth)) + " " +
                         Exact(e.px.y / static_cast<double>(screenHeight));
  std::string pointer;  // appended, not " " + string&&, which GCC 12 misreads (-Wrestrict)
  if (e.id != Input::kMousePointerId) pointer.append(" ").append(std::to_string(e.id));
  switch (e.kind) {
    case Input::Injected::Kind::Tap: Add(time, "tap " + at); break;
    case Input::Injected::Kind::Down:
      held_.insert(e.id);
      Add(time, "down " + at + pointer);
      break;
    case Input::Injected::Kind::Up:
      held_.erase(e.id);
      Add(time, "up " + at + pointer);
      break;
    case Input::Injected::Kind::Key: Add(time, "key " + e.key); break;
    case Input::Injected::Kind::Release:
      // A focus loss lifts a held press without an up: without the line, the replay would still
      // hold it, and the next press would not count. Nothing held, nothing to keep.
      if (held_.empty()) break;
      held_.clear();
      Add(time, "release");
      break;
  }
}

// The exact dt matters: rounded frame times would add up to a different clock, and input could
// fall into another frame.
void Recorder::Frame(double time, double dt) { Add(time, "frame " + Exact(dt)); }

bool Recorder::Finish(double endTime, std::string& error) {
  // Each call appends a quit line, so Finish is meant to be called once, after the last input.
  Add(endTime, "quit");
  // Written aside first, so a failed write leaves an earlier recording at path_ untouched.
  const std::string tmp = path_ + ".part";
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << FormatHeader(header) << "\n";
    for (const std::string& l : lines_) out << l << "\n";
    // Flushing brings buffered write errors out before the test below, which also catches a file
    // that did not open. The block then closes the file before the rename.
    out.flush();
    if (!out) {
      error = "cannot write the recording " + path_;
      std::remove(tmp.c_str());
      return false;
    }
  }
  if (std::rename(tmp.c_str(), path_.c_str()) != 0) {
    error = "cannot write the recording " + path_;
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace bf::app
