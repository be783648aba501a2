// The screens as a player meets them, in every language and window shape: the shipped game
// booted headless, each screen and dialog opened in turn, and what a press reaches and what the
// texts cover checked against each other, the window and the banner strip.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "app/ControlsState.h"
#include "app/GameSetup.h"
#include "app/Options.h"
#include "boot/GameTestFixture.h"
#include "localization/LocalizedText.h"
#include "persistence/PlayerDataManager.h"
#include "platform/canvas/Label.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/RichLabel.h"
#include "platform/canvas/TextLayout.h"
#include "platform/core/Screen.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/services/Prefs.h"
#include "ui/DailyRewardsInterface.h"
#include "ui/GDPRPopUpUI.h"
#include "ui/Uimanager.h"

namespace {

using nlohmann::json;

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  static Rect Of(const json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()}; }
  bool Overlaps(const Rect& o, float slack = 1.0f) const {
    return x + slack < o.x + o.w && o.x + slack < x + w && y + slack < o.y + o.h && o.y + slack < y + h;
  }
  bool Inside(const Rect& o, float mx, float my) const {
    return x >= o.x + mx - 0.5f && y >= o.y + my - 0.5f && x + w <= o.x + o.w - mx + 0.5f &&
           y + h <= o.y + o.h - my + 0.5f;
  }
  std::string Text() const {
    std::ostringstream s;
    s << "[" << x << ", " << y << ", " << w << ", " << h << "]";
    return s.str();
  }
};

struct Shape {
  int width, height;
};

const Shape kShapes[] = {{540, 960}, {720, 1280}, {1080, 2340}};
const char* const kLanguages[] = {"English", "French", "German", "Italian", "Spanish"};

// One screen or dialog: how to bring it up from the one before, the controls a player must be
// able to press on it, and, for a dialog, the only controls it leaves reachable (by path prefix).
struct ScreenCase {
  std::string name;
  std::function<void(class LayoutTest&)> open;
  std::vector<std::string> required;
  std::vector<std::string> modal;  // empty: not a dialog
};

class LayoutTest : public gametest::GameTest {
 protected:
  void Boot(const Shape& shape, const std::string& language) {
    bf::Screen::SetSize(shape.width, shape.height);
    bf::app::RegisterAllTypes();
    bf::app::Options opt;
    opt.headless = true;
    bf::app::InstallSystems(*world, opt, nullptr);
    bf::Application::SetSystemLanguage(language);
    std::string error;
    ASSERT_TRUE(bf::LoadBuildList(*world, error)) << error;
    ASSERT_TRUE(world->LoadScene(0));
    // A player past the first win: the DAILY control is on the menu screens from then on.
    ASSERT_TRUE(StepUntil([] { return PlayerDataManager::HasPlayerData(); }));
    PlayerDataManager::playerData().CommonData.levelIndex = 3;
    PlayerDataManager::playerData().currencyCount = 100;
    ASSERT_TRUE(StepUntil([&] { return world->ActiveScene().BuildIndex() == 1 && Uimanager::HasInstance(); }));
    ui = Uimanager::Instance();
    StepSeconds(2.5);
  }

 public:
  void StepSeconds(double s) { Step(static_cast<int>(s * 60.0 + 0.5)); }
  bf::SceneObject* Find(const std::string& path) {
    const size_t slash = path.find('/');
    bf::SceneObject* root = world->FindObjectByName(path.substr(0, slash));
    return root ? root->Find(path.substr(slash + 1)) : nullptr;
  }
  // A player's tap on the element's centre, through the input queue.
  void Press(const std::string& path) {
    bf::SceneObject* o = Find(path);
    ASSERT_TRUE(o && o->ActiveInHierarchy()) << "no active " << path;
    bf::Input::InjectTap(o->GetComponent<bf::RectTransform>()->ScreenRect().Center());
    Step(3);
  }
  void CloseDialogs() {
    ui->ActiveConfirmBuy(false, 0);
    ui->ActiveMoreMoney(false);
    ui->ActiveConfirmReset(false);
    if (ui->IsNewItemOpen()) ui->CloseNewItem();
    if (ui->dailyReward && ui->dailyReward->CalendarOpen()) ui->dailyReward->CloseCalendar();
  }
  void Open(SCREEN_TYPE s, const std::string& tag = "end3") {
    CloseDialogs();
    ui->OpenScreen(s, tag);
  }

