#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace bf::app {

// Makes the data folder when it is missing and tries a write in it. Nothing when it is usable,
// else why not ("<folder>: cannot create the data folder: ..." or "... cannot be written: ...").
std::optional<std::string> CheckDataFolder(const std::filesystem::path& folder);

}  // namespace bf::app
