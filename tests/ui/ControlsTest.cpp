/*
 * Checks the controls between the player and the game: where a tap ends up, how the calls named in
 * the screen data are parsed and run, and how settings reach the save and the vibration. Most
 * tests build the scene and tap real objects, then look at the current screen, the sent events or
 * the saved data. Handlers are held in UiActions under their names, so a test can put a counter in
 * place of a real one. The automation test lets UiAutomation choose the controls itself, frame by
 * frame.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "analytics/TandrelAnalyticsManager.h"
#include "persistence/Utilities.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Toggle.h"
#include "platform/core/Log.h"
#include "platform/services/CloudAnalytics.h"
#include "audio/VibrationManager.h"
#include "ui/ComponentExtensions.h"
#include "ui/OptionManager.h"
#include "ui/UiActions.h"
#include "ui/UiEvent.h"
#include "ui/UiAutomation.h"
#include "ui/UiFixture.h"

namespace uitest {
namespace {

class ControlsTest : public UiTest {};

TEST_F(ControlsTest, TapOutsideTheControlsStartsPlayAndIsReportedAsLaunch) {
  MakeScene();
  TandrelAnalyticsManager::Instance();
  TandrelAnalyticsManager::CloudAnalyticsReady = true;
  // On a control: that control acts, play does not start.
  TapOn(El("Canvas/Home/SettingsButton"));
  EXPECT_EQ(ui->currenScreen, SCREEN_TYPE::Setting);
  TapOn(El("Canvas/Settings/SettingsBack"));
  ASSERT_EQ(ui->currenScreen, SCREEN_TYPE::Home);
  // No launch may be counted after taps on real controls, so the single event found further down
  // comes from the tap on the hint.
  EXPECT_EQ(bf::CloudAnalytics::Events().Named("Main_menu").size(), 0u);

  // The tap-to-play hint takes no presses: a tap on it lands outside the interface.
  TapOn(El("Canvas/Home/TapToPlay"));
  EXPECT_EQ(ui->currenScreen, SCREEN_TYPE::Hud);
  EXPECT_FALSE(ui->isInMenu);
  const auto launches = bf::CloudAnalytics::Events().Named("Main_menu");
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0]["parameters"].dump(), bf::Json::array({bf::Json::object({{"name", "Launch_game"}, {"value", ""}})}).dump());
}

TEST_F(ControlsTest, PlayAreaPressesReachTheBalloonManagerOnlyDuringPlay) {
  MakeScene();
  ui->LoadPlayScene();
  Step();
  bf::SceneObject* area = El("Canvas/Hud/Play/PlayArea");
  int taps = 0;
  // Takes the place of the real handler under the same name. The lambda refers to the local
  // counter, so the real one has to be registered again before the test returns.
  UiActions::Register("BallonManager.Tap", [&taps](bf::SceneObject*, const std::string&) { ++taps; });
  TapOn(area);
  EXPECT_EQ(taps, 1);
  // The pause button lies over the play area: it pauses, it adds no balloon.
  TapOn(El("Canvas/Hud/Play/PauseButton"));
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(ui->currenScreen, SCREEN_TYPE::Pause);
  TapOn(El("Canvas/Pause/Panel/Resume"));
  EXPECT_EQ(ui->currenScreen, SCREEN_TYPE::Hud);
  RegisterUiTypes();  // the real binding back for the other tests
}

TEST_F(ControlsTest, AutomationPlaysThroughTheScreensLikeAPlayer) {
  MakeScene();
  // Runs 60 frames for each second, with the automation acting before each frame, so 0.5 seconds
  // make 30 rounds. A fraction of a frame is dropped.
  auto run = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      UiAutomation::Think();
      Step();
    }
  };
  // The automation lets a screen settle before it presses. The extra half second covers the press
  // and the change of screen.
  run(UiAutomation::kSettleSeconds + 0.5);
  EXPECT_EQ(ui->currenScreen, SCREEN_TYPE::Hud);
  EXPECT_FALSE(UiAutomation::Think());  // playing: the play area is the caller's

  ui->OpenScreen(SCREEN_TYPE::GameOver, "end3");
  run(UiAutomation::kSettleSeconds + 1.5);
  EXPECT_EQ(ui->currenScreen, SCREEN_TYPE::Hud);  // retried through the transition
  // A retry must not count as a win, so the level index stays at 0.
  EXPECT_EQ(PlayerDataManager::playerData().CommonData.levelIndex, 0);

  // The first win shows the daily prize: claimed first (open, claim, close), then next level.
  ui->OpenScreen(SCREEN_TYPE::Winscreen, "end1");
  Step();  // the DAILY control comes back with the menu screen
  // From here the target is checked before each press: Gift, Claim, CalendarClose, NextLevel. Each
  // run lasts about one repeat interval, which leaves room for one press, so a changed interval
  // could skip a step or press twice.
  EXPECT_EQ(UiAutomation::Target()->Name(), "Gift");
  run(UiAutomation::kSettleSeconds + 0.2);
  EXPECT_EQ(UiAutomation::Target()->Name(), "Claim");
  run(UiAutomation::kRepeatSeconds);
  EXPECT_EQ(PlayerDataManager::playerData().CommonData.dailyRewardDay, 1);
  EXPECT_EQ(UiAutomation::Target()->Name(), "CalendarClose");
  run(UiAutomation::kRepeatSeconds);
  EXPECT_EQ(UiAutomation::Target()->Name(), "NextLevel");
  run(UiAutomation::kRepeatSeconds + 1.5);
  EXPECT_EQ(ui->currenScreen, SCREEN_TYPE::Hud);
  EXPECT_EQ(PlayerDataManager::playerData().CommonData.levelIndex, 1);
}

TEST_F(ControlsTest, SceneCallsAreCheckedAndRunWithTheirArgument) {
  std::string name, arg;
  EXPECT_TRUE(UiActions::Parse("LevelManager.ResetLevel(true)", name, arg));
  EXPECT_EQ(name, "LevelManager.ResetLevel");
  EXPECT_EQ(arg, "true");
  EXPECT_TRUE(UiActions::Parse(" Uimanager.OpenShop ", name, arg));
  EXPECT_EQ(name, "Uimanager.OpenShop");
  EXPECT_EQ(arg, "");
  // Rejected are an empty text, an unclosed bracket, an argument without a name, nested brackets
  // and a closing bracket without an opening one.
  for (const char* bad : {"", "Open(", "(x)", "A(b(c))", "A)"}) EXPECT_FALSE(UiActions::Parse(bad, name, arg)) << bad;

  std::vector<std::string> seen;
  UiActions::Register("Test.Echo", [&seen](bf::SceneObject*, const std::string& a) { seen.push_back(a); });
  UiEvent e;
  // A call with an argument of its own keeps it, and one without takes the value passed to Invoke.
  // That is why the results are 1 and then false.
  e.calls = {"Test.Echo(1)", "Test.Echo"};
  e.Invoke(nullptr, "false");
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "false"}));

  bf::LogCapture log;
  UiActions::Run("Test.Missing", nullptr);
  EXPECT_TRUE(log.Contains("Test.Missing"));
}

TEST_F(ControlsTest, EveryCallInTheShippedScreensNamesAnOperation) {
  std::vector<std::string> unknown;
  // Held in a std::function because a lambda stored with auto could not call itself by name.
  std::function<void(const bf::Json&)> walk = [&](const bf::Json& j) {
    if (j.is_object()) {
      for (auto& [k, v] : j.items()) {
        if ((k == "onClick" || k == "onPointerDown" || k == "OnTapDown" || k == "onValueChanged")) {
          // A handler may be written as a single text or as a list; a single one is wrapped so
          // that both go through the same loop.
          for (const auto& c : v.is_array() ? v : bf::Json::array({v})) {
            std::string name, arg;
            // A call passes only if it can be parsed and its name is registered, so both a typing
            // error and a renamed operation are listed.
            if (!UiActions::Parse(c.get<std::string>(), name, arg) || !UiActions::Has(name)) unknown.push_back(c);
          }
        }
        // Goes down into every value, handlers included. Plain texts and numbers are neither
        // object nor list, so the descent ends there.
        walk(v);
      }
    } else if (j.is_array()) {
      for (const auto& v : j) walk(v);
    }
  };
  for (const char* file : {"UI/Screens", "UILoader"}) {
    std::ifstream in(bf::Resources::Root() + "/" + file + ".json");
    ASSERT_TRUE(in) << file;
    walk(bf::Json::parse(in));
  }
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(unknown.empty()) << unknown.front();
}

TEST_F(ControlsTest, SettingsSwitchesStoreSaveAndClickWhileVibrating) {
  MakeScene();
  ui->OpenSetting();
  OptionManager* options = OptionManager::Instance();
  ASSERT_TRUE(options->soundToggle && options->musicToggle && options->vibrationToggle);
  // A reference to the live data, so the checks see each tap's change. What is on disk is read
  // separately through saved().
  CommonGameData& d = PlayerDataManager::playerData().CommonData;
  // What the save file holds now.
  auto saved = [] {
    return Utilities::LoadJsonData<TandrelPlayerData>("PlayerData", std::nullopt, std::nullopt, true)
        .value_or(TandrelPlayerData{});
  };
  VibrationManager* haptics = VibrationManager::Instance();

  TapOn(&options->soundToggle->GameObject());
  // The second argument is the opposite of the expected result here and in the next check, so a
  // Get that merely handed it back would fail.
  EXPECT_FALSE(d.AudioLayerToggle.Get(EAudioLayer::Sound, true));
  EXPECT_TRUE(d.AudioLayerToggle.Get(EAudioLayer::Music, false)) << "the other layer is left alone";
  EXPECT_FALSE(options->soundToggle->IsOn());
  EXPECT_FALSE(saved().CommonData.AudioLayerToggle.Get(EAudioLayer::Sound, true)) << "saved at once";
  EXPECT_EQ(haptics->LastPlayed(), HapticTypes::HeavyImpact) << "a click while vibration is on";

  // Turning vibration off still knocks once; turning it back on does not.
  const int64_t before = haptics->LastPlayedFrame();
  // The knock has to be compared by frame number, because the kind of the last vibration would
  // look the same whether or not a new one was played.
  TapOn(&options->vibrationToggle->GameObject());
  EXPECT_FALSE(d.IsVibrationOn);
  EXPECT_FALSE(saved().CommonData.IsVibrationOn);
  EXPECT_GT(haptics->LastPlayedFrame(), before);
  const int64_t offKnock = haptics->LastPlayedFrame();
  TapOn(&options->vibrationToggle->GameObject());
  EXPECT_TRUE(d.IsVibrationOn);
  EXPECT_EQ(haptics->LastPlayedFrame(), offKnock);
  EXPECT_TRUE(options->vibrationToggle->IsOn());
}

TEST_F(ControlsTest, ComponentExtensionsEdgeCases) {
  bf::SceneObject* parent = world->CreateObject("Parent");
  world->CreateObject("Item", parent);
  world->CreateObject("Item", parent);
  std::map<std::string, bf::SceneObject*> byName;
  // Both children are called Item. With numbering on they get separate keys, while with it off
  // they share one key and the map keeps a single entry.
  ComponentExtensions::GetFirstLevelChildren(parent, byName, true);
  EXPECT_EQ(byName.size(), 2u);
  EXPECT_EQ(byName.count("Item_0") + byName.count("Item_1"), 2u);
  byName.clear();
  ComponentExtensions::GetFirstLevelChildren(parent, byName, false);
  EXPECT_EQ(byName.size(), 1u);

  auto* rect = parent->AddComponent<bf::RectTransform>();
  // Unusual anchors make a change visible: the first preset must leave anchorMin as it is and set
  // just the position, while the second overwrites both anchors.
  rect->anchorMin = {0.2f, 0.3f};
  ComponentExtensions::SetAnchor(rect, bf::AnchorPresets::BottomStretch, 12, -7);
  EXPECT_EQ(rect->anchoredPosition, bf::Vec2(12, -7));
  EXPECT_EQ(rect->anchorMin, bf::Vec2(0.2f, 0.3f));
  ComponentExtensions::SetAnchor(rect, bf::AnchorPresets::HorStretchTop);
  EXPECT_EQ(rect->anchorMin, bf::Vec2(0, 1));
  EXPECT_EQ(rect->anchorMax, bf::Vec2(1, 1));

  // The whole text has to be a number that fits an int, with an optional sign; otherwise the
  // result is 0. So 4x, a leading space and 99999999999, which is above 2147483647, all give 0.
  const std::pair<const char*, int> ints[] = {{"42", 42}, {"-3", -3}, {"+7", 7}, {"", 0}, {"4x", 0},
                                              {"99999999999", 0}, {" 5", 0}};
  for (auto [t, v] : ints) EXPECT_EQ(ComponentExtensions::ToInt(t), v) << t;

  // Given a component, the call switches the object that carries it. Null is ignored, but an asset
  // belongs to no object and throws.
  ComponentExtensions::Deactivate(rect);
  EXPECT_FALSE(parent->ActiveSelf());
  ComponentExtensions::Activate(parent);
  EXPECT_TRUE(parent->ActiveSelf());
  ComponentExtensions::Activate(nullptr);
  CustomisationItem asset;
  EXPECT_THROW(ComponentExtensions::Activate(&asset), std::invalid_argument);
  EXPECT_THROW(ComponentExtensions::Deactivate(&asset), std::invalid_argument);

  bf::SceneObject* prefab = world->CreatePrototype("Prefab");
  prefab->GetTransform().SetLocalScale(bf::Vec3(2.0f));
  prefab->GetTransform().SetLocalPosition(bf::Vec3(5.0f));
  parent->SetLayer(5);
  world->CreateObject("First", parent);
  // Position 5 returns to 0 while scale 2 is kept, and the layer comes from the parent. The parent
  // already has three children, so finding the copy at index 0 proves that it was put in front.
  bf::SceneObject* copy = ComponentExtensions::AddChild(parent, prefab, false, true);
  EXPECT_EQ(copy->Parent(), parent);
  EXPECT_EQ(parent->GetChild(0), copy);
  EXPECT_EQ(copy->GetTransform().LocalPosition(), bf::Vec3(0.0f));
  EXPECT_EQ(copy->GetTransform().LocalScale(), bf::Vec3(2.0f));
  EXPECT_EQ(copy->Layer(), 5);
}

}  // namespace
}  // namespace uitest
