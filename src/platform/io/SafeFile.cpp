/*
 * Opens files for appending or reads them whole, refusing anything but a regular file with a
 * phrase saying what it is. Both paths open without blocking, judge the descriptor by fstat, so a
 * swapped path cannot mislead them, and then return to blocking mode. Appending rejects a symbolic
 * link at the path; reading follows it.
 */
#include "platform/io/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bf {
namespace {

std::string KindText(mode_t mode) {
  if (S_ISLNK(mode)) return "is a symbolic link";
  if (S_ISDIR(mode)) return "is a folder";
  if (S_ISFIFO(mode)) return "is a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
  if (S_ISSOCK(mode)) return "is a socket";
  return "is not a regular file";
}

}  // namespace

// Nothing is returned for a missing path as well as for a regular file, so an empty result does
// not prove that the file exists.
std::optional<std::string> NotRegularFile(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return std::nullopt;
  return KindText(st.st_mode);
}

int OpenForAppendNoFollow(const std::filesystem::path& path, std::string& why, bool* inTheWay) {
  if (inTheWay) *inTheWay = false;
  // O_NONBLOCK: opening a FIFO without a reader must not wait.
  const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
  // Saved at once, since the lstat in NotRegularFile may overwrite errno.
  const int err = errno;
  if (fd < 0) {
    // A link makes the open fail and is named here with `inTheWay` set; a regular file without
    // write permission gets the system's error text and leaves it false.
    if (auto kind = NotRegularFile(path)) {
      why = *kind;
      if (inTheWay) *inTheWay = true;
    } else {
      why = std::strerror(err);
    }
    return -1;
  }
  struct stat st {};
  // A FIFO can open successfully with O_RDWR, so the kind is checked here too. If fstat fails, the
  // zeroed mode yields "is not a regular file".
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = KindText(st.st_mode);
    if (inTheWay) *inTheWay = true;
    ::close(fd);
    return -1;
  }
  // Back to blocking writes for a regular file.
  ::fcntl(fd, F_SETFL, O_APPEND);  // (read too: a writer may look at the last byte)
  // The caller owns the descriptor and must close it.
  return fd;
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, uint64_t maxBytes, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    why = std::string("cannot be read: ") + std::strerror(errno);
    return std::nullopt;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    why = std::string("cannot be read: ") + std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    why = KindText(st.st_mode) + ", not a regular file";
    return std::nullopt;
  }
  const std::string tooLarge = "is larger than " + ByteSizeText(maxBytes);
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    why = tooLarge;
    return std::nullopt;
  }
  ::fcntl(fd, F_SETFL, 0);
  // The size can change while reading: never more than the limit.
  std::string out;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      why = std::string("cannot be read: ") + std::strerror(errno);
      return std::nullopt;
    }
    if (n == 0) break;
    // Checked before appending, so `out` stays within the limit: with a limit of 10 and 8 bytes
    // held, 2 more pass and 3 fail.
    if (out.size() + static_cast<uint64_t>(n) > maxBytes) {
      why = tooLarge;
      return std::nullopt;
    }
    out.append(buffer, static_cast<size_t>(n));
  }
  return out;
}

std::string ByteSizeText(uint64_t bytes) {
  // Only exact multiples use a larger unit: 1048576 gives "1 MB", 1572864 gives "1536 KB" and 1500
  // gives "1500 bytes".
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace bf