  Uimanager* ui = nullptr;
};

const std::vector<ScreenCase>& Screens() {
  static const std::vector<ScreenCase> cases = {
      {"home", [](LayoutTest& t) { t.Open(SCREEN_TYPE::Home); },
       {"Home/TapToPlay", "Home/ShopButton", "Home/SettingsButton", "DailyReward/Gift"}, {}},
      {"flight", [](LayoutTest& t) { t.Open(SCREEN_TYPE::Hud); }, {"Hud/Play/PauseButton"}, {}},
      {"distance run", [](LayoutTest& t) { t.ui->ActiveChallengeDistanceText(true); }, {"Hud/Play/PauseButton"}, {}},
      {"pause", [](LayoutTest& t) {
         t.ui->ActiveChallengeDistanceText(false);
         t.Open(SCREEN_TYPE::Pause);
       }, {"Pause/Panel/Resume"}, {"Pause/"}},
      {"game over", [](LayoutTest& t) { t.Open(SCREEN_TYPE::GameOver); },
       {"GameOver/Revive", "GameOver/Retry", "GameOver/ShopButton", "GameOver/HomeButton"}, {}},
      {"win", [](LayoutTest& t) {
         PlayerDataManager::playerData().CommonData.levelIndex = 4;  // level 5 unlocks no outfit
         t.Open(SCREEN_TYPE::Winscreen, "end1");
       },
       {"Win/NextLevel", "Win/DoubleReward", "Win/ShopButton", "Win/HomeButton"}, {}},
      {"win with a new outfit", [](LayoutTest& t) {
         PlayerDataManager::playerData().CommonData.levelIndex = 3;  // level 4 unlocks an outfit
         t.Open(SCREEN_TYPE::Winscreen, "end1");
       },
       {"NewItem/Body/BuyItem", "NewItem/Body/SkipItem"}, {"NewItem/"}},
      {"shop", [](LayoutTest& t) { t.Open(SCREEN_TYPE::Shop); },
       {"Shop/ShopBack", "Shop/ShopCoins/MoreCoinsButton"}, {}},
      {"confirm buy", [](LayoutTest& t) { t.ui->ActiveConfirmBuy(true, 60); },
       {"ConfirmBuy/Body/BuyYes", "ConfirmBuy/Body/BuyNo"}, {"ConfirmBuy/"}},
      {"more money", [](LayoutTest& t) {
         t.CloseDialogs();
         t.Press("Shop/ShopCoins/MoreCoinsButton");
       },
       {"MoreMoney/Body/GetMore", "MoreMoney/Body/NoThanks"}, {"MoreMoney/"}},
      {"settings", [](LayoutTest& t) { t.Open(SCREEN_TYPE::Setting); },
       {"Settings/SettingsBack", "Settings/Panel/MusicRow/MusicToggle", "Settings/Panel/SoundRow/SoundToggle",
        "Settings/Panel/VibrationRow/VibrationToggle", "Settings/Panel/LanguageRow/LanguageButton",
        "Settings/Panel/RateButton", "Settings/Panel/ResetButton", "Settings/More/Header/Closed"},
       {}},
      // The open list lies over part of the panel: nothing else takes a press until it closes.
      {"settings with more", [](LayoutTest& t) { t.Press("Settings/More/Header/Closed"); },
       {"Settings/More/Header/Open", "Settings/More/Entries/CreditsEntry", "Settings/More/Entries/RateEntry"},
       {"Settings/More/"}},
      {"confirm reset", [](LayoutTest& t) {
         t.Press("Settings/More/Header/Open");
         t.StepSeconds(1.0);
         t.Press("Settings/Panel/ResetButton");
       },
       {"ConfirmReset/Body/ConfirmResetYes", "ConfirmReset/Body/ConfirmResetNo"}, {"ConfirmReset/"}},
      {"credits", [](LayoutTest& t) {
         t.CloseDialogs();
         t.Press("Settings/More/Header/Closed");
         t.StepSeconds(1.0);
         t.Press("Settings/More/Entries/CreditsEntry");
       },
       {"Settings/CreditsLayer/Credits"}, {"Settings/CreditsLayer/"}},
      {"daily calendar", [](LayoutTest& t) {
         t.Open(SCREEN_TYPE::Home);
         t.StepSeconds(1.0);
         t.Press("DailyReward/Gift");
       },
       {"DailyReward/Calendar/Panel/Claim"}, {"DailyReward/Calendar/"}},
      {"consent", [](LayoutTest& t) {
         t.CloseDialogs();
         GDPRPopUpUI::Instance()->ActivatePanel();
       },
       {"GDPRPopUpUI/Panel/Accept", "GDPRPopUpUI/Panel/PrivacyPolicy"}, {"GDPRPopUpUI/"}},
  };
  return cases;
}

