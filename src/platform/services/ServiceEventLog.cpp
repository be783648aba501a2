#include "platform/services/ServiceEventLog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/io/Application.h"
#include "platform/io/SafeFile.h"

namespace bf {

std::filesystem::path ServiceEventLog::FilePath() const { return Application::PersistentDataPath() / fileName_; }

void ServiceEventLog::WarnOnce(const std::string& text) {
  if (warned_) return;
  warned_ = true;
  Log::Notice(text);
}

void ServiceEventLog::WriteLine(const std::string& line) {
  std::error_code ec;
  const auto path = FilePath();
  std::filesystem::create_directories(path.parent_path(), ec);
  std::string why;
  bool inTheWay = false;
  int fd = OpenForAppendNoFollow(path, why, &inTheWay);
  if (fd < 0 && inTheWay && std::filesystem::is_symlink(path, ec)) {
    // Removing the link leaves what it points at untouched.
    std::filesystem::remove(path, ec);
    WarnOnce(path.string() + " " + why + ": removed, the log starts afresh");
    fd = OpenForAppendNoFollow(path, why, &inTheWay);
  }
  if (fd < 0) {
    if (inTheWay) WarnOnce(path.string() + " " + why + ", not a regular file: this log is not written");
    return;
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > 0 &&
      static_cast<uint64_t>(st.st_size) + line.size() > maxFileBytes_) {
    // rename() replaces whatever has the old generation's name, a link included, without
    // following it.
    ::close(fd);
    const auto previous = path.string() + ".prev";
    if (std::rename(path.c_str(), previous.c_str()) != 0) {
      WarnOnce(path.string() + ": cannot start a new log past " + ByteSizeText(maxFileBytes_) + ": this log is not written");
      return;
    }
    fd = OpenForAppendNoFollow(path, why, &inTheWay);
    if (fd < 0) return;
  }
  // A log cut off mid-line (a crash, a full disk) would glue the next event to the broken one.
  std::string text = line;
  if (::fstat(fd, &st) == 0 && st.st_size > 0) {
    char last = '\n';
    if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') text.insert(text.begin(), '\n');
  }
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    p += n;
    left -= static_cast<size_t>(n);
  }
  ::close(fd);
}

void ServiceEventLog::Append(nlohmann::json event) {
  WriteLine(event.dump() + '\n');
  events_.push_back(std::move(event));
  // Dropping a tenth at a time keeps the cost of the front erase small.
  if (events_.size() > kMaxEvents) events_.erase(events_.begin(), events_.begin() + kMaxEvents / 10);
}

// Events must be JSON objects, since value() throws on other types.
std::vector<nlohmann::json> ServiceEventLog::Named(const std::string& name) const {
  std::vector<nlohmann::json> out;
  for (auto& e : events_)
    if (e.value("event", std::string()) == name) out.push_back(e);
  return out;
}

}  // namespace bf
