#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace bf {

// The engine's small key-value settings store: text, 32-bit integer and float values under text
// keys, persisted as one JSON file that is replaced atomically on every save:
//   {"format": 1, "values": {"Music": {"type": "int", "value": 1}, ...}}
// Non-finite floats are written as the strings "nan", "inf" and "-inf" (JSON has no such numbers).
// The file is read once at construction. A missing file is an empty store; an unreadable or
// corrupt one is also an empty store, with the reason in LoadError() (single bad entries are
// skipped the same way). Reading a key as the wrong type gives the caller's default.
// Saving happens on Save() and, when something changed since, on destruction.
class SettingsStore {
 public:
  static constexpr std::string_view kDefaultFileName = "settings.json";

  explicit SettingsStore(std::filesystem::path folder,
                         std::string fileName = std::string(kDefaultFileName));
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  bool Has(std::string_view key) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;

  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void Delete(std::string_view key);
  void DeleteAll();

  // Writes the file (creating the folder) when anything changed or the file is missing or was
  // unreadable. False on failure, with the reason in LastError(); the values stay in memory.
  // An injected AtomicFileKilled passes through.
  bool Save();

  // On by default; off, pending changes are dropped when the store goes away.
  void SetSaveOnDestroy(bool on) { saveOnDestroy = on; }

  bool IsDirty() const { return dirty; }
  size_t Count() const { return values.size(); }
  const std::filesystem::path& FilePath() const { return filePath; }
  const std::string& LoadError() const { return loadError; }
  const std::string& LastError() const { return lastError; }

 private:
  using Value = std::variant<std::string, int, float>;
  void Load();
  void Put(std::string_view key, Value value);

  std::filesystem::path folder;
  std::filesystem::path filePath;
  std::map<std::string, Value, std::less<>> values;
  bool dirty = false;
  bool saveOnDestroy = true;
  bool fileInSync = false;
  std::string loadError;
  std::string lastError;
};

}  // namespace bf
