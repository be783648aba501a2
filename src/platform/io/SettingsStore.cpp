/*
 * Keeps typed settings in a sorted map, filled once from a JSON file at construction and written
 * back whole. Lookups read only the map, and the setters funnel through one routine that marks the
 * store dirty when a value really changes. Two flags steer saving: one says memory has changed,
 * the other that the file held exactly what memory holds when last read or written. Save writes
 * unless the first is clear and the second set, while destruction looks at the first alone.
 */
#include "platform/io/SettingsStore.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/io/AtomicFile.h"
#include "platform/io/BoundedRead.h"

namespace bf {
namespace {

constexpr int kFormat = 1;
// A settings file is a few hundred bytes; anything this large is damage, not settings.
constexpr size_t kMaxFileBytes = 1 << 20;

// JSON numbers cannot hold NaN or infinity, so these become strings that FloatFromJson maps back.
nlohmann::json FloatToJson(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  return f;
}

bool FloatFromJson(const nlohmann::json& j, float* out) {
  // Integer numbers pass too, so a hand-edited 1 under type "float" loads as 1.0.
  if (j.is_number()) {
    *out = j.get<float>();
    return true;
  }
  if (!j.is_string()) return false;
  const auto& s = j.get_ref<const std::string&>();
  if (s == "nan")
    *out = std::numeric_limits<float>::quiet_NaN();
  else if (s == "inf")
    *out = std::numeric_limits<float>::infinity();
  else if (s == "-inf")
    *out = -std::numeric_limits<float>::infinity();
  else
    return false;
  return true;
}

}  // namespace

// The path is built from the member folder, not the moved-from parameter; this relies on folder
// being declared before filePath.
SettingsStore::SettingsStore(std::filesystem::path folderPath, std::string fileName)
    : folder(std::move(folderPath)), filePath(folder / fileName) {
  Load();
}

SettingsStore::~SettingsStore() {
  // A store that merely failed to load is not dirty, so destroying it leaves the damaged file
  // untouched.
  if (!dirty || !saveOnDestroy) return;
  try {
    Save();
  } catch (...) {
    // A destructor has nowhere to report to; the explicit Save() path is the checked one.
  }
}

void SettingsStore::Load() {
  std::string why;
  auto text = ReadStateFile(filePath, kMaxFileBytes, &why);
  if (!text) {
    // No text and no reason means there is nothing to report: the store starts empty, and
    // fileInSync stays false so that an explicit Save creates the file.
    if (!why.empty()) loadError = filePath.string() + ": " + why;
    return;
  }
  // With exceptions turned off, a syntax error yields a discarded value instead of a throw out of
  // the constructor.
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded()) {
    loadError = filePath.string() + ": not valid JSON";
    return;
  }
  if (!doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) {
    loadError = filePath.string() + ": no \"values\" object";
    return;
  }
  std::string skipped;
  for (const auto& [key, entry] : doc["values"].items()) {
    bool ok = false;
    if (entry.is_object() && entry.contains("type") && entry.contains("value") &&
        entry["type"].is_string()) {
      const auto& type = entry["type"].get_ref<const std::string&>();
      const auto& v = entry["value"];
      if (type == "string" && v.is_string()) {
        values[key] = v.get<std::string>();
        ok = true;
      } else if (type == "int" && v.is_number_integer()) {
        // Range is checked before narrowing. 3000000000 parses as unsigned, exceeds 2147483647 and
        // is skipped rather than wrapping negative; the unsigned branch also keeps values above
        // the int64 range from being misread.
        if (v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                                   : (v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                      v.get<int64_t>() <= std::numeric_limits<int>::max())) {
          values[key] = static_cast<int>(v.get<int64_t>());
          ok = true;
        }
      } else if (type == "float") {
        float f = 0;
        if (FloatFromJson(v, &f)) {
          values[key] = f;
          ok = true;
        }
      }
    }
    if (!ok) skipped += (skipped.empty() ? "" : ", ") + key;
  }
  // Good entries stay loaded, but fileInSync remains false, so the next Save rewrites the file
  // without the skipped ones.
  if (!skipped.empty()) {
    loadError = filePath.string() + ": skipped unreadable entries: " + skipped;
    return;
  }
  fileInSync = true;
}

