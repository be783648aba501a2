#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas/Button.h"
#include "platform/canvas/RichLabel.h"
#include "platform/canvas/UiImage.h"
#include "platform/core/Resources.h"
#include "platform/render/CharacterSkin.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "shop/CustomiseCharacter.h"
#include "shop/DailyRewards.h"
#include "shop/ItemShopUI.h"
#include "ui/UiFixture.h"

namespace shoptest {

// The shipped screens and item button with a shop of four outfits: "base" (owned from the start),
// "sunny" (level 1, 30 coins), "mint" (level 2, 45 coins, with a hat) and "royal" (level 3, 60).
// The player's figure is a small rig dressed like the real one (child 0 of child 0 of the root).
class ShopTest : public uitest::UiTest {
 protected:
  void MakeShop(int levelIndex = 0, int coins = 0, bool useTest = false) {
    TandrelPlayerData& d = PlayerDataManager::playerData();
    d.CommonData.levelIndex = levelIndex;
    d.currencyCount = coins;
    shop = world->CreateObject("Shop")->AddComponent<ShopManager>();
    shop->listItem = {Outfit("base", 0, 0, "#2fa6ff"), Outfit("sunny", 1, 30, "#ffd23a"),
                      Outfit("mint", 2, 45, "#35d49a", "Shop/Hats/Mint"), Outfit("royal", 3, 60, "#f2b705")};
    bm = world->CreateObject("Balloons")->AddComponent<BallonManager>();
    figures.push_back(std::make_shared<bf::Template>(MakeFigure("Player", true)));
    bm->playerObj = bm->playerSDObj = figures.back();
    bf::SceneObject* lmObj = world->CreateObject("LevelManager");
    lmObj->SetActive(false);
    lm = lmObj->AddComponent<LevelManager>();
    lm->levelContain.Reset(world->CreateObject("LevelContain"));
    lm->tutoPool = {Level("tuto0")};
    lm->levelPool = {Level("normal0")};
    lm->useTest = useTest;
    lmObj->SetActive(true);
    auto t = bf::Resources::Load<bf::Template>("UI/Screens");
    ASSERT_TRUE(t && t->Root());
    root = world->Instantiate(*t->Root());
    ui = root->GetComponent<Uimanager>();
    ASSERT_TRUE(shop->IsBuilt()) << "the screens hand the shop its references";
    StepSeconds(0.2);  // the level and the player's figure are built 0.1 s in
    ASSERT_NE(bm->player.Get(), nullptr);
  }

  std::shared_ptr<CustomisationItem> Outfit(const std::string& name, int level, int price, const char* colour,
                                            const char* hat = nullptr) {
    auto i = Item(name, level, price);
    i->material = std::make_shared<bf::Material>();
    i->material->color = Hex(colour);
    if (hat) i->hat = bf::Resources::Load<bf::Template>(hat);
    return i;
  }
  static bf::Color Hex(const std::string& h) {
    auto c = [&](int i) { return std::stoi(h.substr(i, 2), nullptr, 16) / 255.0f; };
    return {c(1), c(3), c(5), 1.0f};
  }

  // Root / Rig / Model (CustomiseCharacter + CharacterSkin over two part renderers) / Head.
  bf::SceneObject* MakeFigure(const std::string& name, bool prototype = false) {
    auto make = [&](const char* n, bf::SceneObject* parent) {
      return prototype ? world->CreatePrototype(n, parent) : world->CreateObject(n, parent);
    };
    bf::SceneObject* r = make(name.c_str(), nullptr);
    bf::SceneObject* rig = make("Rig", r);
    bf::SceneObject* model = make("Model", rig);
    bf::SceneObject* body = make("Body", model);
    bf::SceneObject* head = make("Head", model);
    body->AddComponent<bf::MeshRenderer>()->primitive = "capsule";
    head->AddComponent<bf::MeshRenderer>()->primitive = "sphere";
    auto* skin = model->AddComponent<bf::CharacterSkin>();
    skin->parts = {bf::Ref<bf::MeshRenderer>(body->GetComponent<bf::MeshRenderer>())};
    auto* look = model->AddComponent<CustomiseCharacter>();
    look->skin.Reset(skin);
    look->headParent.Reset(head);
    return r;
  }
  CustomiseCharacter* Look(bf::SceneObject* figure) {
    return figure->GetChild(0)->GetChild(0)->GetComponent<CustomiseCharacter>();
  }
  bf::Color BodyColour(bf::SceneObject* figure) {
    return figure->GetChild(0)->GetChild(0)->GetComponent<bf::CharacterSkin>()->GetMaterial()->color;
  }

  ItemShopUI* Button(const std::string& name) {
    for (auto& b : shop->listItemUI)
      if (b && b->itemData && b->itemData->name == name) return b.Get();
    ADD_FAILURE() << "no button for " << name;
    return nullptr;
  }
  ItemShopUI* DailyButton() { return shop->listItemUI.empty() ? nullptr : shop->listItemUI.back().Get(); }
  // Opens the shop and lets the pop-ins settle so that taps land where the elements show.
  void OpenShop() {
    ui->OpenShop();
    StepSeconds(1.0);
  }
  void Tap(bf::SceneObject* o) {
    TapOn(o);
    StepSeconds(0.5);
  }
  // A new start of the game on the same data folder.
  void NewStart() {
    Restart();
    InstallSystems();
    PlayerDataManager::Initialize();
  }
  // A new start of a new player.
  void FreshStart() {
    Restart();
    WipeData();
    InstallSystems();
    PlayerDataManager::Initialize();
  }
  TandrelPlayerData& Data() { return PlayerDataManager::playerData(); }
  std::vector<std::shared_ptr<bf::Template>> figures;
};

}  // namespace shoptest