bool StartsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

// Words, numbers or a coin amount: text that tells the player something.
bool CarriesInformation(const std::string& text) {
  static const std::regex info(R"([A-Za-z0-9]|<sprite|\xC3)");
  return std::regex_search(text, info);
}

// A line that a word should have kept: only symbols, an inline sprite or punctuation, or one
// that starts with a symbol that belongs to the word before it.
bool Stranded(const std::u32string& line) {
  if (line.empty()) return false;
  bool letters = false;
  for (char32_t c : line)
    if ((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0xC0 && c < 0x2000))
      letters = true;
  if (!letters) return true;
  const char32_t first = line.front();
  return first == U'\uFFFC' || first == U'?' || first == U'!' || first == U':' || first == U'\u2605' ||
         first == U'\u25B6';
}

std::u32string Decode(const std::string& s) { return bf::DecodeUtf8(s); }

std::set<std::string> WordsOf(const std::string& text) {
  std::set<std::string> out;
  static const std::regex word(R"([A-Za-z]{3,})");
  const std::string plain = std::regex_replace(text, std::regex("<[^>]*>"), " ");
  for (auto it = std::sregex_iterator(plain.begin(), plain.end(), word); it != std::sregex_iterator(); ++it)
    out.insert(it->str());
  return out;
}

// Every word of the language's translations and its credits: English words a translation uses
// on purpose ("OK", "bonus"), the game's name and the names of the tools it is made with are
// not faults.
std::set<std::string> TranslatedWords(const std::string& language) {
  std::set<std::string> out = WordsOf("Balloon Flight");
  for (const auto& [key, value] : LocalizedText::GetLocalizedData(language))
    for (const std::string& w : WordsOf(value)) out.insert(w);
  std::ifstream credits(std::string(BF_DEFAULT_ASSETS_DIR) + "/Credits/Credits_" + language + ".txt");
  std::stringstream all;
  all << credits.rdbuf();
  for (const std::string& w : WordsOf(all.str())) out.insert(w);
  return out;
}

class LayoutShapeTest : public LayoutTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void TearDown() override {
    ui = nullptr;
    LayoutTest::TearDown();
  }
};

