#pragma once
#include <functional>
#include <string>
#include <vector>

namespace bf {
class SceneObject;
}

// The operations interface controls may call by name from scene data. A call is "Name" or
// "Name(argument)"; the argument (or the control's value when none is written) reaches the
// operation as text.
class UiActions {
 public:
  using Fn = std::function<void(bf::SceneObject* sender, const std::string& arg)>;

  static void Register(const std::string& name, Fn fn);
  static bool Has(const std::string& name);
  // Runs one call; an unknown name or a malformed call is logged as an error.
  static void Run(const std::string& call, bf::SceneObject* sender, const std::string& value = {});
  // Splits "Name(arg)" into its parts; false when malformed.
  static bool Parse(const std::string& call, std::string& name, std::string& arg);
  static std::vector<std::string> Names();

  // "true"/"1" and "false"/"0"; anything else reads as false.
  static bool ArgBool(const std::string& arg);
};
