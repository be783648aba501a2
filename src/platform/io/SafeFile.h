#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace bf {

// Files the game writes into its data folder are opened without following a link in their place
// (a link to a system file must not be appended to), and only regular files are used: a folder, a
// FIFO or a device where a log should be is refused instead of hanging or spreading the damage.

// Opens path for appending, creating it (mode 0644) when missing. Returns the descriptor, or -1 with
// `why` saying what is in the way ("is a symbolic link", "is a folder", ...) and `inTheWay` set when
// something other than a regular file holds the name.
int OpenForAppendNoFollow(const std::filesystem::path& path, std::string& why, bool* inTheWay = nullptr);

// What is at path when it is not a regular file, read without following a link: "is a symbolic
// link", "is a folder", "is a FIFO", "is a device", "is a socket"; nullopt for a regular file or
// nothing at all.
std::optional<std::string> NotRegularFile(const std::filesystem::path& path);

// Reads a regular file of at most maxBytes. A FIFO, a device or a folder is refused at once (a
// FIFO with no writer would block forever), and so is a larger file, without reading it all.
// On failure returns nullopt with `why` set ("is a FIFO, not a regular file", "is larger than
// 16 MB", "cannot be read: ..."), to be put after the file's name.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, uint64_t maxBytes, std::string& why);

// "16 MB", "512 KB", "300 bytes": a limit as the messages show it.
std::string ByteSizeText(uint64_t bytes);

}  // namespace bf
