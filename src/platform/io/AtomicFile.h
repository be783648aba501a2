#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace bf {

// Replaces `path` so that a crash at any moment leaves either the old content or the new one:
// the bytes go to a temporary file in the same folder (".<name>.tmp"), are flushed and synced,
// the temporary file is renamed over the target and the folder is synced so the rename itself is
// durable. The folder must exist. On failure returns false, fills `error` and leaves the target
// untouched. Writers of the same target must not overlap (all saving is done from one thread).
bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                     std::string* error = nullptr);
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     std::string* error = nullptr);

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Steps of WriteFileAtomic, in order; a fault hook sees each one just before it runs.
enum class AtomicFileStep { Open, Write, Flush, Sync, Close, Rename, SyncDir };
std::string_view AtomicFileStepName(AtomicFileStep step);  // "open", "write", ... "syncdir"

enum class FaultAction {
  Proceed,  // run the step normally
  Fail,     // the step reports an error; the writer cleans up and returns false
  NoSpace,  // as Fail, reported as a full disk (ENOSPC)
  NoAccess, // as Fail, reported as a refused permission (EACCES)
  Kill,     // the process "dies" here: AtomicFileKilled is thrown and nothing is cleaned up
};

// Thrown by an injected Kill. It leaves files exactly as a real crash at that point would
// (a stray temporary file included), so a save layer can prove that no crash point loses data.
class AtomicFileKilled : public std::runtime_error {
 public:
  explicit AtomicFileKilled(AtomicFileStep step);
  AtomicFileStep step;
};

// Fault injection for tests. Process-wide; not meant to be changed while another thread writes.
class AtomicFileFaults {
 public:
  using Hook = std::function<FaultAction(AtomicFileStep step, const std::filesystem::path& target)>;
  static void Set(Hook hook);
  static void Clear();
  // Convenience: `action` at the `nth` (from 1) occurrence of `step`, Proceed everywhere else.
  static void FailAt(AtomicFileStep step, FaultAction action, int nth = 1);
  static FaultAction Check(AtomicFileStep step, const std::filesystem::path& target);
};

// Removes the hook when it goes out of scope, so a failing test cannot leak faults into others.
class ScopedAtomicFileFaults {
 public:
  explicit ScopedAtomicFileFaults(AtomicFileFaults::Hook hook) {
    AtomicFileFaults::Set(std::move(hook));
  }
  ~ScopedAtomicFileFaults() { AtomicFileFaults::Clear(); }
  ScopedAtomicFileFaults(const ScopedAtomicFileFaults&) = delete;
  ScopedAtomicFileFaults& operator=(const ScopedAtomicFileFaults&) = delete;
};

}  // namespace bf