TEST_P(LayoutShapeTest, EveryScreenInEveryLanguage) {
  const Shape shape = GetParam();
  const Rect window{0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)};
  std::vector<std::string> faults;
  std::set<std::string> englishWords;
  for (const char* language : kLanguages) {
    Restart();
    LocalizedText::ResetStatics();
    ASSERT_NO_FATAL_FAILURE(Boot(shape, language));
    const std::set<std::string> translated = TranslatedWords(language);
    for (const ScreenCase& sc : Screens()) {
      ASSERT_NO_FATAL_FAILURE(sc.open(*this));
      StepSeconds(2.0);  // pop-ins and slides settle
      const std::string where = sc.name + " (" + language + ", " + std::to_string(shape.width) + "x" +
                                std::to_string(shape.height) + "): ";
      const json controls = bf::app::ReachableControls();
      const json texts = bf::app::ScreenTexts();
      if (getenv("BF_LAYOUT_DUMP")) std::cerr << where << controls.dump() << "\n";
      std::map<std::string, Rect> reached;
      for (const json& c : controls) reached[c["path"].get<std::string>()] = Rect::Of(c["rect"]);
      const Rect* banner = reached.count("AdBanner/Strip") ? &reached["AdBanner/Strip"] : nullptr;

      for (const std::string& r : sc.required)
        if (!reached.count(r)) faults.push_back(where + r + " cannot be pressed (covered or missing)");
      for (const auto& [path, rect] : reached) {
        const std::string& control = path;  // a lambda cannot take a structured binding with clang
        if (!sc.modal.empty() && path != "AdBanner/Strip" &&
            std::none_of(sc.modal.begin(), sc.modal.end(), [&](const std::string& p) { return StartsWith(control, p); }))
          faults.push_back(where + path + " is reachable over the dialog");
        if (!rect.Inside(window, 0, 0)) faults.push_back(where + path + " " + rect.Text() + " leaves the window");
        const bool catcher = rect.w * rect.h >= 0.6f * window.w * window.h;  // the flight's press area
        if (banner && path != "AdBanner/Strip" && !catcher && rect.Overlaps(*banner))
          faults.push_back(where + path + " " + rect.Text() + " lies under the banner " + banner->Text());
      }
      // Controls side by side; a press area behind the whole screen (the flight's) is not one.
      std::vector<std::pair<std::string, Rect>> buttons;
      for (const auto& [path, rect] : reached)
        if (rect.w * rect.h < 0.6f * window.w * window.h) buttons.emplace_back(path, rect);
      for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j)
          if (buttons[i].second.Overlaps(buttons[j].second))
            faults.push_back(where + buttons[i].first + " " + buttons[i].second.Text() + " overlaps " +
                             buttons[j].first + " " + buttons[j].second.Text());

      for (const json& t : texts) {
        const std::string path = t["path"].get<std::string>();
        const std::string text = t["text"].get<std::string>();
        const Rect rect = Rect::Of(t["rect"]);
        std::string shown = std::regex_replace(text.substr(0, 48), std::regex("\n"), "|");
        const std::string what = path + " \"" + shown + "\" " + rect.Text();
        // The credits roll scrolls through the window: it only has to be readable where it shows.
        const bool rolling = path.find("/Roll/") != std::string::npos;
        if (!rolling && !rect.Inside(window, 0, 0)) faults.push_back(where + what + " leaves the window");
        if (!t["control"].is_null()) {
          const std::string control = t["control"].get<std::string>();
          // Only what a player can press now: a control under a dialog is not looked at.
          const bool caption = path.rfind('/') == control.size() && StartsWith(path, control + "/");
          if (reached.count(control) && caption) {
            const Rect box = Rect::Of(t["controlRect"]);
            // A margin all round, as a printed button has.
            const float margin = std::max(3.0f, 0.06f * std::min(box.w, box.h));
            if (!rect.Inside(box, margin, margin))
              faults.push_back(where + what + " does not keep a margin inside " + control + " " + box.Text());
          }
        }
        // A text that tells something is not under a control it does not belong to (a control's
        // own caption may sit beside its press area under one parent; under a dialog's dim the
        // screen's texts are out of play).
        const bool underDialog =
            !sc.modal.empty() &&
            std::none_of(sc.modal.begin(), sc.modal.end(), [&](const std::string& p) { return StartsWith(path, p); });
        if (t["control"].is_null() && CarriesInformation(text) && !rolling && !underDialog)
          for (const auto& [cpath, crect] : buttons) {
            const std::string group = cpath.substr(0, cpath.rfind('/') + 1);
            if (cpath != "AdBanner/Strip" && !StartsWith(path, cpath + "/") && !StartsWith(path, group) &&
                rect.Overlaps(crect))
              faults.push_back(where + what + " lies under " + cpath + " " + crect.Text());
          }
        const json& lines = t["lines"];
        if (lines.size() > 1)
          for (const json& l : lines)
            if (Stranded(Decode(l.get<std::string>())))
              faults.push_back(where + what + " strands \"" + l.get<std::string>() + "\" on its own line");
        // The roll passes behind the credits' opaque bottom band, which covers the strip.
        if (banner && !rolling && CarriesInformation(text) && !StartsWith(path, "AdBanner/") && rect.Overlaps(*banner))
          faults.push_back(where + what + " lies under the banner " + banner->Text());
        if (std::string(language) == "English") {
          for (const std::string& w : WordsOf(text)) englishWords.insert(w);
        } else {
          for (const std::string& w : WordsOf(text))
            if (englishWords.count(w) && !translated.count(w))
              faults.push_back(where + what + " is left in English (\"" + w + "\")");
        }
      }
    }
  }
  std::string all;
  for (const std::string& f : faults) all += "  " + f + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:\n" << all;
}

