/*
 * Checks how a reminder's delay in hours becomes a due time inside a daytime window, and how
 * reminders are then scheduled, stored, delivered and cleared. A test sets the wall clock, seeds
 * the random generator where the drawn minute matters, and builds a configuration through Config.
 * It then either asks GetAdjustedSeconds for one interval or runs ScheduleLocalNotifications and
 * reads the outcome back from bf::LocalNotifications. Clock, seed, language and permission
 * settings are shared static state, so they have to be in place before the call under test. The
 * daylight-saving test compares results with its own window table in WindowOf, under a time zone
 * switched by ScopedZone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <iomanip>
#include <optional>
#include <set>

#include "boot/GameTestFixture.h"
#include "boot/TandrelGameloader.h"
#include "localization/LocalizedText.h"
#include "notifications/LocalNotificationConfig.h"
#include "notifications/NotificationScheduler.h"
#include "persistence/DateTime.h"
#include "platform/core/Random.h"
#include "platform/services/LocalNotifications.h"

namespace {

using std::chrono::milliseconds;

class NotificationsTest : public gametest::GameTest {
 protected:
  // The base fixture is set up first and torn down last, so both resets run while its environment
  // is in place. Resetting on both sides keeps a language, a refused permission or a pending
  // reminder of one test out of the next.
  void SetUp() override {
    GameTest::SetUp();
    bf::LocalNotifications::Reset();
    LocalizedText::ResetStatics();
  }
  void TearDown() override {
    bf::LocalNotifications::Reset();
    LocalizedText::ResetStatics();
    GameTest::TearDown();
  }
  // Only the general list is filled in; the flags keep their defaults, under which
  // ScheduleLocalNotifications uses that list. An entry is a text and a delay in hours.
  static LocalNotificationConfig Config(std::vector<NotificationData> entries) {
    LocalNotificationConfig c;
    c.GeneralNotifications = std::move(entries);
    return c;
  }
};

// 2024-03-05 is a Tuesday.
TEST_F(NotificationsTest, RemindersFallInTheDaytimeWindowClosestToTheirNominalTime) {
  struct Case {
    const char* what;
    int day, hour, minute;  // now, in March 2024
    float hours;            // nominal delay
    int windowDay, fromH, fromM, toH, toM;
  };
  // Weekday windows are 07:30-09:30, 12:00-14:00 and 18:00-22:00; weekends have the single window
  // 10:00-22:00. The day is that of now plus the delay: Friday 19:30 + 24 h is Saturday 19:30,
  // hence the weekend window. At 10:45 both 09:30 and 12:00 are 75 minutes away, and the tie goes
  // to the earlier window.
  const Case cases[] = {
      {"Tuesday 20:10 + 24 h: Wednesday's evening window", 5, 20, 10, 24, 6, 18, 0, 22, 0},
      {"Thursday 08:00 + 48 h: Saturday's window", 7, 8, 0, 48, 9, 10, 0, 22, 0},
      {"Friday evening + 24 h: Saturday's window", 8, 19, 30, 24, 9, 10, 0, 22, 0},
      {"Sunday night 23:50 + 0 h: still Sunday's window", 10, 23, 50, 0, 10, 10, 0, 22, 0},
      {"weekday 03:00: the morning window of that day", 6, 3, 0, 0, 6, 7, 30, 9, 30},
      {"10:45, half-way between 09:30 and 12:00: the earlier, the morning window", 6, 10, 45, 0, 6, 7, 30, 9, 30},
      {"13:05: the midday window", 6, 13, 5, 0, 6, 12, 0, 14, 0},
      {"hour 0 at 23:00: the evening window, already behind", 6, 23, 0, 0, 6, 18, 0, 22, 0},
  };
  for (const Case& c : cases) {
    bf::WallClock::Set(gametest::LocalTime(2024, 3, c.day, c.hour, c.minute));
    const DateTime now = DateTime::Now();
    const DateTime from = DateTime::FromCivil(2024, 3, c.windowDay, c.fromH, c.fromM);
    const DateTime to = DateTime::FromCivil(2024, 3, c.windowDay, c.toH, c.toM);
    std::set<int> minutes;
    // The minute inside the window is drawn at random, so one seed proves little; sixty seeds test
    // the bounds repeatedly and show that the result really varies.
    for (int seed = 1; seed <= 60; ++seed) {
      bf::Random::InitState(static_cast<uint64_t>(seed));
      const int s = Config({}).GetAdjustedSeconds(c.hours * 3600.0f);
      // The interval may be negative: at 23:00 with a delay of 0 the chosen window ended at 22:00,
      // so the due time lies at least an hour back.
      const DateTime at = now.AddSeconds(s);
      EXPECT_GE(at, from) << c.what;
      EXPECT_LT(at, to) << c.what << ": never at the window's very end";
      EXPECT_EQ(at.ticks % (60 * DateTime::kTicksPerSecond), 0) << c.what << ": on a whole minute";
      // Now is on a whole minute here, so s is a multiple of 60 and different quotients mean
      // different minutes of the window.
      minutes.insert(s / 60);
    }
    EXPECT_GT(minutes.size(), 10u) << c.what << ": a random minute of the window";
  }
}

TEST_F(NotificationsTest, IntervalsRoundHalvesToTheEvenSecond) {
  // Half a second past the minute: every interval to a whole minute ends in .5.
  bf::WallClock::Set(gametest::LocalTime(2024, 3, 5, 20, 10) + milliseconds(500));
  for (int seed = 1; seed <= 20; ++seed) {
    bf::Random::InitState(static_cast<uint64_t>(seed));
    const int s = Config({}).GetAdjustedSeconds(24 * 3600.0f);
    // From 20:10:00.5 to 18:10:00 the next day is 79,199.5 s, midway between 79,199 and 79,200;
    // the even neighbour is 79,200. Cutting the fraction off would give the odd 79,199 and fail
    // here.
    EXPECT_EQ(s % 2, 0) << s;
  }
}

// The zone of one scope, as the player's device would have it.
class ScopedZone {
 public:
  // The old value is copied into a string because the pointer from getenv may become invalid once
  // setenv changes the variable. The zone belongs to the whole process, so conversions elsewhere
  // see it too while this object lives.
  explicit ScopedZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) previous_ = old;
    setenv("TZ", zone, 1);
    // localtime_r is not required to reread TZ by itself, so tzset has to follow a change of the
    // variable, here and in the destructor.
    tzset();
  }
  ~ScopedZone() {
    // An unset TZ is not the same as an empty one, so a variable that did not exist before is
    // removed again instead of being set to some value.
    if (previous_)
      setenv("TZ", previous_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> previous_;
};

// Converts with the zone in force at the time of the call, so a ScopedZone must still be alive for
// its zone to apply.
std::tm LocalOf(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

// The window a local moment lies in, as minutes after midnight [from, to); {-1, -1} outside all.
std::pair<int, int> WindowOf(const std::tm& t) {
  const int minute = t.tm_hour * 60 + t.tm_min;
  // tm_wday counts from Sunday as 0, so 0 and 6 are the weekend, with one window from 600 (10:00)
  // to 1320 (22:00).
  if (t.tm_wday == 0 || t.tm_wday == 6) return minute >= 600 && minute < 1320 ? std::pair(600, 1320) : std::pair(-1, -1);
  // The weekday windows in minutes: 07:30-09:30, 12:00-14:00 and 18:00-22:00. For example,
  // Wednesday 13:05 is minute 785 and gives {720, 840}, while 10:45 is minute 645 and falls
  // through to {-1, -1}. The end is exclusive, so 14:00 itself is outside.
  for (auto w : {std::pair(450, 570), std::pair(720, 840), std::pair(1080, 1320)})
    if (minute >= w.first && minute < w.second) return w;
  return {-1, -1};
}

TEST_F(NotificationsTest, RemindersStayInTheirWindowsAcrossDaylightSavingChanges) {
  struct Change {
    const char* zone;
    int month, day;  // the Sunday of the change, 2027
  };
  // One change in each direction for two zones that switch on different dates, so both a 23-hour
  // and a 25-hour local day are met.
  const Change changes[] = {
      {"Europe/Berlin", 3, 28}, {"Europe/Berlin", 10, 31}, {"America/New_York", 3, 14}, {"America/New_York", 11, 7}};
  for (const Change& c : changes) {
    ScopedZone zone(c.zone);
    SCOPED_TRACE(std::string(c.zone) + " 2027-" + std::to_string(c.month) + "-" + std::to_string(c.day));
    // Starts every 37 minutes through the week before the change, 0.7 s past their second, so
    // that the nominal times sweep every part of every window.
    const auto first = gametest::LocalTime(2027, c.month, c.day - 7, 0, 0) + milliseconds(700);
    int checked = 0;
    // 10,080 minutes / 37 gives 272 starts, the last one 10,027 minutes in, at 23:07 on the
    // Saturday before the change. With three delays for each start that makes 816 checks, which
    // the bound of 800 below relies on.
    for (int k = 0; k < 7 * 24 * 60 / 37; ++k) {
      const auto now = first + std::chrono::minutes(37 * k);
      bf::WallClock::Set(now);
      bf::Random::InitState(static_cast<uint64_t>(k + 1));
      const double nowUnix = std::chrono::duration<double>(now.time_since_epoch()).count();
      for (int hours : {24, 72, 168}) {
        const int s = Config({}).GetAdjustedSeconds(static_cast<float>(hours) * 3600.0f);
        const double dueUnix = nowUnix + s;
        // Now ends in .7 s and the interval is a whole number of seconds, so the sum can land 0.3
        // s before its minute, such as 17:59:59.7. Rounding gives 18:00:00; a plain cast would
        // give 17:59:59, outside the window.
        const std::time_t due = static_cast<std::time_t>(std::llround(dueUnix));
        const std::tm local = LocalOf(due);
        ASSERT_NE(WindowOf(local).first, -1) << "start " << k << " + " << hours << " h: due at local "
                                             << std::put_time(&local, "%a %F %T");
        EXPECT_EQ(local.tm_sec, 0) << "on a whole minute";
        // The window is the one nearest the nominal moment, on the nominal moment's local day.
        const std::tm nominal = LocalOf(static_cast<std::time_t>(nowUnix) + hours * 3600);
        EXPECT_EQ(local.tm_yday, nominal.tm_yday) << "start " << k << " + " << hours << " h";
        ++checked;
      }
    }
    EXPECT_GT(checked, 800);
  }
}

TEST_F(NotificationsTest, TheExampleWeekInBerlinAndItsStoredDueTime) {
  ScopedZone zone("Europe/Berlin");
  // Mon 25 Oct 2027 16:38:00.7 CEST; the clocks go back on Sunday 31 Oct. 168 h of real time on is
  // Mon 1 Nov 15:38 CET: nearest 14:00, so the 12:00-14:00 window of that Monday.
  bf::WallClock::Set(gametest::LocalTime(2027, 10, 25, 16, 38) + milliseconds(700));
  std::set<int> minutes;
  for (int seed = 1; seed <= 40; ++seed) {
    bf::Random::InitState(static_cast<uint64_t>(seed));
    auto config = Config({{"a week on", 168}});
    config.ScheduleLocalNotifications();
    // Exactly one reminder in each round shows that scheduling clears what the previous round
    // left; otherwise the list would grow with the seed.
    const auto pending = bf::LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 1u);
    const std::string& due = pending[0].dueLocal;
    EXPECT_EQ(due.substr(0, 11), "2027-11-01T") << due;
    // The local time is zero-padded and of fixed width, so comparing text gives the same order as
    // comparing times. Position 11 starts the hour, 14 the minute and 17 the second.
    EXPECT_GE(due.substr(11), "12:00:00") << due;
    EXPECT_LT(due.substr(11), "14:00:00") << due;
    EXPECT_EQ(due.substr(17), "00") << due << ": never a second before its minute";
    EXPECT_EQ(pending[0].dueUnix % 60, 0) << due;
    minutes.insert(std::stoi(due.substr(11, 2)) * 60 + std::stoi(due.substr(14, 2)));
  }
  EXPECT_GT(minutes.size(), 10u);
}

TEST_F(NotificationsTest, ScheduleReplacesTheRemindersWithLocalisedDaytimeOnes) {
  bf::WallClock::Set(gametest::LocalTime(2024, 3, 6, 23, 0));
  LocalizedText::Language = EFIGSLanguage::French;
  // The texts are the lookup keys of the translations. From Wednesday 23:00 the delays 24 and 72
  // lead to Thursday and Saturday, while 0 points back to the evening window that closed an hour
  // ago.
  auto config = Config({{"Come back tomorrow", 24}, {"never shown", 0}, {"DAILY REWARD", 72}});
  bf::LogCapture log;
  config.ScheduleLocalNotifications();
  EXPECT_TRUE(log.Contains("Authorization granted"));
  EXPECT_TRUE(log.Contains("Reminder 1 skipped")) << "hour 0 at 23:00 falls in a window already past";
  auto pending = bf::LocalNotifications::Pending();
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0].identifier, 0);
  EXPECT_EQ(pending[1].identifier, 2) << "identifiers are the entries' positions";
  EXPECT_EQ(pending[0].title, "Balloon Flight");
  EXPECT_EQ(pending[0].body, "Reviens demain") << "bodies in the device language";
  EXPECT_EQ(pending[1].body, "BONUS DU JOUR");
  EXPECT_EQ(pending[0].dueLocal.substr(0, 11), "2024-03-07T") << pending[0].dueLocal;
  EXPECT_EQ(pending[1].dueLocal.substr(0, 11), "2024-03-09T") << "72 h on: a Saturday";

  // The file keeps what the reminders need.
  auto stored = nlohmann::json::parse(*bf::ReadFile(bf::LocalNotifications::FilePath()));
  const auto& first = stored["pending"][0];
  for (const char* key : {"identifier", "title", "body", "due", "seconds"}) EXPECT_TRUE(first.contains(key)) << key;
  EXPECT_EQ(first["seconds"], pending[0].seconds);

  // A new schedule starts from nothing: an empty list leaves no reminder.
  Config({}).ScheduleLocalNotifications();
  EXPECT_TRUE(bf::LocalNotifications::Pending().empty());
}

TEST_F(NotificationsTest, RefusalsAreLoggedAndTheRestGoesOn) {
  bf::WallClock::Set(gametest::LocalTime(2024, 3, 5, 12, 0));
  bf::LocalNotifications::Settings().grantPermission = false;
  bf::LogCapture log;
  Config({{"a", 24}, {"b", 48}}).ScheduleLocalNotifications();
  EXPECT_TRUE(log.Contains("User declined: The user denied notifications"));
  EXPECT_EQ(bf::LocalNotifications::Pending().size(), 2u) << "requests go in regardless";

  bf::LocalNotifications::Settings().rejectRequests = true;
  bf::LocalNotifications::Settings().rejectMessage = "quota exceeded";
  // The two reminders accepted above are still pending at this point. The empty list at the end
  // therefore shows that old reminders are removed even when the new requests are all rejected.
  Config({{"a", 24}, {"b", 48}}).ScheduleLocalNotifications();
  EXPECT_EQ(log.Count("quota exceeded"), 2) << "each rejection logged, none stops the others";
  EXPECT_TRUE(bf::LocalNotifications::Pending().empty());
}

TEST_F(NotificationsTest, TheScheduleIsChosenByItsFlags) {
  bf::WallClock::Set(gametest::LocalTime(2024, 3, 5, 12, 0));
  auto config = Config({{"a", 24}});
  config.DoGeneral = false;
  config.ScheduleLocalNotifications();
  EXPECT_TRUE(bf::LocalNotifications::Pending().empty()) << "the data-driven schedule adds nothing";

  // DoGeneral remains false, so this flag alone brings in the random choice. An outcome of 0 after
  // an outcome of 1 is possible only because a schedule first clears the pending reminders.
  config.DoGeneralORData = true;
  std::set<size_t> outcomes;
  for (int seed = 1; seed <= 20; ++seed) {
    bf::Random::InitState(static_cast<uint64_t>(seed));
    config.ScheduleLocalNotifications();
    outcomes.insert(bf::LocalNotifications::Pending().size());
  }
  EXPECT_EQ(outcomes, (std::set<size_t>{0, 1})) << "either schedule, at random";
}

TEST_F(NotificationsTest, TheStoreIsReplacedWholeOrNotAtAll) {
  bf::WallClock::Set(gametest::LocalTime(2024, 3, 5, 12, 0));
  Config({{"a", 24}, {"b", 48}}).ScheduleLocalNotifications();
  const auto before = bf::ReadFile(bf::LocalNotifications::FilePath());
  {
    // Stops the write at the rename, the step that would put the new content in place of the old
    // store. The fault ends with this block, so the reads below go through normally.
    bf::ScopedAtomicFileFaults fault([](bf::AtomicFileStep step, const std::filesystem::path&) {
      return step == bf::AtomicFileStep::Rename ? bf::FaultAction::Kill : bf::FaultAction::Proceed;
    });
    EXPECT_THROW(bf::LocalNotifications::RemoveAllPendingNotifications(), bf::AtomicFileKilled);
  }
  EXPECT_EQ(bf::ReadFile(bf::LocalNotifications::FilePath()), before) << "a crash mid-write keeps the old store";
  EXPECT_EQ(bf::LocalNotifications::Pending().size(), 2u);

  // Once due, a reminder is shown and moves to the delivered ones, which a schedule clears.
  bf::WallClock::Advance(std::chrono::hours(30));
  EXPECT_EQ(bf::LocalNotifications::Pending().size(), 1u);
  EXPECT_EQ(bf::LocalNotifications::Delivered().size(), 1u);
  Config({}).ScheduleLocalNotifications();
  EXPECT_TRUE(bf::LocalNotifications::Delivered().empty());
}

TEST_F(NotificationsTest, LeavingTheGameSchedulesTheShippedReminders) {
  TandrelGameloader::MainGameConfig = bf::Resources::LoadAll<GlobalGameConfig>("GlobalGameConfig").front();
  ASSERT_TRUE(TandrelGameloader::MainGameConfig->NotificationConfig);
  const size_t entries = TandrelGameloader::MainGameConfig->NotificationConfig->GeneralNotifications.size();
  ASSERT_GE(entries, 2u);
  NotificationScheduler::Instance();
  Step();
  EXPECT_TRUE(bf::LocalNotifications::Pending().empty());
  world->SetPaused(true);
  EXPECT_EQ(bf::LocalNotifications::Pending().size(), entries) << "to the background";
  // Empties the list left by pausing, so that a reminder found after resuming could only come from
  // the resume itself.
  Config({}).ScheduleLocalNotifications();
  world->SetPaused(false);
  EXPECT_TRUE(bf::LocalNotifications::Pending().empty()) << "coming back schedules nothing";
  world->Quit();
  EXPECT_EQ(bf::LocalNotifications::Pending().size(), entries) << "on quitting";
}

}  // namespace

namespace {

TEST_F(NotificationsTest, ShippedRemindersAreTranslatedInEveryTable) {
  TandrelGameloader::MainGameConfig = bf::Resources::LoadAll<GlobalGameConfig>("GlobalGameConfig").front();
  const auto& entries = TandrelGameloader::MainGameConfig->NotificationConfig->GeneralNotifications;
  for (const char* language : {"French", "Italian", "German", "Spanish"}) {
    const auto table = LocalizedText::GetLocalizedData(language);
    // The text is turned into its table key by KeyOf, so a reminder reworded in the configuration
    // fails here until the four tables carry the new key.
    for (const NotificationData& e : entries)
      EXPECT_TRUE(table.count(LocalizedText::KeyOf(e.NotificationText))) << language << ": " << e.NotificationText;
  }
}

}  // namespace
