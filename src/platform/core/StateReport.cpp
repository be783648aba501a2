/*
 * Keeps named callbacks in one shared map and, on request, calls each to build a JSON object with
 * one field per name.
 */
#include "platform/core/StateReport.h"

#include <map>

#include "platform/core/Log.h"

namespace bf {
namespace {
std::map<std::string, StateReport::Provider>& Providers() {
  static std::map<std::string, StateReport::Provider> p;
  return p;
}
}  // namespace

void StateReport::Set(const std::string& key, Provider p) { Providers()[key] = std::move(p); }
void StateReport::Remove(const std::string& key) { Providers().erase(key); }
void StateReport::Clear() { Providers().clear(); }

nlohmann::json StateReport::Collect() {
  nlohmann::json j = nlohmann::json::object();
  for (auto& [key, fn] : Providers()) {
    try {
      j[key] = fn();
    } catch (const std::exception& e) {
      Log::Error("state field " + key + ": " + e.what());
      // A provider that throws a standard exception costs only its own field, which becomes null;
      // the others are still collected.
      j[key] = nullptr;
    }
  }
  return j;
}

}  // namespace bf
