/*
 * Reads a file in two rounds of checks: the path's kind is looked up first, giving a precise
 * refusal, then the opened descriptor is checked again before its bytes are read up to the limit.
 * Refusals return nothing, with the reason in `why` if the caller passed one.
 */
#include "platform/io/BoundedRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bf {

std::string_view PathKind(const std::filesystem::path& path) {
  struct stat st {};
  // Any lstat failure counts as missing, a parent folder that may not be searched included.
  if (::lstat(path.c_str(), &st) != 0) return "missing";
  if (S_ISREG(st.st_mode)) return "file";
  if (S_ISDIR(st.st_mode)) return "directory";
  if (S_ISLNK(st.st_mode)) return "link";
  return "other";
}

std::optional<std::string> ReadStateFile(const std::filesystem::path& path, size_t maxBytes, std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<std::string> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  const std::string_view kind = PathKind(path);
  if (kind == "missing") return fail("");
  if (kind == "directory") return fail("is a directory");
  if (kind == "link") return fail("is a symbolic link");
  if (kind != "file") return fail("is not a regular file");
  // The path can change after PathKind looked at it: O_NOFOLLOW refuses a link put there since,
  // O_NONBLOCK keeps a FIFO from stalling the open, and fstat below judges what was really opened.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return fail("is not a regular file");
  if (static_cast<unsigned long long>(st.st_size) > maxBytes)
    return fail("is larger than " + std::to_string(maxBytes) + " bytes");
  std::string out;
  // The size has passed the limit check, so this reserves at most `maxBytes`.
  out.reserve(static_cast<size_t>(st.st_size));
  char buffer[64 * 1024];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(std::strerror(errno));
    }
    if (n == 0) break;
    out.append(buffer, static_cast<size_t>(n));
    // It may grow while it is read.
    if (out.size() > maxBytes) return fail("is larger than " + std::to_string(maxBytes) + " bytes");
  }
  return out;
}

}  // namespace bf
