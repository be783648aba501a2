#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The files of one save key as Utilities.h describes them: the save, its previous generation,
// the checksums in both stores, the crash-safe order of a write and the choice of the
// generation a load takes (damaged files moved aside, one line for what was done).
namespace savefiles {

// Whether a generation's bytes hold what the caller can use; fills why when they do not.
using Accept = std::function<bool(const std::string& bytes, std::string* why)>;

// Throws std::runtime_error on any failure (the stored checksums then still verify what is on
// disk); an injected AtomicFileKilled passes through.
void WriteSaveFile(const std::string& folder, const std::string& path, const std::string& key, std::string_view bytes,
                   bool useChecksum);
// The bytes of the generation to load, or nothing.
std::optional<std::string> ReadSaveFile(const std::string& folder, const std::string& path, const std::string& key,
                                        bool useChecksum, const Accept& accept);
// Forgets the damaged files held back from saving (a new process, in tests).
void ForgetHeldBack();

}  // namespace savefiles
