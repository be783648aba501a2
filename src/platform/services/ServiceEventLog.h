#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bf {

// What a desktop service stand-in received: kept in memory for tests and appended as one JSON
// object per line to <persistent data folder>/<fileName> for end-to-end checks. A write failure
// is ignored (the events stay in memory): losing a log line must not stop the game.
class ServiceEventLog {
 public:
  explicit ServiceEventLog(std::string fileName) : fileName_(std::move(fileName)) {}
  void Append(nlohmann::json event);
  const std::vector<nlohmann::json>& Events() const { return events_; }
  // Events whose "event" field equals name.
  std::vector<nlohmann::json> Named(const std::string& name) const;
  void Clear() { events_.clear(); }
  std::filesystem::path FilePath() const;

 private:
  std::string fileName_;
  std::vector<nlohmann::json> events_;
};

}  // namespace bf
