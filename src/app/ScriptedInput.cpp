/*
 * Turns the text of an input file into a list of events ordered by time. LoadScript passes the
 * file's whole text from ReadInputFile to ParseScript, which works line by line and stops at the
 * first bad one. Failures come back as false with a message in error; events parsed before a bad
 * line stay in the caller's vector, unsorted.
 */
#include "app/ScriptedInput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/Numbers.h"
#include "platform/io/SafeFile.h"

namespace bf::app {

bool ReadInputFile(const std::string& path, std::string& text, std::string& error) {
  std::string why;
  auto content = ReadRegularFile(path, kMaxInputBytes, why);
  if (!content) {
    error = path + ": " + why;
    return false;
  }
  text = std::move(*content);
  // rfind from position 0 can match only at the start, so this is a prefix test. Left in place,
  // the mark would sit before the first line's time and make that line fail to parse.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  return true;
}

bool ParseScript(const std::string& text, const std::string& fileName, std::vector<ScriptEvent>& out,
                 std::string& error) {
  std::istringstream in(text);
  std::string line;
  int n = 0;
  // Captures n by reference, so the message carries the number of the line being parsed, and
  // returns false so that callers can return its result directly.
  auto fail = [&](const std::string& why) {
    error = fileName + ":" + std::to_string(n) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++n;
    if (line.size() > kMaxInputLineChars)
      return fail("the line is longer than " + std::to_string(kMaxInputLineChars) + " characters");
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    // Skipped lines have already been counted in n, so reported numbers match the file. An
    // indented '#' also starts a comment.
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream ls(line);
    ScriptEvent e;
    e.line = n;
    std::string verb;
    if (!(ls >> e.time) || !std::isfinite(e.time) || e.time < 0) return fail("expected a time in seconds first");
    if (!(ls >> verb)) return fail("expected tap, press, key, pause, resume, quit, resize, down, up, release or frame after the time");
    if (verb == "tap") {
      e.kind = ScriptEvent::Kind::Tap;
      if (!(ls >> e.x >> e.y)) return fail("tap needs two coordinates");
      // Written as a negated range because comparisons with NaN are false, so a NaN would be
      // refused too.
      if (!(e.x >= 0 && e.x <= 1 && e.y >= 0 && e.y <= 1)) return fail("tap coordinates must be within [0,1]");
    } else if (verb == "down" || verb == "up") {
      e.kind = verb == "down" ? ScriptEvent::Kind::Down : ScriptEvent::Kind::Up;
      if (!(ls >> e.x >> e.y)) return fail(verb + " needs two coordinates");
      if (!(e.x >= 0 && e.x <= 1 && e.y >= 0 && e.y <= 1)) return fail(verb + " coordinates must be within [0,1]");
      // The pointer is optional. A failed read sets the stream's fail state and may store 0, so
      // the state is cleared for the trailing-text check below and the id is put back to -1.
      if (!(ls >> e.pointer)) {
        ls.clear();
        e.pointer = -1;
      }
    } else if (verb == "release") {
      e.kind = ScriptEvent::Kind::Release;
    } else if (verb == "frame") {
      e.kind = ScriptEvent::Kind::Frame;
      // Any length a real frame can take: a stalled or suspended machine gives frames of seconds
      // or hours, and a recording of one must still replay. A week bounds what a replay mixes.
      constexpr double kLongestFrame = 7 * 24 * 3600.0;
      if (!(ls >> e.dt) || !std::isfinite(e.dt) || e.dt < 0 || e.dt > kLongestFrame)
        return fail("frame needs a duration from 0 to 604800 seconds (a week)");
    } else if (verb == "press") {
      e.kind = ScriptEvent::Kind::Press;
      if (!(ls >> e.text)) return fail("press needs an element path");
    } else if (verb == "key") {
      e.kind = ScriptEvent::Kind::Key;
      if (!(ls >> e.text)) return fail("key needs a key name");
    } else if (verb == "pause") {
      e.kind = ScriptEvent::Kind::Pause;
    } else if (verb == "resume") {
      e.kind = ScriptEvent::Kind::Resume;
    } else if (verb == "quit") {
      e.kind = ScriptEvent::Kind::Quit;
      std::string when;
      if (ls >> when) {
        if (when != "transition") return fail("quit takes nothing or \"transition\", not \"" + Excerpt(when) + "\"");
        e.kind = ScriptEvent::Kind::QuitInTransition;
      }
    } else if (verb == "resize") {
      e.kind = ScriptEvent::Kind::Resize;
      std::string size;
      char x = 0, rest = 0;
      // Exactly three conversions are wanted: "540x960" gives 540, 'x' and 960, while "540x960p"
      // also fills rest, makes four and is refused.
      if (!(ls >> size) || std::sscanf(size.c_str(), "%d%c%d%c", &e.width, &x, &e.height, &rest) != 3 || x != 'x' ||
          e.width < 64 || e.height < 64 || e.width > 8192 || e.height > 8192)
        return fail("resize needs a size such as 540x960 (64 to 8192 each way)");
    } else {
      return fail("unknown event \"" + Excerpt(verb) + "\"");
    }
    std::string extra;
    if (ls >> extra) return fail("unexpected \"" + Excerpt(extra) + "\" at the end of the line");
    out.push_back(e);
  }
  // A stable sort keeps events with equal times in file order, so a down and an up at the same
  // second are not swapped.
  std::stable_sort(out.begin(), out.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
  return true;
}

bool LoadScript(const std::string& path, std::vector<ScriptEvent>& out, std::string& error) {
  std::string text;
  return ReadInputFile(path, text, error) && ParseScript(text, path, out, error);
}

}  // namespace bf::app
