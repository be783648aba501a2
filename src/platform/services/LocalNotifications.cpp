/*
 * Keeps reminders in a JSON file and sorts them into pending and delivered by comparing due times
 * with the wall clock. No timer runs here: each query and each accepted change starts with Read,
 * which parses the file, moves what came due and writes the result back if anything moved. A
 * change then edits that copy and hands it to Write, which replaces the whole file. Between calls,
 * memory holds only the settings and the text of the last store warning.
 */
#include "platform/services/LocalNotifications.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/io/Application.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/BoundedRead.h"

namespace bf {
namespace {

using nlohmann::json;

LocalNotificationSettings& S() {
  static LocalNotificationSettings s;
  return s;
}

// A copy of the file for one operation; edits are lost unless it goes back through Write.
struct Store {
  std::vector<StoredNotification> pending, delivered;
};

// The fraction of a second is dropped, so a reminder due at 100 is still pending at 99.9.
int64_t NowUnix() {
  return std::chrono::duration_cast<std::chrono::seconds>(WallClock::Now().time_since_epoch()).count();
}

// The text is made once, in the time zone in force when the reminder is added. Delivery compares
// dueUnix and never parses this text.
std::string LocalText(int64_t unix) {
  std::time_t t = static_cast<std::time_t>(unix);
  std::tm local{};
  localtime_r(&t, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &local);
  return buf;
}

// The keys must match those ListOf reads; note that dueLocal is stored as "due".
json ToJson(const StoredNotification& n) {
  return {{"identifier", n.identifier}, {"title", n.title},     {"body", n.body},
          {"due", n.dueLocal},          {"seconds", n.seconds}, {"dueUnix", n.dueUnix}};
}

// A missing field takes its default and the entry stays. Without "dueUnix" it gets 0, so the Read
// in progress delivers it at once.
std::vector<StoredNotification> ListOf(const json& j) {
  std::vector<StoredNotification> out;
  if (!j.is_array()) return out;
  for (const json& e : j) {
    if (!e.is_object()) continue;
    StoredNotification n;
    // A field of the wrong kind (a damaged store) drops that entry, not the game.
    if (!e.value("identifier", json(0)).is_number_integer() || !e.value("title", json("")).is_string() ||
        !e.value("body", json("")).is_string() || !e.value("due", json("")).is_string() ||
        !e.value("seconds", json(0)).is_number_integer() || !e.value("dueUnix", json(0)).is_number_integer())
      continue;
    // value() throws when a field is present with another type, so these typed reads depend on the
    // checks above.
    n.identifier = e.value("identifier", 0);
    n.title = e.value("title", std::string());
    n.body = e.value("body", std::string());
    n.dueLocal = e.value("due", std::string());
    n.seconds = e.value("seconds", int64_t{0});
    n.dueUnix = e.value("dueUnix", int64_t{0});
    out.push_back(std::move(n));
  }
  return out;
}

void Write(const Store& s) {
  json j{{"pending", json::array()}, {"delivered", json::array()}};
  for (auto& n : s.pending) j["pending"].push_back(ToJson(n));
  for (auto& n : s.delivered) j["delivered"].push_back(ToJson(n));
  const auto path = LocalNotifications::FilePath();
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::string error;
  if (PathKind(path) == "directory") {
    // A folder in the store's place would refuse every write: move it aside, never delete it.
    std::filesystem::path aside = path.string() + ".damaged";
    // Looks for a free name, so an earlier folder is kept: with ".damaged" taken it tries
    // ".damaged-2", then ".damaged-3".
    for (int n = 2; PathKind(aside) != "missing"; ++n) aside = path.string() + ".damaged-" + std::to_string(n);
    std::filesystem::rename(path, aside, ec);
  }
  if (!WriteFileAtomic(path, j.dump(1), &error)) Log::Warning("Reminders could not be stored: " + error);
}

// The store as it stands now: reminders that came due are delivered on the way.
Store Read() {
  Store s;
  std::string why;
  auto text = ReadStateFile(LocalNotifications::FilePath(), 1u << 20, &why);
  // Once per cause, not at every read of the same damaged store.
  static std::string told;
  auto tell = [](const std::string& what) {
    const std::string line = "Reminders store " + LocalNotifications::FilePath().string() + " " + what + ", starting an empty one";
    if (told != line) Log::Warning(line);
    told = line;
  };
  // No text and no reason means an empty store without a warning.
  if (!text && !why.empty()) tell(why);
  if (text) {
    // With exceptions off, broken JSON gives a discarded value. That is not an object, so it takes
    // the same branch as valid JSON of another kind, such as an array.
    json j = json::parse(*text, nullptr, false);
    if (j.is_object()) {
      s.pending = ListOf(j.value("pending", json::array()));
      s.delivered = ListOf(j.value("delivered", json::array()));
    } else {
      tell("is unreadable");
    }
  }
  const int64_t now = NowUnix();
  bool changed = false;
  // erase returns the next element, so the iterator advances only when nothing was moved. At now =
  // 100, a reminder due at 100 moves and one due at 101 stays.
  for (auto it = s.pending.begin(); it != s.pending.end();) {
    if (it->dueUnix <= now) {
      Log::Info("Reminder shown: " + it->title + " - " + it->body);
      s.delivered.push_back(*it);
      it = s.pending.erase(it);
      changed = true;
    } else {
      ++it;
    }
  }
  // Storing the move keeps the next read from delivering and logging the same reminder again.
  if (changed) Write(s);
  return s;
}

}  // namespace

LocalNotificationSettings& LocalNotifications::Settings() { return S(); }

std::filesystem::path LocalNotifications::FilePath() { return Application::PersistentDataPath() / "reminders.json"; }

void LocalNotifications::RequestAuthorization(Result done) {
  const bool ok = S().grantPermission;
  if (done) done(ok, ok ? std::string() : S().declineMessage);
}

void LocalNotifications::RemoveAllDeliveredNotifications() {
  Store s = Read();
  s.delivered.clear();
  Write(s);
}

// Read runs first, so reminders already due move to delivered and survive the clearing.
void LocalNotifications::RemoveAllPendingNotifications() {
  Store s = Read();
  s.pending.clear();
  Write(s);
}

// Both refusals return before the store is touched, so a pending reminder with the same identifier
// stays in place.
void LocalNotifications::AddNotificationRequest(const NotificationRequest& request, Result done) {
  if (S().rejectRequests) {
    if (done) done(false, S().rejectMessage);
    return;
  }
  if (request.seconds <= 0) {
    if (done) done(false, "The trigger interval must be greater than 0");
    return;
  }
  Store s = Read();
  // A request with an identifier already pending replaces it, as on the phone.
  std::erase_if(s.pending, [&](const StoredNotification& n) { return n.identifier == request.identifier; });
  StoredNotification n;
  n.identifier = request.identifier;
  n.title = request.title;
  n.body = request.body;
  n.seconds = request.seconds;
  // From the exact clock, rounded: a delay computed to a whole minute from a clock at xx.7 s
  // must not land at 59 s past the minute before (truncating the clock's fraction would).
  const double exact = std::chrono::duration<double>(WallClock::Now().time_since_epoch()).count();
  // With the clock at 1000.7 and a delay of 59, 1059.7 + 0.5 floors to 1060; a truncated clock
  // would give 1059.
  n.dueUnix = static_cast<int64_t>(std::floor(exact + static_cast<double>(request.seconds) + 0.5));
  n.dueLocal = LocalText(n.dueUnix);
  s.pending.push_back(std::move(n));
  Write(s);
  if (done) done(true, std::string());
}

// Not a pure query: Read may deliver reminders, log them and rewrite the file.
std::vector<StoredNotification> LocalNotifications::Pending() { return Read().pending; }
std::vector<StoredNotification> LocalNotifications::Delivered() { return Read().delivered; }

void LocalNotifications::Reset() { S() = LocalNotificationSettings{}; }

}  // namespace bf
