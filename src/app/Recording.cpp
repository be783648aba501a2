#include "app/Recording.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace bf::app {

namespace {

constexpr const char* kMagic = "# balloon-flight recording";

// Shortest text that reads back as the same double.
std::string Exact(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

}  // namespace

std::string FormatHeader(const RecordingHeader& h) {
  std::ostringstream s;
  s << kMagic << " version=" << h.version << " seed=" << h.seed << " level=" << h.level << " platform=" << h.platform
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
  bool seen[6] = {};
  while (in >> field) {
    const size_t eq = field.find('=');
    const std::string key = field.substr(0, eq), value = eq == std::string::npos ? "" : field.substr(eq + 1);
    bool ok = !value.empty();
    char extra = 0;
    if (key == "version") {
      h.version = value, seen[0] = true;
    } else if (key == "seed") {
      ok = ok && std::sscanf(value.c_str(), "%lu%c", &h.seed, &extra) == 1, seen[1] = true;
    } else if (key == "level") {
      ok = ok && std::sscanf(value.c_str(), "%d%c", &h.level, &extra) == 1 && h.level >= -1, seen[2] = true;
    } else if (key == "platform") {
      ok = ok && (value == "android" || value == "ios" || value == "desktop"), h.platform = value, seen[3] = true;
    } else if (key == "window") {
      ok = ok && std::sscanf(value.c_str(), "%dx%d%c", &h.width, &h.height, &extra) == 2 && h.width >= 64 &&
           h.height >= 64 && h.width <= 8192 && h.height <= 8192;
      seen[4] = true;
    } else if (key == "clock") {
      long long nanos = 0;
      ok = ok && std::sscanf(value.c_str(), "%lld%c", &nanos, &extra) == 1 && nanos >= 0;
      if (ok) h.clockNanos = nanos;
    } else if (key == "step") {
      ok = ok && (value == "fixed" || value == "variable"), h.variableStep = value == "variable", seen[5] = true;
    }  // unknown fields are for later versions
    if (!ok) {
      error = "recording header: bad " + field;
      return false;
    }
  }
  for (bool s : seen)
    if (!s) {
      error = "recording header: needs version, seed, level, platform, window and step";
      return false;
    }
  out = h;
  return true;
}

bool ReadHeader(const std::string& path, RecordingHeader& out, std::string& error) {
  std::ifstream in(path);
  std::string first;
  if (!in || !std::getline(in, first)) {
    error = path + ": cannot read the recording";
    return false;
  }
  if (!first.empty() && first.back() == '\r') first.pop_back();
  if (!ParseHeader(first, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

void Recorder::Add(double time, const std::string& what) { lines_.push_back(Exact(time) + " " + what); }

void Recorder::Observe(double time, const Input::Injected& e, int screenWidth, int screenHeight) {
  if (suppressed_) return;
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

void Recorder::Frame(double time, double dt) { Add(time, "frame " + Exact(dt)); }

bool Recorder::Finish(double endTime, std::string& error) {
  Add(endTime, "quit");
  const std::string tmp = path_ + ".part";
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << FormatHeader(header) << "\n";
    for (const std::string& l : lines_) out << l << "\n";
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
