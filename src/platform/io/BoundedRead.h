#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace bf {

// A file the game keeps its own state in (the save, its checksums, the settings, the reminders):
// the whole of a regular file of at most `maxBytes`, read without following a symbolic link at
// the path itself (unlike ReadRegularFile of SafeFile.h, which reads files a user names) and
// without waiting on a FIFO or device. Nothing when it is missing, is not a
// regular file, is larger or cannot be read; `why` then says which ("is a directory",
// "is a symbolic link", "is larger than 1048576 bytes", ...; empty when missing).
std::optional<std::string> ReadStateFile(const std::filesystem::path& path, size_t maxBytes,
                                           std::string* why = nullptr);

// What stands at the path, not following a link: "missing", "file", "directory", "link", "other".
std::string_view PathKind(const std::filesystem::path& path);

}  // namespace bf