std::string LabelText(bf::SceneObject* o) {
  auto* l = o ? o->GetComponent<bf::Label>() : nullptr;
  return l ? l->Text() : "<no label>";
}

// The player's language choice: applied to what is on screen at once, kept for the next start
// and for the reminders, over the device's language.
TEST_F(LayoutTest, LanguageChosenInTheSettingsAppliesAtOnceAndStays) {
  ASSERT_NO_FATAL_FAILURE(Boot({540, 960}, "English"));
  Open(SCREEN_TYPE::Setting);
  StepSeconds(1.0);
  EXPECT_EQ(LabelText(Find("Settings/Panel/Title")), "SETTINGS");
  EXPECT_EQ(LabelText(Find("Settings/Panel/LanguageRow/LanguageButton/Text")), "English") << "the device's";
  Press("Settings/Panel/LanguageRow/LanguageButton");
  EXPECT_EQ(LocalizedText::CurrentLanguage(), EFIGSLanguage::French);
  EXPECT_EQ(LabelText(Find("Settings/Panel/Title")), "R\u00c9GLAGES") << "at once, on the screen that is up";
  EXPECT_EQ(LabelText(Find("Settings/Panel/LanguageRow/LanguageButton/Text")), "Fran\u00e7ais");
  EXPECT_EQ(bf::Prefs::GetString("Language"), "French");
  // Four more presses go round the five languages and back.
  for (const char* name : {"Deutsch", "Italiano", "Espa\u00f1ol", "English", "Fran\u00e7ais"}) {
    Press("Settings/Panel/LanguageRow/LanguageButton");
    EXPECT_EQ(LabelText(Find("Settings/Panel/LanguageRow/LanguageButton/Text")), name);
  }
  Press("Settings/SettingsBack");
  EXPECT_EQ(ui->homelevelCount->Text(), "Niveau 4") << "a text the code writes";

  // The next start, on a device in German: the choice holds, the reminders follow it.
  ui = nullptr;
  Restart();
  LocalizedText::ResetStatics();
  ASSERT_NO_FATAL_FAILURE(Boot({540, 960}, "German"));
  EXPECT_EQ(LocalizedText::CurrentLanguage(), EFIGSLanguage::French);
  EXPECT_EQ(LabelText(Find("Home/TapToPlay/Caption")), "TOUCHE POUR JOUER");
  EXPECT_EQ(LocalizedText::GetLocalizedText("A new daily prize is waiting for you. Come and claim it!"),
            "Un nouveau cadeau du jour t'attend. Viens le r\u00e9cup\u00e9rer !");
  ui = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutShapeTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& i) {
                           return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace
