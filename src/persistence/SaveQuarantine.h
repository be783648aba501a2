#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Damaged save files are never overwritten: before a fresh record (or a newer generation) can
// replace them they are renamed to <save file>.damaged-<UTC date and time>, with the checksums
// known for them in <save file>.damaged-<date>.MD5 ("key value" lines), so a person can still
// recover them. The last kKept copies are kept, and an older one too while it holds progress the
// current record lacks (Prune).
class SaveQuarantine {
 public:
  static constexpr int kKept = 3;

  // Moves each (file, suffix) that exists to <savePath>.damaged-<date><suffix> and writes the
  // checksum file from `sums` (key, value). Returns the text to append to the log line that
  // reports the damage ("; moved aside as ..." or why that failed); `moved` tells which.
  static std::string MoveAside(const std::string& savePath, const std::vector<std::pair<std::string, std::string>>& files,
                               const std::vector<std::pair<std::string, std::string>>& sums, bool* moved = nullptr);

  // The dates of the copies kept beside `savePath`, oldest first (two in one second are
  // "<date>", "<date>-2", ...).
  static std::vector<std::string> Copies(const std::string& savePath);

  // Deletes the copies older than the last kKept unless `holdsMore` says that one of a copy's
  // files (their bytes) holds progress the current record lacks.
  static void Prune(const std::string& savePath,
                    const std::function<bool(const std::vector<std::string>& fileBytes)>& holdsMore);
};
