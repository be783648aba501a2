/*
 * Sends each log line through one shared state: first the error count and the file, then, if the
 * switch lets it pass, the terminal and the listeners. LogCapture is itself such a listener,
 * registered for as long as it lives.
 */
#include "platform/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace bf {
namespace {
struct LogState {
  std::mutex mutex;
  bool enabled = true;
  bool echo = true;
  FILE* file = nullptr;
  std::string fileError;
  // Ids only grow, so listeners run in the order they were added and a removed id is not handed
  // out again.
  std::map<int, Log::Listener> listeners;
  int nextId = 1;
  int errors = 0;
};
LogState& State() {
  static LogState s;
  return s;
}
const char* Prefix(LogLevel l) {
  switch (l) {
    case LogLevel::Warning: return "[warn] ";
    case LogLevel::Error: return "[error] ";
    default: return "";
  }
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) { Write(level, text, false); }

void Log::Write(LogLevel level, std::string_view text, bool evenWhenOff) {
  auto& s = State();
  std::map<int, Listener> listeners;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (level == LogLevel::Error) s.errors++;
    // The file asked for by name keeps every line; the switch quiets the terminal and listeners.
    if (s.file) {
      // A view need not end in a null, hence the explicit length. Flushing each line makes a full
      // disk show up here and not at some later write.
      const bool ok = std::fprintf(s.file, "%s%.*s\n", Prefix(level), (int)text.size(), text.data()) >= 0 &&
                      std::fflush(s.file) == 0;
      if (!ok) {
        s.fileError = std::strerror(errno);
        std::fclose(s.file);
        s.file = nullptr;
      }
    }
    // With the switch off, an Info line ends here, already in the file; an Error goes on.
    if (!s.enabled && level != LogLevel::Error && !evenWhenOff) return;
    if (s.echo) std::fprintf(stderr, "%s%.*s\n", Prefix(level), (int)text.size(), text.data());
    // Listeners run from a copy after the lock is released, because one that logs or removes
    // itself would otherwise lock the same mutex twice. One removed meanwhile by another listener
    // still gets this line.
    listeners = s.listeners;
  }
  for (auto& [id, l] : listeners) l(level, text);
}

void Log::SetEnabled(bool on) { State().enabled = on; }
bool Log::Enabled() { return State().enabled; }
void Log::SetEcho(bool e) { State().echo = e; }

bool Log::OpenFile(const std::string& path) {
  auto& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.fileError.clear();
  s.file = std::fopen(path.c_str(), "w");
  if (!s.file) s.fileError = std::strerror(errno);
  return s.file != nullptr;
}

void Log::CloseFile() {
  auto& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Closing can fail too, but an earlier error is kept.
  if (s.file && std::fclose(s.file) != 0 && s.fileError.empty()) s.fileError = std::strerror(errno);
  s.file = nullptr;
}

std::string Log::FileError() {
  auto& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.fileError;
}

int Log::AddListener(Listener l) {
  auto& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  int id = s.nextId++;
  s.listeners[id] = std::move(l);
  return id;
}

void Log::RemoveListener(int id) {
  auto& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.listeners.erase(id);
}

int Log::ErrorCount() { return State().errors; }
void Log::ResetErrorCount() { State().errors = 0; }

LogCapture::LogCapture() {
  // The listener holds this object's address, so the destructor has to remove it.
  id_ = Log::AddListener([this](LogLevel, std::string_view t) { lines_.emplace_back(t); });
}
LogCapture::~LogCapture() { Log::RemoveListener(id_); }

bool LogCapture::Contains(std::string_view f) const { return Count(f) > 0; }
// Counts lines, not occurrences: a fragment found twice in one line adds one.
int LogCapture::Count(std::string_view f) const {
  int n = 0;
  for (auto& l : lines_)
    if (l.find(f) != std::string::npos) n++;
  return n;
}

}  // namespace bf
