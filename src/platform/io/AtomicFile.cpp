#include "platform/io/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

namespace bf {
namespace {

// Guards the hook returned by CurrentHook; Set and Check both take it.
std::mutex& HookMutex() {
  static std::mutex m;
  return m;
}

AtomicFileFaults::Hook& CurrentHook() {
  static AtomicFileFaults::Hook hook;
  return hook;
}

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Copies the text at once, since a later strerror call may overwrite the buffer it returns.
std::string ErrnoText(int err) { return std::strerror(err); }

}  // namespace

std::string_view AtomicFileStepName(AtomicFileStep step) {
  switch (step) {
    case AtomicFileStep::Open:
      return "open";
    case AtomicFileStep::Write:
      return "write";
    case AtomicFileStep::Flush:
      return "flush";
    case AtomicFileStep::Sync:
      return "sync";
    case AtomicFileStep::Close:
      return "close";
    case AtomicFileStep::Rename:
      return "rename";
    case AtomicFileStep::SyncDir:
      return "syncdir";
  }
  return "?";
}

AtomicFileKilled::AtomicFileKilled(AtomicFileStep s)
    : std::runtime_error("simulated kill before step " + std::string(AtomicFileStepName(s))),
      step(s) {}

void AtomicFileFaults::Set(Hook hook) {
  std::lock_guard lock(HookMutex());
  CurrentHook() = std::move(hook);
}

// A null function leaves the hook empty, which Check treats as Proceed.
void AtomicFileFaults::Clear() { Set(nullptr); }

void AtomicFileFaults::FailAt(AtomicFileStep step, FaultAction action, int nth) {
  // The counter is shared through a pointer because Check calls a fresh copy of the hook each
  // time; a count stored in the closure would start over with every copy.
  auto seen = std::make_shared<int>(0);
  Set([=](AtomicFileStep s, const std::filesystem::path&) {
    if (s != step) return FaultAction::Proceed;
    // Only matching steps are counted. With `nth` = 2 the first match gives 1 and proceeds, the
    // second gives 2 and returns `action`, and later ones proceed again.
    return ++*seen == nth ? action : FaultAction::Proceed;
  });
}

FaultAction AtomicFileFaults::Check(AtomicFileStep step, const std::filesystem::path& target) {
  // The hook is copied under the lock and called outside it, so a hook may itself call Set or
  // Clear without deadlocking.
  Hook hook;
  {
    std::lock_guard lock(HookMutex());
    hook = CurrentHook();
  }
  return hook ? hook(step, target) : FaultAction::Proceed;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                     std::string* error) {
  namespace fs = std::filesystem;
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::string tempName = ".";  // built by appending: GCC 12 misreads "." + string&& (-Wrestrict)
  tempName += path.filename().string();
  tempName += ".tmp";
  const fs::path temp = folder / tempName;

  auto fail = [&](AtomicFileStep step, const std::string& why) {
    if (error) {
      *error = path.string() + ": " + std::string(AtomicFileStepName(step)) + " failed: " + why;
    }
    return false;
  };
  // Runs the hook for a step. A Kill unwinds without touching the files left so far; the
  // FilePtr closes the descriptor the way the kernel would for a dead process.
  // A failure injected as a full disk or a refused permission reads as the real one would.
  std::string injectedWhy;
  auto injected = [&](AtomicFileStep step) {
    FaultAction a = AtomicFileFaults::Check(step, path);
    if (a == FaultAction::Kill) throw AtomicFileKilled(step);
    injectedWhy = a == FaultAction::NoSpace    ? ErrnoText(ENOSPC)
                  : a == FaultAction::NoAccess ? ErrnoText(EACCES)
                                               : "injected fault";
    return a != FaultAction::Proceed;
  };

  if (path.filename().empty()) return fail(AtomicFileStep::Open, "no file name");

  if (injected(AtomicFileStep::Open)) return fail(AtomicFileStep::Open, injectedWhy);
  // A stale temporary file, or a link planted in its place, is removed first (unlinking a link
  // leaves its target alone); the new one must be ours: created here, never followed.
  ::unlink(temp.c_str());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  FilePtr file(fd >= 0 ? ::fdopen(fd, "wb") : nullptr);
  if (!file) {
    const int err = errno;
    if (fd >= 0) ::close(fd);
    return fail(AtomicFileStep::Open, temp.string() + ": " + ErrnoText(err));
  }

  auto abandon = [&](AtomicFileStep step, const std::string& why) {
    file.reset();
    std::error_code ec;
    fs::remove(temp, ec);
    return fail(step, why);
  };

  if (injected(AtomicFileStep::Write)) return abandon(AtomicFileStep::Write, injectedWhy);
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
    return abandon(AtomicFileStep::Write, ErrnoText(errno));
  }
  if (injected(AtomicFileStep::Flush)) return abandon(AtomicFileStep::Flush, injectedWhy);
  if (std::fflush(file.get()) != 0) return abandon(AtomicFileStep::Flush, ErrnoText(errno));
  if (injected(AtomicFileStep::Sync)) return abandon(AtomicFileStep::Sync, injectedWhy);
  if (::fsync(fileno(file.get())) != 0) return abandon(AtomicFileStep::Sync, ErrnoText(errno));
  if (injected(AtomicFileStep::Close)) return abandon(AtomicFileStep::Close, injectedWhy);
  if (std::fclose(file.release()) != 0) {
    return abandon(AtomicFileStep::Close, ErrnoText(errno));
  }
  if (injected(AtomicFileStep::Rename)) return abandon(AtomicFileStep::Rename, injectedWhy);
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    return abandon(AtomicFileStep::Rename, ErrnoText(errno));
  }

  // The new content is in place from here on; a failure only means the rename might not survive
  // a power cut, which is still reported.
  if (injected(AtomicFileStep::SyncDir)) return fail(AtomicFileStep::SyncDir, injectedWhy);
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return fail(AtomicFileStep::SyncDir, ErrnoText(errno));
  int rc = ::fsync(dirFd);
  int err = errno;
  ::close(dirFd);
  if (rc != 0) return fail(AtomicFileStep::SyncDir, ErrnoText(err));
#ifdef __EMSCRIPTEN__
  // The page's files live in memory until it copies them to the browser's storage.
  EM_ASM({ if (Module.bfFilesChanged) Module.bfFilesChanged(); });
#endif
  return true;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     std::string* error) {
  return WriteFileAtomic(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
      error);
}

// An empty file gives an empty string, so callers can tell it from a file that could not be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  FilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  std::string out;
  char buffer[64 * 1024];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) out.append(buffer, n);
  // A folder opens fine on Linux and fails on the first read; that lands here too.
  if (std::ferror(file.get())) return std::nullopt;
  return out;
}

}  // namespace bf
