#pragma once
#include <string>
#include <utility>
#include <vector>

// Damaged save files are never overwritten: before a fresh record (or a newer generation) can
// replace them they are renamed to <save file>.damaged-<UTC date and time>, with the checksums
// the settings held for them in <save file>.damaged-<date>.MD5 ("key value" lines), so a person
// can still recover them. Only the last kKept such copies are kept.
class SaveQuarantine {
 public:
  static constexpr int kKept = 3;

  // Moves each (file, suffix) to <savePath>.damaged-<date><suffix> and writes the checksum file
  // from the stored settings' values of `checksumKeys`. Returns the text to append to the log
  // line that reports the damage ("; moved aside as ..." or why that failed).
  static std::string MoveAside(const std::string& savePath, const std::vector<std::pair<std::string, std::string>>& files,
                               const std::vector<std::string>& checksumKeys);

  // The dates of the copies kept beside `savePath`, oldest first.
  static std::vector<std::string> Copies(const std::string& savePath);
};
