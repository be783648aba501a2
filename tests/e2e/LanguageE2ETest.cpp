#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "RunnerProcess.h"

namespace {

// A short headless run on the home screen; its snapshot.
nlohmann::json HomeSnapshot(const TempFolder& dir, std::vector<std::string> extra, RunResult* out = nullptr) {
  // Fixed names: a second call with the same folder overwrites the snapshot and runs on the data
  // the first one left.
  const auto state = dir / "s.json";
  std::vector<std::string> args{"--headless", "--seconds", "1", "--data-dir", (dir / "data").string(),
                                "--state-out", state.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  RunResult r = RunGame(args);
  // EXPECT, since a gtest ASSERT cannot be used in a function that returns a value.
  EXPECT_EQ(r.exitCode, 0) << r.output;
  if (out) *out = r;
  return ReadJson(state);
}

// Sets the locale variables for the runs of one test, and puts the old values back.
class Locale {
 public:
  explicit Locale(const char* lang) {
    // LANGUAGE, LC_ALL and LC_MESSAGES outrank LANG in the usual lookup, so one left set would
    // hide the language under test.
    for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* old = getenv(v);
      // Copied before unsetenv, which may invalidate the pointer; nullopt keeps a variable that
      // was unset apart from one set to an empty text.
      saved_.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
      unsetenv(v);
    }
    setenv("LANG", lang, 1);
  }
  ~Locale() {
    for (auto& [v, old] : saved_) old ? setenv(v.c_str(), old->c_str(), 1) : unsetenv(v.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(LanguageE2ETest, HomeScreenInTheEmulatedLanguage) {
  struct Case {
    const char* option;
    const char* language;
    const char* tapText;
    const char* level;
  };
  const Case cases[] = {
      {"French", "French", "TOUCHE POUR JOUER", "Niveau 1"},
      {"de_DE.UTF-8", "German", "TIPPEN ZUM SPIELEN", "Level 1"},
      {"japanese", "English", "TAP TO PLAY", "Level 1"},  // no table: the authored texts
  };
  for (const Case& c : cases) {
    TempFolder dir;
    auto j = HomeSnapshot(dir, {"--language", c.option});
    EXPECT_EQ(j["language"], c.language) << c.option;
    EXPECT_EQ(j["homeTapText"], c.tapText) << c.option;
    EXPECT_EQ(j["homelevelCount"], c.level) << c.option;
  }
}

TEST(LanguageE2ETest, DeviceLanguageFromTheLocale) {
  struct Case {
    const char* lang;
    const char* language;
    const char* tapText;
  };
  const Case cases[] = {
      {"de_DE.UTF-8", "German", "TIPPEN ZUM SPIELEN"},
      {"es_ES.UTF-8", "Spanish", "TOCA PARA JUGAR"},
      {"../../etc", "English", "TAP TO PLAY"},
  };
  for (const Case& c : cases) {
    Locale locale(c.lang);
    TempFolder dir;
    auto j = HomeSnapshot(dir, {});
    EXPECT_EQ(j["language"], c.language) << c.lang;
    EXPECT_EQ(j["homeTapText"], c.tapText) << c.lang;
  }
  Locale french("fr_FR.UTF-8");
  TempFolder dir;
  EXPECT_EQ(HomeSnapshot(dir, {"--language", "Italian"})["homeTapText"], "TOCCA PER GIOCARE")
      << "--language wins over the locale";
}

TEST(LanguageE2ETest, UnknownLanguageIsACommandLineError) {
  // An empty value is an error too, not a fallback to the locale.
  for (const char* bad : {"Klingon", "../French", ""}) {
    RunResult r = RunGame({"--headless", "--frames", "1", "--language", bad});
    EXPECT_EQ(r.exitCode, 2) << bad << "\n" << r.output;
    EXPECT_NE(r.output.find("--language"), std::string::npos) << r.output;
  }
}

TEST(LanguageE2ETest, DebugLogOnlyWithDebugAndAlwaysInTheLogFile) {
  TempFolder dir;
  RunResult quiet;
  HomeSnapshot(dir, {"--log", (dir / "quiet.log").string()}, &quiet);
  EXPECT_EQ(quiet.output.find("Load config"), std::string::npos) << "a player's terminal stays quiet:\n"
                                                                  << quiet.output.substr(0, 2000);
  RunResult loud;
  HomeSnapshot(dir, {"--debug", "--log", (dir / "loud.log").string()}, &loud);
  EXPECT_NE(loud.output.find("Device Language : English"), std::string::npos) << loud.output.substr(0, 2000);
  // The quiet run's file must hold the very line its terminal output lacked.
  for (const char* file : {"quiet.log", "loud.log"}) {
    std::ifstream in(dir / file);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_NE(s.str().find("Load config"), std::string::npos) << file;
    EXPECT_NE(s.str().find("EFIG LangSetInScript : None"), std::string::npos) << file;
  }
}

}  // namespace
