#include "persistence/SaveGenerations.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "persistence/SaveQuarantine.h"
#include "persistence/SaveTrouble.h"
#include "persistence/Utilities.h"
#include "platform/core/Log.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/BoundedRead.h"
#include "platform/services/Prefs.h"

namespace fs = std::filesystem;
using bf::Prefs;

namespace savefiles {
namespace {

struct SaveKeys {
  std::string checksum, pending, previous;
  explicit SaveKeys(const std::string& key)
      : checksum(key + "MD5"), pending(key + "MD5Pending"), previous(key + "MD5Prev") {}
  std::vector<std::string> All() const { return {checksum, pending, previous}; }
};

// Far above any real save; a file this large is damage and is not read into memory.
constexpr size_t kMaxSaveBytes = 16u << 20;
constexpr size_t kMaxSumsBytes = 64u << 10;

std::string PreviousPath(const std::string& path) { return path + ".prev"; }
std::string SumsPath(const std::string& path) { return path + ".MD5"; }
std::string Name(const std::string& path) { return fs::path(path).filename().string(); }

std::optional<std::string> PrefOrNone(const std::string& k) {
  if (!Prefs::HasKey(k)) return std::nullopt;
  return Prefs::GetString(k);
}

// The checksums kept beside the save, as "key value" lines.
struct Sidecar {
  std::map<std::string, std::string> sums;
  std::string problem;  // empty when it was read whole
};

Sidecar ReadSidecar(const std::string& path, const SaveKeys& keys) {
  Sidecar s;
  std::string why;
  auto text = bf::ReadStateFile(SumsPath(path), kMaxSumsBytes, &why);
  if (!text) {
    s.problem = why.empty() ? "is missing" : why;
    return s;
  }
  const std::vector<std::string> known = keys.All();
  size_t at = 0;
  bool bad = false;
  while (at < text->size()) {
    size_t nl = text->find('\n', at);
    if (nl == std::string::npos) {
      bad = true;  // every line the game writes ends with a newline
      break;
    }
    const std::string line = text->substr(at, nl - at);
    at = nl + 1;
    const size_t space = line.find(' ');
    const std::string k = line.substr(0, space), v = space == std::string::npos ? "" : line.substr(space + 1);
    const bool digits = !v.empty() && v.size() <= 20 && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (std::find(known.begin(), known.end(), k) == known.end() || !digits) {
      bad = true;
      continue;
    }
    s.sums[k] = v;
  }
  if (bad || s.sums.empty()) s.problem = "is damaged";
  return s;
}

// The values the save keeps beside it: the stored settings' (they are set first at every step).
void WriteSidecar(const std::string& path, const SaveKeys& keys) {
  std::string text;
  for (const std::string& k : keys.All())
    if (auto v = PrefOrNone(k)) text += k + " " + *v + "\n";
  std::string error;
  if (!bf::WriteFileAtomic(SumsPath(path), text, &error))
    throw std::runtime_error(error.empty() ? "cannot write " + SumsPath(path) : error);
}

void CheckedPrefsSave(const std::vector<std::pair<std::string, std::optional<std::string>>>& undo) {
  std::string error;
  if (Prefs::Save(&error)) return;
  // Leave the stored checksums as they were before this step.
  for (auto& [k, v] : undo) {
    if (v)
      Prefs::SetString(k, *v);
    else
      Prefs::DeleteKey(k);
  }
  throw std::runtime_error("cannot store the checksum: " + error);
}

// One step of a save's checksums: the stored settings, then the same values beside the save.
// Either store alone verifies the save, so a crash between the two loses nothing.
void SetSums(const std::string& path, const SaveKeys& keys,
             const std::vector<std::pair<std::string, std::optional<std::string>>>& values) {
  std::vector<std::pair<std::string, std::optional<std::string>>> undo;
  for (auto& [k, v] : values) {
    undo.emplace_back(k, PrefOrNone(k));
    if (v)
      Prefs::SetString(k, *v);
    else
      Prefs::DeleteKey(k);
  }
  CheckedPrefsSave(undo);
  WriteSidecar(path, keys);
}

void WriteOrThrow(const std::string& path, std::string_view bytes) {
  std::string error;
  if (!bf::WriteFileAtomic(path, bytes, &error)) throw std::runtime_error(error.empty() ? "cannot write " + path : error);
}

// The files of one key's save as found on disk, checked against both checksum stores.
struct Found {
  std::optional<std::string> bytes;
  std::string sum;
  std::string why;  // why it is not good ("is missing", "fails its checksum", ...)
  bool byPrefs = false, bySidecar = false, good = false;
};

Found Check(const std::string& file, const std::vector<std::optional<std::string>>& prefSums,
            const std::vector<std::optional<std::string>>& sideSums, const Accept& accept) {
  Found f;
  std::string why;
  f.bytes = bf::ReadStateFile(file, kMaxSaveBytes, &why);
  if (!f.bytes) {
    f.why = why.empty() ? "is missing" : why;
    return f;
  }
  f.sum = Utilities::ChecksumOf(*f.bytes);
  for (auto& v : prefSums) f.byPrefs = f.byPrefs || v == f.sum;
  for (auto& v : sideSums) f.bySidecar = f.bySidecar || v == f.sum;
  if (!f.byPrefs && !f.bySidecar) {
    f.why = "fails its checksum";
    return f;
  }
  std::string bad;
  if (accept && !accept(*f.bytes, &bad)) {
    f.why = "passes its checksum but is not a record (" + bad + ")";
    return f;
  }
  f.good = true;
  return f;
}

struct Generations {
  Found main, prev;
  Sidecar sidecar;
};

Generations Inspect(const std::string& path, const SaveKeys& keys, const Accept& accept) {
  Generations g;
  g.sidecar = ReadSidecar(path, keys);
  auto side = [&](const std::string& k) -> std::optional<std::string> {
    auto it = g.sidecar.sums.find(k);
    if (it == g.sidecar.sums.end()) return std::nullopt;
    return it->second;
  };
  g.main = Check(path, {PrefOrNone(keys.checksum), PrefOrNone(keys.pending)}, {side(keys.checksum), side(keys.pending)},
                 accept);
  g.prev = Check(PreviousPath(path), {PrefOrNone(keys.previous)}, {side(keys.previous)}, accept);
  return g;
}

// The content a load would accept now, with its checksum; used to keep it as the previous
// generation before it is replaced.
struct Generation {
  std::string bytes;
  std::string checksum;
  bool fromPrevious = false;
};

std::optional<Generation> CurrentGood(const std::string& path, const SaveKeys& keys) {
  const Generations g = Inspect(path, keys, nullptr);
  if (g.main.good) return Generation{*g.main.bytes, g.main.sum};
  // The newest file is missing, torn or damaged: the previous generation is the good one, if it
  // still matches its own checksum.
  if (g.prev.good) return Generation{*g.prev.bytes, g.prev.sum, true};
  return std::nullopt;
}

// Damaged files that could not be moved aside yet, by save file: nothing may replace them.
struct Held {
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::pair<std::string, std::string>> sums;
};
std::map<std::string, Held>& HeldBack() {
  static std::map<std::string, Held> held;
  return held;
}

std::vector<std::pair<std::string, std::string>> KnownSums(const SaveKeys& keys, const Sidecar& sidecar) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const std::string& k : keys.All()) {
    if (auto v = PrefOrNone(k))
      out.emplace_back(k, *v);
    else if (auto it = sidecar.sums.find(k); it != sidecar.sums.end())
      out.emplace_back(k, it->second);
  }
  return out;
}

