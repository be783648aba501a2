#pragma once
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace bf {

enum class LogLevel { Info, Warning, Error };

// The engine's debug log. One global on/off switch (errors always pass), optional file output and
// listeners that tests use to read what was logged. The file, when one is open, gets every line
// whatever the switch says.
class Log {
 public:
  static void Write(LogLevel level, std::string_view text);
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  // A warning the player must see: on the terminal even while the switch is off, yet not an error
  // (a skipped log, a refused file in the data folder).
  static void Notice(std::string_view text) { Write(LogLevel::Warning, text, true); }
  static void Write(LogLevel level, std::string_view text, bool evenWhenOff);

  static void SetEnabled(bool on);
  static bool Enabled();
  static bool OpenFile(const std::string& path);
  static void CloseFile();
  // Why the log file stopped taking lines (a full disk, a closed device), empty while it takes
  // them. The first failure is kept; the file is written to no more.
  static std::string FileError();
  static void SetEcho(bool toStderr);

  using Listener = std::function<void(LogLevel, std::string_view)>;
  static int AddListener(Listener l);
  static void RemoveListener(int id);
  static int ErrorCount();
  static void ResetErrorCount();
};

// Captures every line logged while it lives; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& Lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<std::string> lines_;
};

}  // namespace bf
