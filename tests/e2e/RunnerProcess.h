#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Runs the balloon-flight binary and captures what it printed.
struct RunResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};
RunResult RunGame(const std::vector<std::string>& args);
// Any program, found on the PATH when the name has no slash.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args);

// A fresh folder under the system's temp folder, removed at the end of the test.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  std::string Write(const std::string& name, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

nlohmann::json ReadJson(const std::filesystem::path& file);

// How many lines of a run's output hold the fragment.
int LinesWith(const std::string& text, const std::string& fragment);
