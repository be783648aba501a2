#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace bf {

// Fields of the runner's --state-out snapshot. Modules add a named provider once; the runner
// asks all of them at exit.
class StateReport {
 public:
  using Provider = std::function<nlohmann::json()>;
  static void Set(const std::string& key, Provider p);
  static void Remove(const std::string& key);
  static nlohmann::json Collect();
  static void Clear();
};

}  // namespace bf
