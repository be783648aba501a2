// Every authored interface text has a translation in each shipped table, and every translation
// fits its label at the 1080x1920 reference.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "localization/LocalizedText.h"
#include "persistence/SaveTrouble.h"
#include "platform/canvas/Font.h"
#include "platform/canvas/Label.h"
#include "platform/canvas/RectTransform.h"
#include "ui/UiFixture.h"

namespace {

// Each name is also part of a file name, for the table and for the credits text, so it must match
// the files exactly.
const std::string kLanguages[] = {"French", "Italian", "German", "Spanish"};
// A control character that is not expected in a real text. It keeps a missing entry apart from one
// whose translation is empty.
const char* const kNoTranslation = "\x01";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// text and no error, so callers that need the file must check for that themselves.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Turns the text between the quotes of a source file into the text the program holds. A backslash
// followed by n becomes one line break, an escaped quote or backslash becomes the character
// itself, and a lone backslash at the end is kept.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      char c = s[++i];
      out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Texts the code translates: the literal first argument of every GetLocalizedText call.
std::set<std::string> CodeTexts() {
  std::set<std::string> texts;
  // The group takes either a plain character or a backslash with the character after it, so an
  // escaped quote does not end the text early. Calls whose first argument is a variable do not
  // match. The raw string needs its own delimiter because the pattern itself contains a bracket
  // followed by a quote.
  const std::regex call(R"re(GetLocalizedText\(\s*"((?:[^"\\]|\\.)*)")re");
  for (const auto& e : std::filesystem::recursive_directory_iterator(BF_SOURCE_DIR "/src")) {
    std::string ext = e.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::string src = ReadFile(e.path());
    for (std::sregex_iterator m(src.begin(), src.end(), call), end; m != end; ++m) texts.insert(Unescape((*m)[1]));
  }
  return texts;
}

class TranslationTablesTest : public uitest::UiTest {
 protected:
  // Screen size and language are set before the scene is built, so the labels hold their English
  // source texts when the tests collect them. The tables are loaded last, one for each language.
  void SetUp() override {
    UiTest::SetUp();
    bf::Screen::SetSize(1080, 1920);
    ASSERT_TRUE(bf::Application::SetSystemLanguage("English"));  // the authored texts on screen
    MakeScene();
    // Every other template with translated labels (pop-ups, panels, the loader, shop buttons).
    std::filesystem::path assets = BF_DEFAULT_ASSETS_DIR;
    for (const auto& e : std::filesystem::recursive_directory_iterator(assets)) {
      if (e.path().extension() != ".json" || ReadFile(e.path()).find("\"LocalizedText\"") == std::string::npos)
        continue;
      std::string rel = std::filesystem::relative(e.path(), assets).replace_extension().generic_string();
      // MakeScene has already built these screens under root, so another copy would check each
      // label twice.
      if (rel == "UI/Screens") continue;
      auto t = bf::Resources::Load<bf::Template>(rel);
      ASSERT_TRUE(t && t->Root()) << rel;
      bf::SceneObject* copy = world->Instantiate(*t->Root());
      copy->SetActive(true);
      extra.push_back(copy);
    }
    Step();
    for (const std::string& lang : kLanguages) {
      LocalizedText::Language = EFIGSLanguage::None;
      tables[lang] = LocalizedText::GetLocalizedData(lang);
      // A table with no more than one entry counts as not loaded. Stopping here avoids a long list
      // of missing texts later.
      ASSERT_GT(tables[lang].size(), 1u) << "assets/Localization/" << lang << ".csv";
    }
  }

  void TearDown() override {
    bf::Application::SetSystemLanguage("");
    UiTest::TearDown();
  }

  // Collects from the screens and from the extra templates, so the test for missing texts and the
  // test for size look at the same labels.
  std::vector<LocalizedText*> Marked() {
    std::vector<LocalizedText*> out = root->GetComponentsInChildren<LocalizedText>(true);
    for (bf::SceneObject* o : extra) {
      auto more = o->GetComponentsInChildren<LocalizedText>(true);
      out.insert(out.end(), more.begin(), more.end());
    }
    return out;
  }

  // The tables are not keyed by the source text itself but by KeyOf(source), so a lookup with the
  // plain text could miss an existing entry.
  std::string Translation(const std::string& lang, const std::string& source) {
    auto it = tables[lang].find(LocalizedText::KeyOf(source));
    return it == tables[lang].end() ? kNoTranslation : it->second;
  }

  // Empty when the text fits the label's rectangle, else what overflowed.
  static std::string Overflow(bf::Label& label, const std::string& text) {
    // The label is borrowed for measuring: its text is swapped, laid out and put back before
    // returning. The later loops read label.text as the source text, so leaving a translation in
    // it would spoil their lookups.
    std::string authored = label.text;
    label.text = text;
    bf::Vec2 box = label.GameObject().GetComponent<bf::RectTransform>()->Size();
    // A scale of 1 measures in the label's own units, the same ones its box is given in.
    const bf::TextLayout& layout = label.LayoutFor(box, 1.0f);
    std::ostringstream s;
    // A unit of slack: line heights are fractional.
    if (layout.size.y > box.y + 1.0f || layout.size.x > box.x + 0.5f)
      s << "  \"" << text << "\" needs " << layout.size.x << "x" << layout.size.y << " in " << box.x << "x" << box.y
        << "\n";
    // Wrapping may break lines between words, never inside one.
    if (layout.brokeWord) s << "  \"" << text << "\" splits a word in " << box.x << "x" << box.y << "\n";
    label.text = authored;
    return s.str();
  }

  static std::string PathOf(bf::SceneObject* o) {
    std::string p = o->Name();
    for (bf::SceneObject* up = o->Parent(); up; up = up->Parent()) p = up->Name() + "/" + p;
    return p;
  }

  std::vector<bf::SceneObject*> extra;
  // Language first, then KeyOf of the source text, leading to the translation.
  std::map<std::string, std::map<std::string, std::string>> tables;
};

TEST_F(TranslationTablesTest, EveryAuthoredTextHasATranslation) {
  std::set<std::string> sources = CodeTexts();
  // Proves that the scan still works. If the folder or the pattern stopped matching, the set would
  // be empty and the missing texts would go unnoticed.
  EXPECT_TRUE(sources.count("Level {0}")) << "the scan of the sources found no GetLocalizedText call";
  size_t labels = 0;
  for (LocalizedText* t : Marked()) {
    bf::Label* l = t->TextComponent();
    ASSERT_NE(l, nullptr) << PathOf(&t->GameObject()) << ": LocalizedText without a label";
    if (l->text.empty()) continue;
    sources.insert(l->text);
    ++labels;
  }
  EXPECT_GT(labels, 30u);
  // Failures are gathered into one text, so a single run names every gap in every language.
  std::string missing;
  for (const std::string& lang : kLanguages)
    for (const std::string& s : sources)
      if (Translation(lang, s) == kNoTranslation) missing += "  " + lang + ": \"" + s + "\"\n";
  EXPECT_TRUE(missing.empty()) << "texts without a translation (add them to assets/Localization/):\n" << missing;
}

TEST_F(TranslationTablesTest, EveryTranslationFitsItsLabel) {
  std::string overflows;
  auto check = [&](bf::Label& l, const std::string& source, const std::string& value) {
    auto fill = [&](std::string t) {
      // Replaces the first placeholder only; 3 is the length of {0}. With the value 99, Level {0}
      // is measured as Level 99, since the bare placeholder would give the wrong width.
      if (size_t at = t.find("{0}"); at != std::string::npos) t.replace(at, 3, value);
      return t;
    };
    // The English text is measured too, as it has to fit the same box.
    if (std::string o = Overflow(l, fill(source)); !o.empty()) overflows += PathOf(&l.GameObject()) + " English:\n" + o;
    for (const std::string& lang : kLanguages) {
      std::string t = Translation(lang, source);
      // A missing entry is the other test's concern, and measuring the marker here would say
      // nothing about the label.
      if (t == kNoTranslation) continue;
      if (std::string o = Overflow(l, fill(t)); !o.empty()) overflows += PathOf(&l.GameObject()) + " " + lang + ":\n" + o;
    }
  };
  for (LocalizedText* t : Marked())
    if (bf::Label* l = t->TextComponent(); l && !l->text.empty()) check(*l, l->text, "");
  // Labels the code fills from a translated text, with the widest value they show.
  struct CodeLabel {
    const char* path;
    const char* source;
    const char* value;
  };
  const CodeLabel code[] = {
      {"Canvas/Home/LevelPill/HomeLevel", "Level {0}", "99"},
      {"Canvas/Shop/ConfirmBuy/Body/Question", "Buy this item\nfor {0}?", "999\u00a0<sprite index=0>"},
  };
  for (const CodeLabel& c : code) check(*El(c.path)->GetComponent<bf::Label>(), c.source, c.value);
  // The save notices borrow the no-ad note's label; each has a translation in every table.
  for (SaveTroubleCause cause : {SaveTroubleCause::Recovered, SaveTroubleCause::StartedAfresh, SaveTroubleCause::DiskFull,
                                 SaveTroubleCause::ReadOnly, SaveTroubleCause::CannotSave}) {
    // These texts are not on any label in the scene, so the loop over marked labels cannot find
    // them. They are measured in the label that will show them and looked up in the tables right
    // here.
    check(*El("Canvas/NoAdMessage/Text")->GetComponent<bf::Label>(), SaveTrouble::NoticeText(cause), "");
    for (const std::string& lang : kLanguages)
      EXPECT_NE(Translation(lang, SaveTrouble::NoticeText(cause)), kNoTranslation) << lang << ": " << SaveTrouble::NoticeText(cause);
  }
  auto item = bf::Resources::Load<bf::Template>("UI/ItemShop");
  ASSERT_TRUE(item && item->Root());
  bf::SceneObject* button = world->Instantiate(*item->Root());
  Step();
  bf::Label* lock = button->Find("Lock")->GetComponent<bf::Label>();
  // The lock label shows either of two texts, so both are measured in the same box, the first with
  // a two-digit level.
  check(*lock, "Reach lvl {0}", "18");
  check(*lock, "Daily reward", "");
  EXPECT_TRUE(overflows.empty()) << "texts that do not fit at 1080x1920:\n" << overflows;
}

TEST_F(TranslationTablesTest, FontsDrawEveryCharacterOfTheTablesAndCredits) {
  std::string all;
  for (const std::string& lang : kLanguages) {
    for (const auto& [key, text] : tables[lang]) all += text;
    // The credits are drawn with the same fonts but are not part of the tables, so their
    // characters are added separately.
    all += ReadFile(std::filesystem::path(BF_DEFAULT_ASSETS_DIR) / "Credits" / ("Credits_" + lang + ".txt"));
  }
  for (const char* sample : {"àéèêëîïôùûçœ", "äöüßÄÖÜ",
                             "áíóúñÑ¿¡", "«»"})
    all += sample;
  std::string missing;
  for (const char* name : {"DejaVuSans", "DejaVuSans-Bold"}) {
    auto font = bf::Font::Get(name);
    ASSERT_NE(font, nullptr) << name;
    // Checks the check: if HasGlyph said yes to everything, the loop below would find nothing
    // missing and pass for no reason.
    EXPECT_FALSE(font->HasGlyph(U'\u4e00')) << "a character these fonts lack reads as missing";
    // The bytes are decoded first because an accented letter takes more than one byte in UTF-8,
    // while a glyph belongs to a whole character. Spaces and control characters such as line
    // breaks are left out, as they need no glyph.
    for (char32_t c : bf::DecodeUtf8(all))
      if (c > ' ' && !font->HasGlyph(c)) missing += std::string(name) + " U+" + std::to_string(static_cast<uint32_t>(c)) + "\n";
  }
  EXPECT_TRUE(missing.empty()) << missing;
}

}  // namespace
