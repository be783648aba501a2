#pragma once
#include <memory>
#include <string>
#include <vector>

#include "boot/GameTestFixture.h"
#include "flight/BallonManager.h"
#include "flight/FlightTypes.h"
#include "level/LevelManager.h"
#include "level/LevelTypes.h"
#include "persistence/PlayerDataManager.h"
#include "platform/canvas/CanvasSystem.h"
#include "platform/canvas/CanvasTypes.h"
#include "platform/core/Asset.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/tween/TweenSystem.h"
#include "shop/ShopManager.h"
#include "shop/ShopTypes.h"
#include "ui/UiTypes.h"
#include "ui/Uimanager.h"

namespace uitest {

// The shipped screens (assets/UI/Screens) on a phone-shaped screen, with level, balloon and shop
// managers beside them; the level manager builds empty levels. Items unlock at levels 2 and 3.
class UiTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    bf::RegisterCanvasTypes();
    bf::RegisterPhysicsTypes();
    bf::RegisterRenderTypes();
    RegisterFlightTypes();
    RegisterLevelTypes();
    RegisterUiTypes();
    RegisterShopTypes();
    bf::Screen::SetSize(540, 960);
    InstallSystems();
    PlayerDataManager::Initialize();
  }

  void InstallSystems() {
    world->AddSystem<bf::InputSystem>();
    world->AddSystem<bf::TweenSystem>();
    world->GetOrAddSystem<bf::CanvasSystem>();
  }

  // levelIndex is read when the screens are created.
  void MakeScene(int levelIndex = 0) {
    PlayerDataManager::playerData().CommonData.levelIndex = levelIndex;
    shop = world->CreateObject("Shop")->AddComponent<ShopManager>();
    shop->listItem = {Item("sunny", 2, 25), Item("mint", 3, 40)};
    bm = world->CreateObject("Balloons")->AddComponent<BallonManager>();
    bf::SceneObject* lmObj = world->CreateObject("LevelManager");
    lmObj->SetActive(false);
    lm = lmObj->AddComponent<LevelManager>();
    lm->levelContain.Reset(world->CreateObject("LevelContain"));
    lm->tutoPool = {Level("tuto0")};
    lm->levelPool = {Level("normal0")};
    lmObj->SetActive(true);
    auto t = bf::Resources::Load<bf::Template>("UI/Screens");
    ASSERT_TRUE(t && t->Root()) << "assets/UI/Screens.json";
    root = world->Instantiate(*t->Root());
    ui = root->GetComponent<Uimanager>();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(Uimanager::Instance(), ui);  // as in the game, where the level flow reads it at once
    Step();
  }

  std::shared_ptr<CustomisationItem> Item(const std::string& name, int level, int price) {
    auto i = std::make_shared<CustomisationItem>();
    i->name = name;
    i->levelUnlock = level;
    i->price = price;
    return i;
  }
  std::shared_ptr<bf::Template> Level(const std::string& name) {
    templates.push_back(std::make_shared<bf::Template>(world->CreatePrototype(name)));
    return templates.back();
  }

  void StepSeconds(double s) { Step(static_cast<int>(s * 60.0 + 0.5)); }
  void SetLevelIndex(int L) { PlayerDataManager::playerData().CommonData.levelIndex = L; }

  // An element of the screens by path below the UI root ("Canvas/Win/NextLevel").
  bf::SceneObject* El(const std::string& path) {
    bf::SceneObject* o = root->Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  bool Shown(const bf::Ref<bf::SceneObject>& o) { return o && o->ActiveInHierarchy(); }
  // Taps the centre of an element through the input queue (down next frame, up the one after).
  void TapOn(bf::SceneObject* o) {
    auto* r = o->GetComponent<bf::RectTransform>();
    bf::Input::InjectTap(r->ScreenRect().Center());
    Step(3);
  }

  std::vector<std::shared_ptr<bf::Template>> templates;
  bf::SceneObject* root = nullptr;
  Uimanager* ui = nullptr;
  ShopManager* shop = nullptr;
  BallonManager* bm = nullptr;
  LevelManager* lm = nullptr;
};

}  // namespace uitest
