/*
 * Renames damaged save files to stamped names beside the save and prunes older copies. A stamp
 * ties the files of one copy together: StampOf cuts it out of a file name, and Copies collects the
 * distinct stamps of a directory. MoveAside picks an unused stamp, writes the checksums, renames
 * the files and then prunes; a failed write or rename ends it with a text for the log.
 */
#include "persistence/SaveQuarantine.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <set>

#include "platform/core/Time.h"
#include "platform/io/AtomicFile.h"
#include "platform/services/Prefs.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMarker = ".damaged-";

std::string UtcStamp() {
  const std::time_t t = std::chrono::system_clock::to_time_t(bf::WallClock::Now());
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  // Fixed-width fields from year down to second make text order the same as time order, which
  // Copies relies on.
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// The date part of a copy's file name, or empty when the name is not one of our copies.
std::string StampOf(const std::string& name, const std::string& base) {
  const std::string prefix = base + std::string(kMarker);
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return {};
  const std::string rest = name.substr(prefix.size());
  // Cuts at the first dot: "a.cup.damaged-20240305T140709Z.MD5" gives "20240305T140709Z" for base
  // "a.cup".
  return rest.substr(0, rest.find('.'));
}

}  // namespace

std::vector<std::string> SaveQuarantine::Copies(const std::string& savePath) {
  const fs::path p(savePath);
  const std::string base = p.filename().string();
  // A copy has several files with one stamp; the set counts it once.
  std::set<std::string> stamps;
  std::error_code ec;
  for (fs::directory_iterator it(p.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    std::string s = StampOf(it->path().filename().string(), base);
    if (!s.empty()) stamps.insert(std::move(s));
  }
  return {stamps.begin(), stamps.end()};
}

std::string SaveQuarantine::MoveAside(const std::string& savePath,
                                      const std::vector<std::pair<std::string, std::string>>& files,
                                      const std::vector<std::string>& checksumKeys) {
  if (files.empty()) return {};
  std::error_code ec;
  // Two damaged loads within one second keep both copies.
  std::string stamp = UtcStamp();
  const std::vector<std::string> existing = Copies(savePath);
  for (int n = 2; std::find(existing.begin(), existing.end(), stamp) != existing.end(); ++n)
    stamp = UtcStamp() + "-" + std::to_string(n);
  const std::string aside = savePath + std::string(kMarker) + stamp;

  std::string sums;
  for (const std::string& k : checksumKeys)
    if (bf::Prefs::HasKey(k)) sums += k + " " + bf::Prefs::GetString(k) + "\n";
  std::string why;
  // Written before the first rename, so a failure here leaves the damaged files where they were.
  if (!bf::WriteFileAtomic(aside + ".MD5", sums, &why)) return "; could not move it aside: " + why;
  for (const auto& [file, suffix] : files) {
    fs::rename(file, aside + suffix, ec);
    // Files renamed before the failing one stay aside, and pruning is skipped.
    if (ec) return "; could not move " + file + " aside: " + ec.message();
  }

  std::vector<std::string> copies = Copies(savePath);
  const std::string base = fs::path(savePath).filename().string();
  if (copies.size() > static_cast<size_t>(kKept)) {
    const std::set<std::string> old(copies.begin(), copies.end() - kKept);
    std::vector<fs::path> doomed;
    // Collects first and deletes afterwards, since removing entries during a directory walk has
    // unspecified effects on it. Other files give an empty stamp, which old never holds.
    for (fs::directory_iterator it(fs::path(savePath).parent_path(), ec), end; !ec && it != end; it.increment(ec))
      if (old.count(StampOf(it->path().filename().string(), base))) doomed.push_back(it->path());
    for (const fs::path& f : doomed) fs::remove(f, ec);
  }
  return "; moved aside as " + fs::path(aside).filename().string();
}
