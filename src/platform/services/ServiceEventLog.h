#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bf {

// What a desktop service stand-in received: kept in memory for tests and appended as one JSON
// object per line to <persistent data folder>/<fileName> for end-to-end checks. A write failure
// is ignored (the events stay in memory): losing a log line must not stop the game.
//
// Bounded on both sides: a file that would grow past kMaxFileBytes is moved to <fileName>.prev
// (one previous generation is kept) and a new one started; memory keeps the last kMaxEvents.
// The file is opened without following links and only as a regular file: a link in its place is
// removed and the log started afresh, anything else there (a folder, a FIFO) is left alone and the
// log skipped; either says so in one line, once.
class ServiceEventLog {
 public:
  static constexpr uint64_t kMaxFileBytes = 1 << 20;
  static constexpr size_t kMaxEvents = 10000;

  explicit ServiceEventLog(std::string fileName) : fileName_(std::move(fileName)) {}
  void Append(nlohmann::json event);
  const std::vector<nlohmann::json>& Events() const { return events_; }
  // Events whose "event" field equals name.
  std::vector<nlohmann::json> Named(const std::string& name) const;
  void Clear() {
    events_.clear();
    warned_ = false;
  }
  std::filesystem::path FilePath() const;
  // The file's cap, lowered by tests so that a rotation is quick to reach.
  void SetMaxFileBytes(uint64_t bytes) { maxFileBytes_ = bytes; }

 private:
  void WriteLine(const std::string& line);
  void WarnOnce(const std::string& text);

  std::string fileName_;
  std::vector<nlohmann::json> events_;
  uint64_t maxFileBytes_ = kMaxFileBytes;
  bool warned_ = false;
};

}  // namespace bf
