/*
 * Checks what the game learns from and asks of the system around it: the language from locale
 * settings, the emulated platform, the folder for saved data and the opening of addresses.
 * Application keeps its choices in static state, so tests that change them put them back.
 * Environment variables are set through scoped helpers, and file effects go to temporary folders,
 * so one case does not colour the next.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/io/Application.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/TempDir.h"

namespace bf {
namespace {

namespace fs = std::filesystem;

// The part before the separator decides, whatever its case, and an encoding or "@" suffix is
// ignored. Chinese needs the region or script as well: CN and SG mean simplified, TW, HK and Hant
// traditional. "C" and "POSIX" count as English, while a full name such as "French" is no locale
// code and gives "Unknown".
TEST(Application, LanguageFromLocaleCode) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"fr_FR.UTF-8", "French"},
      {"de_DE", "German"},
      {"en_US.UTF-8", "English"},
      {"en_GB.ISO-8859-1", "English"},
      {"es_MX", "Spanish"},
      {"it", "Italian"},
      {"pt_BR.UTF-8", "Portuguese"},
      {"ru_RU.KOI8-R", "Russian"},
      {"ja_JP.eucJP", "Japanese"},
      {"ko_KR", "Korean"},
      {"zh_CN.UTF-8", "ChineseSimplified"},
      {"zh_SG", "ChineseSimplified"},
      {"zh_TW.UTF-8", "ChineseTraditional"},
      {"zh-Hant", "ChineseTraditional"},
      {"zh_HK", "ChineseTraditional"},
      {"tr_TR", "Turkish"},
      {"nl_BE@euro", "Dutch"},
      {"pl_PL", "Polish"},
      {"nb_NO", "Norwegian"},
      {"sr_RS@latin", "Serbian"},
      {"pt-PT", "Portuguese"},
      {"FR_fr", "French"},
      {"C", "English"},
      {"C.UTF-8", "English"},
      {"POSIX", "English"},
      {"xx_YY", "Unknown"},
      {"", "Unknown"},
      {"French", "Unknown"},
      {"../../etc", "Unknown"},
      {"fr\nFR", "Unknown"},
  };
  for (const auto& [code, name] : cases) {
    EXPECT_EQ(LanguageNameFromLocale(code), name) << code;
  }
}

// LANGUAGE is asked first, then LC_ALL, LC_MESSAGES and LANG. LANGUAGE may hold a list split by
// colons, and its first usable entry wins: "xx:es_ES:fr" gives Spanish because "xx" names no known
// language. With nothing set the answer is English, but a LANG that cannot be understood gives
// "Unknown".
TEST(Application, SystemLanguageFollowsVariablePrecedence) {
  struct Case {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    std::string_view expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, nullptr, "English"},
      {nullptr, nullptr, nullptr, "it_IT.UTF-8", "Italian"},
      {nullptr, nullptr, "de_DE", "it_IT", "German"},
      {nullptr, "fr_FR", "de_DE", "it_IT", "French"},
      {"ja:fr", "fr_FR", nullptr, nullptr, "Japanese"},
      {"xx:es_ES:fr", nullptr, nullptr, "it_IT", "Spanish"},
      {"xx", nullptr, nullptr, "ko_KR", "Korean"},  // nothing usable in the list
      {"", "", "", "ru_RU", "Russian"},             // empty counts as unset
      {nullptr, nullptr, nullptr, "klingon", "Unknown"},
  };
  for (const auto& c : cases) {
    // A null entry in the table stands for an unset variable. All four variables are controlled in
    // each round, so the settings of the machine running the test cannot change the result.
    test::ScopedEnv a("LANGUAGE",
                      c.language ? std::optional<std::string>(c.language) : std::nullopt);
    test::ScopedEnv b("LC_ALL", c.lcAll ? std::optional<std::string>(c.lcAll) : std::nullopt);
    test::ScopedEnv d("LC_MESSAGES",
                      c.lcMessages ? std::optional<std::string>(c.lcMessages) : std::nullopt);
    test::ScopedEnv e("LANG", c.lang ? std::optional<std::string>(c.lang) : std::nullopt);
    EXPECT_EQ(Application::SystemLanguage(), c.expected)
        << (c.language ? c.language : "-") << " " << (c.lang ? c.lang : "-");
  }
}

TEST(Application, PlatformParsingAndSetting) {
  // The whole text must match, though case does not matter: a trailing space is refused. The
  // iPhone platform is spelled "ios", so "iphone" is refused in spite of the enumerator's name.
  const std::pair<std::string_view, std::optional<EmulatedPlatform>> cases[] = {
      {"android", EmulatedPlatform::Android},
      {"ios", EmulatedPlatform::IPhone},
      {"Desktop", EmulatedPlatform::Desktop},
      {"iphone", std::nullopt},
      {"", std::nullopt},
      {"android ", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(ParsePlatform(text), expected) << text;
    if (expected) {
      // The name printed for a platform must parse back to the same platform.
      EXPECT_EQ(ParsePlatform(PlatformName(*expected)), expected);
    }
  }
  // Relies on Android being the default and on no earlier test leaving another platform set; the
  // last line restores it.
  EXPECT_EQ(Application::Platform(), EmulatedPlatform::Android);
  Application::SetPlatform(EmulatedPlatform::IPhone);
  EXPECT_EQ(Application::Platform(), EmulatedPlatform::IPhone);
  Application::SetPlatform(EmulatedPlatform::Android);
}

TEST(Application, PersistentDataFolder) {
  test::TempDir dir;
  {
    test::ScopedEnv xdg("XDG_DATA_HOME", (dir.path / "xdg").string());
    fs::path p = Application::PersistentDataPath();
    EXPECT_EQ(p, dir.path / "xdg" / "balloon-flight");
    // Asking for the path also creates the folder, so callers can write to it right away.
    EXPECT_TRUE(fs::is_directory(p));
  }
  {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and falls back to the home folder.
    test::ScopedEnv xdg("XDG_DATA_HOME", std::string("relative"));
    test::ScopedEnv home("HOME", (dir.path / "home").string());
    EXPECT_EQ(Application::PersistentDataPath(),
              dir.path / "home" / ".local" / "share" / "balloon-flight");
  }
  Application::SetPersistentDataPath(dir.path / "chosen" / "data");
  EXPECT_EQ(Application::PersistentDataPath(), dir.path / "chosen" / "data");
  EXPECT_TRUE(fs::is_directory(dir.path / "chosen" / "data"));
  // An empty path withdraws the choice, which would otherwise stay in force for later tests.
  Application::SetPersistentDataPath({});
}

TEST(Application, Identity) {
  EXPECT_EQ(Application::Identifier(), "com.balloonflight.game");
  EXPECT_EQ(Application::ProductName(), "Balloon Flight");
  EXPECT_FALSE(Application::VersionText().empty());
}

class OpenUrlTest : public ::testing::Test {
 protected:
  void TearDown() override { Application::SetUrlLaunchEnabled(true); }
};

TEST_F(OpenUrlTest, OnlyWebAndStoreAddressesAreAccepted) {
  // With launching off, OpenUrl still checks an address and records it but needs no opener, so the
  // outcome can be read from the last address and the count.
  Application::SetUrlLaunchEnabled(false);
  // The scheme is matched without regard to case, yet the address is recorded exactly as given, as
  // the comparison below shows.
  const std::string_view accepted[] = {
      "http://example.com",
      "https://example.com/path?q=1&r=two#frag",
      "market://details?id=com.balloonflight.game",
      "HTTPS://EXAMPLE.COM",
  };
  for (std::string_view url : accepted) {
    int before = Application::OpenedUrlCount();
    EXPECT_TRUE(Application::OpenUrl(url)) << url;
    EXPECT_EQ(Application::LastOpenedUrl(), url);
    EXPECT_EQ(Application::OpenedUrlCount(), before + 1);
  }
  // An address needs a known scheme at its very start, then "//" and something after it. Blanks
  // and line breaks are refused anywhere, and so is a leading dash, which a program could take for
  // an option.
  const std::string_view refused[] = {
      "",
      "http://",
      "https:/example.com",
      "ftp://example.com",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "mailto:someone@example.com",
      "example.com",
      " https://example.com",
      "https://example.com/a b",
      "https://example.com/\n--help",
      "-https://example.com",
      "market:details?id=x",
  };
  // Sets a known last address, so the checks after the loop can show that refused ones change
  // neither the record nor the count.
  Application::OpenUrl("https://last.example");
  int before = Application::OpenedUrlCount();
  for (std::string_view url : refused) {
    EXPECT_FALSE(Application::OpenUrl(url)) << url;
  }
  EXPECT_EQ(Application::LastOpenedUrl(), "https://last.example");
  EXPECT_EQ(Application::OpenedUrlCount(), before);
}

TEST_F(OpenUrlTest, LaunchesOpenerWithAddressAsSingleArgument) {
  test::TempDir dir;
  const fs::path out = dir.path / "args.txt";
  const fs::path script = dir.path / "xdg-open";
  // Stands in for the real opener and writes its argument count and first argument as
  // "count|argument". It writes to a second file and renames it at the end, so the polling loop
  // below cannot read a half-written result. The script calls mv by its full path because PATH
  // will hold only the temporary folder.
  ASSERT_TRUE(WriteFileAtomic(script, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" +
                                          out.string() + ".tmp\"\n/bin/mv \"" + out.string() +
                                          ".tmp\" \"" + out.string() + "\"\n"));
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  test::ScopedEnv path("PATH", dir.path.string());

  // A shell would run the command substitution and split on the quote.
  const std::string url = "https://example.com/?q=$(touch${IFS}pwned)&x='y'\"z;exit";
  ASSERT_TRUE(Application::OpenUrl(url));
  // OpenUrl does not wait for the opener to finish, so the test polls for its output, for at most
  // 500 times 10 ms, or about 5 seconds.
  for (int i = 0; i < 500 && !fs::exists(out); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The leading 1 is the argument count: the address arrived whole, with its quotes and semicolon
  // untouched.
  EXPECT_EQ(ReadFile(out), "1|" + url);
  EXPECT_FALSE(fs::exists(dir.path / "pwned"));
  // A shell started in the test's own working directory would have left the file here.
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(OpenUrlTest, MissingOpenerReportsFailure) {
  test::TempDir dir;
  // The folder is empty, so no opener can be found. A valid address must then give false, not a
  // success reported before the launch has been tried.
  test::ScopedEnv path("PATH", dir.path.string());
  EXPECT_FALSE(Application::OpenUrl("https://example.com"));
}

}  // namespace
}  // namespace bf
