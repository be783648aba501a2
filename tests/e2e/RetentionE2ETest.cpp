// What brings players back, through the real runner: the analytics of a long bot run read by
// tools/analytics_report, and the reminders a run leaves when it goes to the background.
#include <gtest/gtest.h>

#include <ctime>
#include <iomanip>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "RunnerProcess.h"

namespace {

using nlohmann::json;

// A missing file gives an empty list, because the first getline fails. Blank lines are skipped,
// but a malformed one makes json::parse throw, which fails the calling test.
std::vector<json> ReadJsonLines(const std::filesystem::path& file) {
  std::vector<json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(json::parse(line));
  return out;
}

// Parameters are a list of name/value objects, not a map, so this searches it and returns the
// first match, or null when the name is absent. The event is const, so it must have a "parameters"
// member: operator[] on a const json does not add a missing key.
json Param(const json& event, const std::string& name) {
  for (const json& p : event["parameters"])
    if (p["name"] == name) return p["value"];
  return nullptr;
}

// The zeros matter: once one cell of a row fails to parse, the stream stops filling the later ones
// and they keep these defaults.
struct ReportRow {
  int starts = 0, wins = 0, fails = 0, revives = 0;
  double median = 0;
};

// The per-level table of the report, by level number.
std::map<int, ReportRow> LevelTable(const std::string& report) {
  std::map<int, ReportRow> rows;
  std::istringstream in(report);
  std::string line;
  std::getline(in, line);  // "Levels (n)"
  std::getline(in, line);  // header
  // A blank line ends the table, so the text after it, such as the count of malformed lines, is
  // not read as levels.
  while (std::getline(in, line) && !line.empty()) {
    std::istringstream cells(line);
    int level = 0;
    std::string name;
    ReportRow r;
    // Cells are split at whitespace, so a level name has to be a single word like Tuto_01. A space
    // in it would shift the second half into starts, fail the extraction and leave the rest at 0.
    cells >> level >> name >> r.starts >> r.wins >> r.fails >> r.revives >> r.median;
    rows[level] = r;
  }
  return rows;
}

TEST(RetentionE2ETest, ALongBotRunReportsAStartForEveryEndWithItsPlayTime) {
  TempFolder dir;
  const auto data = dir / "data";
  const auto state = dir / "state.json";
  RunResult run = RunGame({"--headless", "--autoplay", "--level", "1", "--seed", "2", "--seconds", "400",
                           "--data-dir", data.string(), "--state-out", state.string()});
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 4000);

  // The raw log: each end closes a level that was started, after a positive play time.
  const auto events = ReadJsonLines(data / "analytics_cloud.jsonl");
  // A flag, not a counter: start, start, end passes, since a level may be started again without an
  // end, while start, end, end fails at the second end.
  int open = 0, ends = 0, wins = 0;
  for (const json& e : events) {
    if (e["event"] == "Level_start") open = 1;
    if (e["event"] != "Level_end") continue;
    ++ends;
    // Victory is logged as the string "True", not as a JSON boolean. A missing value comes back as
    // null, compares unequal and adds 0.
    wins += Param(e, "Victory") == "True";
    EXPECT_EQ(open, 1) << "an end without its start: " << e.dump();
    open = 0;
    // Should the duration be missing, get<double>() throws on null and the test fails as well.
    EXPECT_GT(Param(e, "Duration_in_second").get<double>(), 0.0) << e.dump();
  }
  ASSERT_GE(ends, 3) << "400 s of play end several levels";
  EXPECT_GE(wins, 1);

  // The screens it went through were reported.
  std::set<std::string> screens;
  for (const json& e : events)
    if (e["event"] == "set_current_screen" && e["class"] == "Navigation") screens.insert(e["screen"]);
  EXPECT_TRUE(screens.count("Hud") && screens.count("Winscreen")) << events.size();

  // The bot claimed the first daily prize at its first level end.
  bool daily = false;
  // The name is tested first because Param needs a parameter list, which other events may lack.
  for (const json& e : events) daily |= e["event"] == "Daily_reward" && Param(e, "day") == 1;
  EXPECT_TRUE(daily);
  EXPECT_EQ(ReadJson(state)["dailyDay"], 2);

  // The report agrees with the log, and draws its funnel.
  const auto png = dir / "funnel.png";
  RunResult report = RunProgram(BF_REPORT_TOOL, {data.string(), "--plot", png.string()});
  ASSERT_EQ(report.exitCode, 0) << report.output;
  const auto table = LevelTable(report.output);
  ASSERT_FALSE(table.empty()) << report.output;
  int reportedEnds = 0;
  // Starts may exceed ends, as a level still in play when the 400 s run out has a start and no
  // end. The sum of ends, however, has to match the raw log exactly.
  for (const auto& [level, row] : table) {
    EXPECT_GE(row.starts, row.wins + row.fails) << "level " << level << "\n" << report.output;
    // A level that was started but not finished has no play time to take a median of.
    if (row.wins + row.fails > 0) {
      EXPECT_GT(row.median, 0.0) << "level " << level;
    }
    reportedEnds += row.wins + row.fails;
  }
  EXPECT_EQ(reportedEnds, ends);
  EXPECT_NE(report.output.find("Malformed lines: 0"), std::string::npos) << report.output;
  std::ifstream image(png, std::ios::binary);
  // A PNG file begins with the byte 0x89 and then the letters PNG, hence the offset of 1. If the
  // image is missing, the buffer stays zero and the comparison fails.
  char magic[8] = {};
  image.read(magic, 8);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

// Six lines go in. "not json", the Level_end whose parameters are a string, and the array [1,2]
// count as malformed, which makes 3. The remaining start and end must still give one start, one
// win and a median of 12.5.
TEST(RetentionE2ETest, ReportCountsMalformedLinesAndGoesOn) {
  TempFolder dir;
  dir.Write("analytics_cloud.jsonl",
            "{\"event\":\"check_dependencies\"}\n"
            "not json\n"
            "{\"event\":\"Level_start\",\"parameters\":[{\"name\":\"Level\",\"value\":0},"
            "{\"name\":\"Level_id\",\"value\":\"Tuto_01\"}]}\n"
            "{\"event\":\"Level_end\",\"parameters\":\"broken\"}\n"
            "{\"event\":\"Level_end\",\"parameters\":[{\"name\":\"Level\",\"value\":0},"
            "{\"name\":\"Victory\",\"value\":\"True\"},{\"name\":\"Revive\",\"value\":\"False\"},"
            "{\"name\":\"Wallet\",\"value\":40},{\"name\":\"Duration_in_second\",\"value\":12.5}]}\n"
            "[1,2]\n");
  RunResult report = RunProgram(BF_REPORT_TOOL, {dir.Path().string()});
  ASSERT_EQ(report.exitCode, 0) << report.output;
  const auto table = LevelTable(report.output);
  // The log numbers levels from 0 and the table from 1, so the logged Level 0 is found under key
  // 1.
  ASSERT_EQ(table.count(1), 1u) << report.output;
  EXPECT_EQ(table.at(1).starts, 1);
  EXPECT_EQ(table.at(1).wins, 1);
  EXPECT_DOUBLE_EQ(table.at(1).median, 12.5);
  EXPECT_NE(report.output.find("Malformed lines: 3"), std::string::npos) << report.output;
  // The spaces are part of the match, so a change in column widths fails here too.
  EXPECT_NE(report.output.find("      1      1     1    0     40"), std::string::npos) << report.output;

  // A missing data folder is an error with exit code 2, unlike bad content inside an existing one,
  // which still ends with 0.
  EXPECT_EQ(RunProgram(BF_REPORT_TOOL, {(dir / "missing").string()}).exitCode, 2);

  // A log that is a folder, or a link, is skipped with one warning; the rest is still reported.
  TempFolder odd;
  std::filesystem::create_directory(odd / "analytics_cloud.jsonl");
  std::filesystem::create_symlink("/etc/passwd", odd / "analytics_attribution.jsonl");
  { std::ofstream(odd / "analytics_attribution.jsonl.prev"); }
  // The block above closes the file first, since resize_file needs it to exist. 200u << 20 is
  // 209,715,200 bytes, well over the 64 MB limit, and growing the file this way writes no data.
  std::filesystem::resize_file(odd / "analytics_attribution.jsonl.prev", 200u << 20);  // sparse
  RunResult skipped = RunProgram(BF_REPORT_TOOL, {odd.Path().string()});
  EXPECT_EQ(skipped.exitCode, 0) << skipped.output;
  // Python prints "Traceback" for an uncaught exception, so its absence shows that the odd files
  // were handled rather than crashed on.
  EXPECT_EQ(skipped.output.find("Traceback"), std::string::npos) << skipped.output;
  EXPECT_NE(skipped.output.find("analytics_cloud.jsonl is not a regular file, skipped"), std::string::npos)
      << skipped.output;
  EXPECT_NE(skipped.output.find("analytics_attribution.jsonl is not a regular file, skipped"), std::string::npos)
      << skipped.output;
  EXPECT_NE(skipped.output.find("analytics_attribution.jsonl.prev is larger than 64 MB"), std::string::npos) << skipped.output;
  EXPECT_NE(skipped.output.find("Levels (0)"), std::string::npos) << skipped.output;
}

// Whether a local date-time lies in one of the daytime windows of its day of the week.
bool InDaytimeWindow(const std::string& due) {
  std::tm t{};
  std::istringstream in(due);
  in >> std::get_time(&t, "%Y-%m-%dT%H:%M:%S");
  if (in.fail()) return false;
  // With -1, mktime works out itself whether daylight saving applies. The 0 left by the
  // initialisation would claim standard time, and in summer mktime could then shift the hour that
  // is checked below.
  t.tm_isdst = -1;
  std::mktime(&t);  // fills the weekday
  const int minute = t.tm_hour * 60 + t.tm_min;
  const bool weekend = t.tm_wday == 0 || t.tm_wday == 6;
  // Minutes since midnight, with the upper bounds excluded: 10:00 to 22:00 at the weekend,
  // otherwise 7:30 to 9:30, 12:00 to 14:00 and 18:00 to 22:00. So 21:59 (1319) is inside and 22:00
  // (1320) is not.
  if (weekend) return minute >= 600 && minute < 1320;
  return (minute >= 450 && minute < 570) || (minute >= 720 && minute < 840) || (minute >= 1080 && minute < 1320);
}

TEST(RetentionE2ETest, GoingToTheBackgroundLeavesRemindersInTheirWindows) {
  TempFolder dir;
  const auto data = dir / "data";
  const auto state = dir / "state.json";
  const std::string script = dir.Write("input.txt", "3 pause\n");
  // Taken before the game starts, so it cannot be later than the moment the reminders are planned.
  const std::time_t before = std::time(nullptr);
  RunResult run = RunGame({"--headless", "--debug", "--seconds", "5", "--data-dir", data.string(), "--input", script,
                           "--state-out", state.string()});
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 4000);

  const json reminders = ReadJson(data / "reminders.json");
  ASSERT_TRUE(reminders["pending"].is_array()) << reminders.dump();
  ASSERT_GE(reminders["pending"].size(), 2u);
  EXPECT_EQ(ReadJson(state)["reminders"], reminders["pending"].size());
  // The shipped schedule: 24, 72 and 168 hours on, each moved by less than a day.
  const int hours[] = {24, 72, 168};
  for (size_t i = 0; i < reminders["pending"].size(); ++i) {
    const json& r = reminders["pending"][i];
    EXPECT_EQ(r["identifier"], static_cast<int>(i));
    EXPECT_EQ(r["title"], "Balloon Flight");
    EXPECT_FALSE(r["body"].get<std::string>().empty());
    EXPECT_TRUE(InDaytimeWindow(r["due"])) << r.dump();
    const long long seconds = r["seconds"];
    // The bound is 20 hours either way: the first reminder has to fall more than 4 and less than
    // 44 hours ahead.
    EXPECT_LT(std::llabs(seconds - hours[i] * 3600LL), 20 * 3600LL) << r.dump();
    // The delay is counted from the pause, which comes after the time noted above, and 5 s are
    // allowed for rounding. With before = 1000 and seconds = 86400, dueUnix must be at least
    // 87395.
    EXPECT_GE(r["dueUnix"].get<long long>(), static_cast<long long>(before) + seconds - 5) << r.dump();
  }
}

}  // namespace
