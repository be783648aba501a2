/*
 * Puts damaged save files out of the way by renaming them, and later deletes the oldest of these
 * copies. The file names are the only record kept: a copy is the group of files beside the save
 * whose names share one stamp, and FilesByCopy rebuilds that grouping from the folder at each
 * call. Copies turns it into a list of stamps by age; MoveAside looks there for a stamp not yet
 * taken, and Prune relies on the order to tell old copies from recent ones.
 */
#include "persistence/SaveQuarantine.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>

#include "platform/core/Time.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/BoundedRead.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMarker = ".damaged-";
constexpr size_t kMaxCopyBytes = 16u << 20;

// The fields run from year to second at fixed width, so comparing stamps as text compares them by
// time. The format must stay free of '.' and '-', because StampOf cuts at the first and Older at
// the second.
std::string UtcStamp() {
  const std::time_t t = std::chrono::system_clock::to_time_t(bf::WallClock::Now());
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// The date part of a copy's file name, or empty when the name is not one of our copies.
std::string StampOf(const std::string& name, const std::string& base) {
  const std::string prefix = base + std::string(kMarker);
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return {};
  const std::string rest = name.substr(prefix.size());
  // Cuts off the suffix: "<date>-2.prev" and "<date>-2.MD5" both give "<date>-2" and so land in
  // one copy. Without a dot the whole rest is the stamp.
  return rest.substr(0, rest.find('.'));
}

// Oldest first: by date, then by the number of a second copy within the same second.
bool Older(const std::string& a, const std::string& b) {
  auto split = [](const std::string& s) {
    const size_t dash = s.find('-');
    const std::string date = s.substr(0, dash);
    // A stamp without a number counts as 1 and sorts before "<date>-2".
    long n = 1;
    if (dash != std::string::npos) n = std::strtol(s.c_str() + dash + 1, nullptr, 10);
    return std::pair{date, n};
  };
  return split(a) < split(b);
}

// Every file of each copy, by date.
std::map<std::string, std::vector<fs::path>> FilesByCopy(const std::string& savePath) {
  const fs::path p(savePath);
  const std::string base = p.filename().string();
  std::map<std::string, std::vector<fs::path>> out;
  std::error_code ec;
  for (fs::directory_iterator it(p.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    std::string s = StampOf(it->path().filename().string(), base);
    if (!s.empty()) out[s].push_back(it->path());
  }
  return out;
}

}  // namespace

std::vector<std::string> SaveQuarantine::Copies(const std::string& savePath) {
  std::vector<std::string> stamps;
  for (auto& [stamp, files] : FilesByCopy(savePath)) stamps.push_back(stamp);
  // The map yields text order, which would put "<date>-10" before "<date>-2".
  std::sort(stamps.begin(), stamps.end(), Older);
  return stamps;
}

std::string SaveQuarantine::MoveAside(const std::string& savePath,
                                      const std::vector<std::pair<std::string, std::string>>& files,
                                      const std::vector<std::pair<std::string, std::string>>& sums, bool* moved) {
  if (moved) *moved = false;
  std::vector<std::pair<std::string, std::string>> present;
  for (const auto& f : files)
    if (bf::PathKind(f.first) != "missing") present.push_back(f);
  // Nothing stands in the way of a new save, so this counts as moved, with no text for the log.
  if (present.empty()) {
    if (moved) *moved = true;
    return {};
  }
  std::error_code ec;
  // Two damaged loads within one second keep both copies.
  const std::string now = UtcStamp();
  std::string stamp = now;
  const std::vector<std::string> existing = Copies(savePath);
  for (int n = 2; std::find(existing.begin(), existing.end(), stamp) != existing.end(); ++n)
    stamp = now + "-" + std::to_string(n);
  const std::string aside = savePath + std::string(kMarker) + stamp;

  std::string text;
  for (const auto& [k, v] : sums) text += k + " " + v + "\n";
  std::string why;
  // Written before any rename, so a failure here leaves every damaged file under its own name.
  if (!bf::WriteFileAtomic(aside + ".MD5", text, &why)) return "; could not move it aside: " + why;
  std::string names;
  for (const auto& [file, suffix] : present) {
    // After a failure part-way, the files already renamed stay so and `moved` stays false. A
    // repeated call with the same list skips them, since they are missing at their old paths.
    fs::rename(file, aside + suffix, ec);
    if (ec) return "; could not move " + file + " aside: " + ec.message();
    names += (names.empty() ? "" : ", ") + fs::path(aside + suffix).filename().string();
  }
  if (moved) *moved = true;
  return "; moved aside as " + names;
}

void SaveQuarantine::Prune(const std::string& savePath,
                           const std::function<bool(const std::vector<std::string>& fileBytes)>& holdsMore) {
  auto byCopy = FilesByCopy(savePath);
  std::vector<std::string> stamps = Copies(savePath);
  if (stamps.size() <= static_cast<size_t>(kKept)) return;
  // Leaves only the candidates for deletion: of 5 copies with kKept 3, the 2 oldest.
  stamps.resize(stamps.size() - kKept);
  for (const std::string& stamp : stamps) {
    const std::vector<fs::path>& paths = byCopy[stamp];
    std::vector<std::string> contents;
    // The checksum file holds no progress, so `holdsMore` is not given it; a file that cannot be
    // read is left out too.
    for (const fs::path& f : paths)
      if (f.extension() != ".MD5")
        if (auto bytes = bf::ReadStateFile(f, kMaxCopyBytes)) contents.push_back(std::move(*bytes));
    if (holdsMore && holdsMore(contents)) continue;
    std::error_code ec;
    for (const fs::path& f : paths) fs::remove(f, ec);  // a copy's files, never a folder's content
  }
}
