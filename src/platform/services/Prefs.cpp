/*
 * Forwards static settings calls to one SettingsStore, created on first use and replaced by Store
 * when a call finds that the persistent data folder has changed.
 */
#include "platform/services/Prefs.h"

#include <memory>

#include "platform/io/Application.h"
#include "platform/io/SettingsStore.h"

namespace bf {
namespace {

std::unique_ptr<SettingsStore>& StoreSlot() {
  static std::unique_ptr<SettingsStore> store;
  return store;
}

SettingsStore& Store() {
  auto& s = StoreSlot();
  const std::filesystem::path folder = Application::PersistentDataPath();
  if (s && s->FilePath().parent_path() != folder) s.reset();  // saves pending changes of the old folder
  if (!s) s = std::make_unique<SettingsStore>(folder);
  return *s;
}

}  // namespace

bool Prefs::HasKey(std::string_view key) { return Store().Has(key); }
std::string Prefs::GetString(std::string_view key, std::string_view d) { return Store().GetString(key, d); }
int Prefs::GetInt(std::string_view key, int d) { return Store().GetInt(key, d); }
float Prefs::GetFloat(std::string_view key, float d) { return Store().GetFloat(key, d); }
void Prefs::SetString(std::string_view key, std::string_view v) { Store().SetString(key, v); }
void Prefs::SetInt(std::string_view key, int v) { Store().SetInt(key, v); }
void Prefs::SetFloat(std::string_view key, float v) { Store().SetFloat(key, v); }
void Prefs::DeleteKey(std::string_view key) { Store().Delete(key); }
void Prefs::DeleteAll() { Store().DeleteAll(); }

bool Prefs::Save(std::string* error) {
  // One reference serves both calls, so the error text comes from the store whose save failed.
  SettingsStore& s = Store();
  if (s.Save()) return true;
  if (error) *error = s.LastError();
  return false;
}

void Prefs::Reload() {
  auto& s = StoreSlot();
  // Destroying the store would otherwise save the unsaved values over the file that the next call
  // is meant to read afresh. With no store yet there is nothing to forget.
  if (s) s->SetSaveOnDestroy(false);
  s.reset();
}

std::filesystem::path Prefs::FilePath() { return Store().FilePath(); }
std::string Prefs::LoadError() { return Store().LoadError(); }

}  // namespace bf
