// The settings store reads a file anyone can edit: no content may crash it, a bad file is one
// line naming the file, and what it keeps saves and reads back the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/io/SettingsStore.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path dir = [] {
    // tmpfs when there is one: every save syncs the file and the folder.
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    auto d = base / ("bf-fuzz-settings-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

bool OneLineNamingTheFile(const std::string& error, const std::filesystem::path& file) {
  return error.rfind(file.string() + ": ", 0) == 0 && error.find('\n') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = Folder() / "settings.json";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::string kept;
  size_t count = 0;
  {
    bf::SettingsStore store(Folder());
    if (!store.LoadError().empty() && !OneLineNamingTheFile(store.LoadError(), file)) __builtin_trap();
    store.SetSaveOnDestroy(false);
    store.SetString("fuzz.marker", "kept");
    if (!store.Save()) __builtin_trap();
    count = store.Count();
  }
  bf::SettingsStore again(Folder());
  again.SetSaveOnDestroy(false);
  if (!again.LoadError().empty()) __builtin_trap();
  if (again.GetString("fuzz.marker") != "kept") __builtin_trap();
  if (again.Count() > count) __builtin_trap();
  return 0;
}
