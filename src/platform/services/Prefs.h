#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace bf {

// The engine's stored settings reached statically: one SettingsStore file ("settings.json") in
// the persistent data folder. Values are kept in memory and written by Save(); a change of the
// persistent data folder switches to the store of the new folder (saving the old one first).
class Prefs {
 public:
  static bool HasKey(std::string_view key);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetString(std::string_view key, std::string_view value);
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes the file now. False on failure with the reason in `error`; an injected
  // AtomicFileKilled passes through.
  static bool Save(std::string* error = nullptr);

  // Forgets the in-memory values without saving them and reads the file again on next use: what
  // a restart of the process sees. Tests use it after a simulated crash.
  static void Reload();
  static std::filesystem::path FilePath();
  // Why the file could not be read at the last (re)load ("<path>: not valid JSON", ...); empty
  // when it was read or was missing.
  static std::string LoadError();
};

}  // namespace bf