std::string Quarantine(const std::string& path, const std::vector<std::pair<std::string, std::string>>& files,
                       const std::vector<std::pair<std::string, std::string>>& sums) {
  bool moved = false;
  std::string text = SaveQuarantine::MoveAside(path, files, sums, &moved);
  if (moved)
    HeldBack().erase(path);
  else
    HeldBack()[path] = Held{files, sums};
  return text;
}

// Writes one save file; with the checksum on, in the crash-safe order described in Utilities.h.
}  // namespace

void ForgetHeldBack() { HeldBack().clear(); }

void WriteSaveFile(const std::string& folder, const std::string& path, const std::string& key,
                   std::string_view bytes, bool useChecksum) {
  Utilities::SetEnvironmentVariableForSerialization();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    fs::create_directories(folder, ec);
    if (ec) throw std::runtime_error("cannot create " + folder + ": " + ec.message());
  }
  if (auto held = HeldBack().find(path); held != HeldBack().end()) {
    const Held h = held->second;
    const std::string text = Quarantine(path, h.files, h.sums);
    if (HeldBack().count(path)) throw std::runtime_error("the damaged save is kept in place" + text);
    bf::Log::Warning("Save: the damaged " + Name(path) + text);
  }
  if (!useChecksum) {
    WriteOrThrow(path, bytes);
    return;
  }
  const SaveKeys keys(key);
  const std::string sum = Utilities::ChecksumOf(bytes);
  // 1. keep what loads today as the previous generation (unless it already is).
  if (auto good = CurrentGood(path, keys); good && !good->fromPrevious) {
    auto prev = bf::ReadStateFile(PreviousPath(path), kMaxSaveBytes);
    const bool same = prev && *prev == good->bytes && PrefOrNone(keys.previous) == good->checksum;
    if (!same) {
      WriteOrThrow(PreviousPath(path), good->bytes);
      SetSums(path, keys, {{keys.previous, good->checksum}});
    }
  }
  // 2. announce the new content, 3. replace the file, 4. make its checksum the current one.
  SetSums(path, keys, {{keys.pending, sum}});
  WriteOrThrow(path, bytes);
  SetSums(path, keys, {{keys.checksum, sum}, {keys.pending, std::nullopt}});
}

