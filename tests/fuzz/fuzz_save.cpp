// Fuzzes the save loader: whatever is in the save file, loading yields a record or nothing.
// The first input byte picks what the rest is:
//   0: the whole file, in the layered form (its checksum is stored, so the layers are reached)
//   1: the whole file, in the plain-text form
//   2: the JSON text inside valid layers (reaches the record reader)
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "persistence/TandrelPlayerData.h"
#include "persistence/Utilities.h"
#include "platform/io/Application.h"
#include "platform/io/Digest.h"
#include "platform/io/ObjectSerializer.h"
#include "platform/services/Prefs.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path dir = [] {
    // tmpfs when there is one: a damaged save is moved aside, and every move syncs.
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    auto d = base / ("bf-fuzz-save-" + std::to_string(getpid()));
    std::filesystem::create_directories(d / "Save");
    bf::Application::SetPersistentDataPath(d);
    Utilities::SetSavePath((d / "Save").string());
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::filesystem::path file = Folder() / "Save" / "PlayerData.cup";
  const int mode = data[0] % 3;
  std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
  if (mode == 2) {
    const auto inner = bf::SerializeText(body);
    const auto outer = bf::SerializeText(bf::Base64Encode(inner));
    body.assign(outer.begin(), outer.end());
  }
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << body;
  }
  Utilities::DataSaveType = mode == 1 ? Utilities::ESaveTypes::Readable : Utilities::ESaveTypes::Unreadable;
  bf::Prefs::SetString("PlayerDataMD5", Utilities::ChecksumOf(body));
  auto record = Utilities::LoadJsonData<TandrelPlayerData>("PlayerData", std::nullopt, std::nullopt, true);
  if (record) {
    // A loaded record must write back and read again.
    nlohmann::json j;
    to_json(j, *record);
    TandrelPlayerData again;
    from_json(nlohmann::json::parse(j.dump()), again);
    (void)Utilities::GenerateUniqueId(again);
  }
  // A checked file that is no record is moved aside like any damaged save; clear the copies so
  // they do not pile up over millions of inputs.
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(Folder() / "Save", ec))
    if (e.path().filename().string().find(".damaged-") != std::string::npos) std::filesystem::remove(e.path(), ec);
  return 0;
}
