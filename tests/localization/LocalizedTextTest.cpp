/*
 * Checks the translation of label texts through CSV tables, and the naming of languages it rests
 * on. The fixture writes its own tables, picks a device language, and lets the first lookup build
 * the table that later lookups share. The chosen language and the built table are static state
 * that outlives a single test, so changing the language has to go along with ResetData, and the
 * fixture gives the language back at the end. The tests without the fixture cover language names,
 * locale codes and environment variables.
 */
#include "localization/LocalizedText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "boot/GameTestFixture.h"
#include "platform/canvas/CanvasTypes.h"
#include "platform/canvas/Label.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Application.h"
#include "ui/UiTypes.h"

namespace {

// Tables of a small assets folder of its own: French and German, nothing for other languages.
class LocalizedTextTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    bf::RegisterCanvasTypes();
    RegisterUiTypes();
    assets = dataDir / "assets";
    std::filesystem::create_directories(assets / "Localization");
    Write("Localization/French.csv",
          "English,French\n"
          "TAP TO PLAY,TOUCHE POUR JOUER\n"
          "Shop,Boutique\n"
          "Shop,BOUTIQUE\n"  // the later row wins
          "\"Hello, world\nagain\",\"Bonjour, le monde\nencore\"\n"
          "Lonely\n"  // one cell: ignored
          "Ping,Pong\n"
          "Pong,Pang\n");  // translating Ping twice would show Pang
    Write("Localization/German.csv", "English,German\nTAP TO PLAY,TIPPEN ZUM SPIELEN\n");
    bf::Resources::SetRoot(assets.string());
    Restart();
  }

  // An empty name gives up the chosen language, so SystemLanguage reads the locale variables
  // again. Left set, it would carry over into later tests.
  void TearDown() override {
    bf::Application::SetSystemLanguage("");
    GameTest::TearDown();
  }

  void Write(const std::string& rel, const std::string& content) {
    // Binary mode keeps the line ends as written on every platform. The temporary stream closes at
    // the end of the statement, so the content is on disk before anything reads it.
    std::ofstream(assets / rel, std::ios::binary) << content;
  }

  void UseLanguage(const char* name) {
    ASSERT_TRUE(bf::Application::SetSystemLanguage(name)) << name;
    // The table is built once and then kept. Without this reset, lookups would go on using the
    // table of the previous language.
    LocalizedText::ResetData();
  }

  // A label with a LocalizedText, on an object created switched off.
  bf::Label* MakeLabel(const std::string& authored) {
    bf::SceneObject* o = world->CreateObject("Label");
    // Switched off before the components are added, so the text is in place when the test first
    // enables the object; that enabling is what translates it.
    o->SetActive(false);
    auto* l = o->AddComponent<bf::Label>();
    l->text = authored;
    o->AddComponent<LocalizedText>();
    return l;
  }

  std::filesystem::path assets;
};