bool SettingsStore::Has(std::string_view key) const { return values.find(key) != values.end(); }

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values.find(key);
  if (it != values.end()) {
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  }
  return std::string(defaultValue);
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = values.find(key);
  if (it != values.end()) {
    if (auto* i = std::get_if<int>(&it->second)) return *i;
  }
  return defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values.find(key);
  if (it != values.end()) {
    if (auto* f = std::get_if<float>(&it->second)) return *f;
  }
  return defaultValue;
}

// An equal value of the same type leaves the store clean. The type index is compared first, so
// changing int 1 to float 1.0 counts as a change and std::get never meets the wrong alternative.
void SettingsStore::Put(std::string_view key, Value value) {
  auto it = values.find(key);
  if (it == values.end()) {
    values.emplace(std::string(key), std::move(value));
  } else {
    // Compare bits for floats so that NaN does not count as a change every time.
    bool same = it->second.index() == value.index() &&
                (std::holds_alternative<float>(value)
                     ? std::memcmp(&std::get<float>(it->second), &std::get<float>(value),
                                   sizeof(float)) == 0
                     : it->second == value);
    if (same) return;
    it->second = std::move(value);
  }
  dirty = true;
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  Put(key, std::string(value));
}
void SettingsStore::SetInt(std::string_view key, int value) { Put(key, value); }
void SettingsStore::SetFloat(std::string_view key, float value) { Put(key, value); }

void SettingsStore::Delete(std::string_view key) {
  auto it = values.find(key);
  if (it == values.end()) return;
  values.erase(it);
  dirty = true;
}

void SettingsStore::DeleteAll() {
  if (values.empty()) return;
  values.clear();
  dirty = true;
}

bool SettingsStore::Save() {
  // The second flag matters after a failed or partial load: nothing is dirty, yet the file still
  // needs writing.
  if (!dirty && fileInSync) return true;
  nlohmann::json entries = nlohmann::json::object();
  for (const auto& [key, value] : values) {
    if (auto* s = std::get_if<std::string>(&value)) {
      entries[key] = {{"type", "string"}, {"value", *s}};
    } else if (auto* i = std::get_if<int>(&value)) {
      entries[key] = {{"type", "int"}, {"value", *i}};
    } else {
      entries[key] = {{"type", "float"}, {"value", FloatToJson(std::get<float>(value))}};
    }
  }
  nlohmann::json doc = {{"format", kFormat}, {"values", std::move(entries)}};
  std::string text;
  try {
    // Keys are arbitrary text; invalid UTF-8 is replaced rather than failing the whole save.
    text = doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
  } catch (const std::exception& e) {
    lastError = e.what();
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    lastError = folder.string() + ": " + ec.message();
    return false;
  }
  if (PathKind(filePath) == "directory") {
    // A folder where the file belongs would refuse every save: move it aside, never delete it.
    std::filesystem::path aside = filePath.string() + ".damaged";
    // Finds a free name: with ".damaged" and ".damaged-2" taken, the folder becomes ".damaged-3".
    for (int n = 2; PathKind(aside) != "missing"; ++n) aside = filePath.string() + ".damaged-" + std::to_string(n);
    std::filesystem::rename(filePath, aside, ec);
    if (ec) {
      lastError = filePath.string() + " is a directory and cannot be moved aside: " + ec.message();
      return false;
    }
  }
  // Flags change only after a successful write, so a failure leaves pending changes dirty for a
  // later Save or the destructor to retry.
  if (!WriteFileAtomic(filePath, text, &lastError)) return false;
  lastError.clear();
  dirty = false;
  fileInSync = true;
  return true;
}

}  // namespace bf