namespace {

// What the settings store's failure to read looks like in a line.
std::string SettingsState(const std::string& key) {
  std::string err = Prefs::LoadError();
  if (!err.empty()) return Name(Prefs::FilePath().string()) + " is unreadable (" + err + ")";
  if (!Prefs::HasKey(key)) return Name(Prefs::FilePath().string()) + " holds no checksum for it";
  return Name(Prefs::FilePath().string()) + " holds another checksum";
}

}  // namespace

// The bytes of the generation to load, or nothing (see Utilities.h for the rule). Damaged files
// are moved aside before anything can replace them; every outcome that is not a plain load is
// one line.
std::optional<std::string> ReadSaveFile(const std::string& folder, const std::string& path, const std::string& key,
                                        bool useChecksum, const Accept& accept) {
  std::error_code ec;
  if (!useChecksum) {
    if (!fs::is_directory(folder, ec)) return std::nullopt;
    return bf::ReadStateFile(path, kMaxSaveBytes);
  }
  const bool hasMain = bf::PathKind(path) != "missing";
  const bool hasPrev = bf::PathKind(PreviousPath(path)) != "missing";
  if (!hasMain && !hasPrev) return std::nullopt;
  const SaveKeys keys(key);
  const Generations g = Inspect(path, keys, accept);
  const std::string name = Name(path), sumsName = Name(SumsPath(path));
  std::vector<std::string> notes;
  // The checksum file itself must be a file the next save can replace.
  const std::string_view sideKind = bf::PathKind(SumsPath(path));
  if (sideKind != "missing" && sideKind != "file") {
    fs::path aside = SumsPath(path) + ".damaged";
    for (int n = 2; bf::PathKind(aside) != "missing"; ++n) aside = SumsPath(path) + ".damaged-" + std::to_string(n);
    fs::rename(SumsPath(path), aside, ec);
    notes.push_back(sumsName + " " + g.sidecar.problem +
                    (ec ? ", cannot move it aside: " + ec.message() : ", moved aside as " + aside.filename().string()));
  }
  auto line = [&](std::string head) {
    for (auto& n : notes) head += "; " + n;
    return "Save: " + head;
  };

  if (g.main.good) {
    // Each store is made to agree with what verified, so the next save carries it to both.
    if (!g.main.byPrefs) {
      notes.insert(notes.begin(), name + " matches " + sumsName + " beside it; " + SettingsState(keys.checksum));
      Prefs::SetString(keys.checksum, g.main.sum);
    } else if (!g.main.bySidecar && sideKind == "file") {
      notes.insert(notes.begin(), sumsName + " " + (g.sidecar.problem.empty() ? "holds another checksum" : g.sidecar.problem) +
                                      "; " + name + " matches the settings store");
    } else if (sideKind == "missing") {
      notes.insert(notes.begin(), sumsName + " is missing; " + name + " matches the settings store");
    } else if (sideKind == "file" && !g.sidecar.problem.empty()) {
      notes.insert(notes.begin(), sumsName + " " + g.sidecar.problem + "; " + name + " matches the settings store");
    }
    if (g.prev.good && !g.prev.byPrefs) Prefs::SetString(keys.previous, g.prev.sum);
    if (hasPrev && !g.prev.good)
      notes.push_back(Name(PreviousPath(path)) + " " + g.prev.why +
                      Quarantine(path, {{PreviousPath(path), ".prev"}}, KnownSums(keys, g.sidecar)));
    if (!notes.empty()) {
      std::string text = "Save: " + notes.front();
      for (size_t i = 1; i < notes.size(); ++i) text += "; " + notes[i];
      bf::Log::Warning(text + "; loaded " + name);
    }
    return g.main.bytes;
  }
  if (g.prev.good) {
    if (!g.prev.byPrefs) Prefs::SetString(keys.previous, g.prev.sum);
    std::string head = name + " " + g.main.why + "; loaded the previous generation";
    if (hasMain) head += Quarantine(path, {{path, ""}}, KnownSums(keys, g.sidecar));
    SaveTrouble::Report(SaveTroubleCause::Recovered, line(head));
    return g.prev.bytes;
  }
  std::vector<std::pair<std::string, std::string>> files;
  if (hasMain) files.emplace_back(path, "");
  if (hasPrev) files.emplace_back(PreviousPath(path), ".prev");
  std::string head = name + " " + g.main.why + " and its previous generation " +
                     (hasPrev ? g.prev.why : std::string("is missing")) + "; starting afresh" +
                     Quarantine(path, files, KnownSums(keys, g.sidecar));
  SaveTrouble::Report(SaveTroubleCause::StartedAfresh, line(head));
  return std::nullopt;
}

}  // namespace savefiles