TEST_F(LocalizedTextTest, LooksUpThroughTheDeviceLanguagesTable) {
  UseLanguage("French");
  struct Case {
    const char* text;
    const char* expected;
  };
  // White space is dropped on both sides before comparing: the table's "Hello, world\nagain" and
  // the asked "Hello,world again" both become "Hello,worldagain". Text without a match comes back
  // unchanged.
  const Case cases[] = {
      {"TAP TO PLAY", "TOUCHE POUR JOUER"},
      {"  TAP\tTO\nPLAY ", "TOUCHE POUR JOUER"},             // white space does not matter
      {"TAP\u00a0TO\u3000PLAY", "TOUCHE POUR JOUER"},        // nor does Unicode's
      {"Shop", "BOUTIQUE"},                                  // later of two rows
      {"Hello,world again", "Bonjour, le monde\nencore"},    // quoted cells; translation as written
      {"Lonely", "Lonely"},                                  // row of one cell
      {"tap to play", "tap to play"},                        // letter case matters
      {"Not in the table", "Not in the table"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LocalizedText::GetLocalizedText(c.text), c.expected) << c.text;
}

TEST_F(LocalizedTextTest, TableIsBuiltOnceAndLogsTheLanguages) {
  UseLanguage("fr_FR.UTF-8");
  // The languages are logged while the table is built, so capturing has to start before the first
  // lookup.
  bf::LogCapture log;
  EXPECT_EQ(LocalizedText::GetLocalizedText("TAP TO PLAY"), "TOUCHE POUR JOUER");
  // A change of device language takes effect at the next start.
  ASSERT_TRUE(bf::Application::SetSystemLanguage("German"));
  // No ResetData was called after the switch to German, so the French table still answers, and the
  // counts of one below show that nothing was built again.
  EXPECT_EQ(LocalizedText::GetLocalizedText("TAP TO PLAY"), "TOUCHE POUR JOUER");
  EXPECT_EQ(log.Count("Device Language : French"), 1);
  EXPECT_EQ(log.Count("EFIG LangSetInScript : None"), 1);
}

TEST_F(LocalizedTextTest, ForcedLanguageWinsOverTheDevice) {
  UseLanguage("French");
  // Set before the first lookup, because the language is chosen when the table is built. The log
  // still names the device's own language beside the forced one.
  LocalizedText::Language = EFIGSLanguage::German;
  bf::LogCapture log;
  EXPECT_EQ(LocalizedText::GetLocalizedText("TAP TO PLAY"), "TIPPEN ZUM SPIELEN");
  EXPECT_TRUE(log.Contains("Device Language : French"));
  EXPECT_TRUE(log.Contains("EFIG LangSetInScript : German"));
}

TEST_F(LocalizedTextTest, LanguageWithoutTableKeepsTheAuthoredTexts) {
  UseLanguage("Japanese");
  bf::Label* l = MakeLabel("TAP TO PLAY");
  l->GameObject().SetActive(true);
  EXPECT_EQ(l->text, "TAP TO PLAY");
  EXPECT_TRUE(LocalizedText::Data().empty());
  // The label counts as done even though no table changed its text.
  EXPECT_TRUE(l->GameObject().GetComponent<LocalizedText>()->isLocalized);
}

TEST_F(LocalizedTextTest, ATableThatDoesNotLoadWholeIsNotUsedAtAll) {
  // Spanish is damaged after its first row, Italian is empty; neither may mix into the authored
  // texts. (A missing table of a shipped language: German, removed below.)
  Write("Localization/Spanish.csv", "English,Spanish\nTAP TO PLAY,TOCA PARA JUGAR\n\"Shop,Tienda\n");
  Write("Localization/Italian.csv", "");
  struct Case {
    const char* language;
    const char* says;  // nullptr: no line
    // "English" stands for the authored texts, with no table in use.
    const char* inUse;
    const char* tap;
  };
  const Case cases[] = {
      {"Spanish", "Localization/Spanish: line 3: ", "English", "TAP TO PLAY"},
      {"Italian", "Localization/Italian: empty: the table is not used, the authored texts show", "English",
       "TAP TO PLAY"},
      {"German", "Localization/German: missing: the table is not used, the authored texts show", "English",
       "TAP TO PLAY"},
      {"Japanese", nullptr, "English", "TAP TO PLAY"},  // no table by design: nothing to say
      {"French", nullptr, "French", "TOUCHE POUR JOUER"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    // SetUp wrote this table, so it is removed just before its own round. No later round needs it.
    if (std::string(c.language) == "German") std::filesystem::remove(assets / "Localization/German.csv");
    bf::Resources::SetRoot(assets.string());
    Restart();
    UseLanguage(c.language);
    bf::LogCapture log;
    EXPECT_EQ(LocalizedText::GetLocalizedText("TAP TO PLAY"), c.tap);
    EXPECT_EQ(LocalizedText::TableInUse(), c.inUse);
    if (c.says) {
      // Lines() may be empty here, and back() on an empty list is undefined, hence the check.
      EXPECT_EQ(log.Count(c.says), 1) << (log.Lines().empty() ? "" : log.Lines().back());
      // Counted apart from the text above, because the Spanish entry stops at the line number and
      // would not prove that the rest of the message is there.
      EXPECT_EQ(log.Count("the table is not used, the authored texts show"), 1);
    } else {
      EXPECT_EQ(log.Count("the table is not used"), 0);
    }
  }
}

TEST_F(LocalizedTextTest, LabelIsTranslatedOnceAtItsFirstEnablingWithText) {
  UseLanguage("French");
  bf::Label* l = MakeLabel("");
  auto* loc = l->GameObject().GetComponent<LocalizedText>();
  bf::SceneObject& o = l->GameObject();
  o.SetActive(true);
  // An empty text leaves the flag down, so a later enabling can still translate. Once a text has
  // been handled, the flag blocks every further try.
  EXPECT_FALSE(loc->isLocalized);  // nothing to translate yet
  l->text = "Ping";
  // Translation happens on enabling, so the new text needs a switch off and on before it is looked
  // at.
  o.SetActive(false);
  o.SetActive(true);
  EXPECT_EQ(l->text, "Pong");
  EXPECT_TRUE(loc->isLocalized);
  o.SetActive(false);
  o.SetActive(true);
  EXPECT_EQ(l->text, "Pong");  // not translated again into "Pang"
  l->text = "Shop";            // text the code writes later is shown as written
  o.SetActive(false);
  o.SetActive(true);
  EXPECT_EQ(l->text, "Shop");
}

TEST_F(LocalizedTextTest, OnlyKnownLanguageNamesReachAResourcePath) {
  // A table outside the folder must never be read, whatever the name says.
  Write("Secret.csv", "TAP TO PLAY,LEAKED\n");
  // "french" is refused here because the name must match exactly; turning other spellings into a
  // known name is the work of KnownLanguageName.
  for (const char* name : {"../Secret", "Localization/../../Secret", "", "Unknown", "french"}) {
    EXPECT_TRUE(LocalizedText::GetLocalizedData(name).empty()) << name;
  }
  // The six are the header, TAP TO PLAY, Shop, the quoted greeting, Ping and Pong. The two Shop
  // rows share one entry and Lonely has none.
  EXPECT_EQ(LocalizedText::GetLocalizedData("French").size(), 6u);  // the header row is an entry too
}

TEST(LanguageNames, KnownNamesAndLocaleCodes) {
  struct Case {
    const char* text;
    const char* expected;  // "" for none
  };
  const Case cases[] = {
      {"French", "French"},   {"german", "German"},     {"fr_FR.UTF-8", "French"}, {"es-MX", "Spanish"},
      {"it", "Italian"},      {"../French", ""},        {"Klingon", ""},            {"", ""},
      {"C", ""},              {"xx_YY", ""},            {"zh_TW", "ChineseTraditional"},
  };
  for (const Case& c : cases) {
    auto name = bf::KnownLanguageName(c.text);
    // The result is optional; no match is turned into "" so that one column can hold both
    // outcomes.
    EXPECT_EQ(name ? std::string(*name) : "", c.expected) << c.text;
  }
  // A refused name returns false, whereas the empty name further down is accepted, as it clears
  // the choice.
  EXPECT_FALSE(bf::Application::SetSystemLanguage("../../etc/passwd"));
  EXPECT_TRUE(bf::Application::SetSystemLanguage("de_DE"));
  EXPECT_EQ(bf::Application::SystemLanguage(), "German");
  EXPECT_TRUE(bf::Application::SetSystemLanguage(""));
}

TEST(LanguageNames, LocaleVariablesInOrder) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
  };
  // LC_ALL goes before LC_MESSAGES, and that before LANG. A value that names no language gives
  // "Unknown", while no value at all gives "English".
  const Case cases[] = {
      {nullptr, nullptr, "fr_FR.UTF-8", "French"},
      {nullptr, "de_DE.UTF-8", "fr_FR.UTF-8", "German"},
      {"it_IT", "de_DE.UTF-8", "fr_FR.UTF-8", "Italian"},
      {nullptr, nullptr, "garbage!!", "Unknown"},
      {nullptr, nullptr, nullptr, "English"},
  };
  // A null pointer removes the variable instead of setting it empty, so each row starts without
  // leftovers from the one before.
  auto set = [](const char* var, const char* v) { v ? setenv(var, v, 1) : unsetenv(var); };
  // Removed so that a value inherited from the shell cannot affect the rows.
  unsetenv("LANGUAGE");
  for (const Case& c : cases) {
    set("LC_ALL", c.lcAll);
    set("LC_MESSAGES", c.lcMessages);
    set("LANG", c.lang);
    EXPECT_EQ(bf::Application::SystemLanguage(), c.expected) << (c.lang ? c.lang : "-");
  }
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("LANG");
}

}  // namespace
