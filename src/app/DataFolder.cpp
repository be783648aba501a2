/*
 * Proves a folder usable by creating it and then a uniquely named probe file inside, because
 * creation also succeeds for an existing folder that cannot be written.
 */
#include "app/DataFolder.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bf::app {

std::optional<std::string> CheckDataFolder(const std::filesystem::path& folder) {
  // An empty path passes without touching the disk.
  if (folder.empty()) return std::nullopt;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return folder.string() + ": cannot create the data folder: " + ec.message();
  std::string probe = (folder / ".write-test-XXXXXX").string();
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return folder.string() + ": the data folder cannot be written: " + std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return std::nullopt;
}

}  // namespace bf::app
