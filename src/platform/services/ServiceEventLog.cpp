/*
 * Sends each event to a file and to memory; queries read only the memory copy. The path is worked
 * out per append, so a new data folder takes effect with the next event.
 */
#include "platform/services/ServiceEventLog.h"

#include <fstream>

#include "platform/io/Application.h"

namespace bf {

std::filesystem::path ServiceEventLog::FilePath() const { return Application::PersistentDataPath() / fileName_; }

void ServiceEventLog::Append(nlohmann::json event) {
  std::error_code ec;
  const auto path = FilePath();
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::app | std::ios::binary);
  if (out) out << event.dump() << '\n';
  events_.push_back(std::move(event));
}

// Events must be JSON objects, since value() throws on other types.
std::vector<nlohmann::json> ServiceEventLog::Named(const std::string& name) const {
  std::vector<nlohmann::json> out;
  for (auto& e : events_)
    if (e.value("event", std::string()) == name) out.push_back(e);
  return out;
}

}  // namespace bf
