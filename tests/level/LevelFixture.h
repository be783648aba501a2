/*
 * Gives level tests a scene assembled in code. SetUp registers the component types and initializes
 * the player data, but builds no scene, so a test calls MakeScene before it uses ui, bm, lm or a
 * helper that reads lm. MakeScene wires the managers to templates and plain marker objects, and
 * the test then steps time for the level flow to run.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "boot/GameTestFixture.h"
#include "flight/BallonManager.h"
#include "flight/FlightTypes.h"
#include "level/LevelInfo.h"
#include "level/LevelManager.h"
#include "level/LevelReports.h"
#include "level/LevelTypes.h"
#include "persistence/PlayerDataManager.h"
#include "platform/core/Asset.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "shop/ShopTypes.h"
#include "ui/UiTypes.h"
#include "ui/Uimanager.h"

namespace leveltest {

// A main scene in miniature: level, balloon and screen managers with hand-made level templates
// named after their pool and index ("tuto0", "normal2", ...). No figure template, so the
// balloon manager only records that it was asked to build one.
class LevelTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    bf::RegisterPhysicsTypes();
    bf::RegisterRenderTypes();
    RegisterFlightTypes();
    RegisterLevelTypes();
    RegisterUiTypes();
    RegisterShopTypes();
    PlayerDataManager::Initialize();
  }

  // A level template: root named `name`, optionally a first child carrying LevelInfo.
  std::shared_ptr<bf::Template> MakeLevel(const std::string& name) {
    bf::SceneObject* root = world->CreatePrototype(name);
    // The fixture keeps a share of each template, so one stays alive even after a test replaces
    // the list that held it, such as lm->endList.
    templates.push_back(std::make_shared<bf::Template>(root));
    return templates.back();
  }
  std::shared_ptr<bf::Template> MakeInfoLevel(const std::string& name, const std::string& infoName,
                                              bf::Vec3 endAt, bool vertical) {
    auto t = MakeLevel(name);
    bf::SceneObject* info = world->CreatePrototype(infoName, t->Root());
    auto* li = info->AddComponent<LevelInfo>();
    li->verticalLevel = vertical;
    bf::SceneObject* end = world->CreatePrototype("EndTarget", info);
    // endAt is relative to the info object, which is the end target's parent, not to the world.
    end->GetTransform().SetLocalPosition(endAt);
    li->endTarget.Reset(end);
    return t;
  }
  LevelManager::TemplateList Pool(const std::string& prefix, int n) {
    LevelManager::TemplateList out;
    for (int i = 0; i < n; ++i) out.push_back(MakeLevel(prefix + std::to_string(i)));
    return out;
  }

  // Builds the managers; the level manager builds its first level 0.1 s later.
  void MakeScene(int tutos = 3, int normals = 4, int hards = 2) {
    ui = world->CreateObject("Ui")->AddComponent<Uimanager>();
    bm = world->CreateObject("Balloons")->AddComponent<BallonManager>();
    bf::SceneObject* lmObj = world->CreateObject("LevelManager");
    // Kept inactive until the pools and references below are set; switched on sooner, the manager
    // could start with empty ones.
    lmObj->SetActive(false);
    lm = lmObj->AddComponent<LevelManager>();
    lm->tutoPool = Pool("tuto", tutos);
    lm->levelPool = Pool("normal", normals);
    lm->hardPool = Pool("hard", hards);
    lm->levelContain.Reset(world->CreateObject("LevelContain"));
    endTarget = world->CreateObject("EndObjectTarget");
    endTarget->GetTransform().SetPosition({300, 0, 0});
    lm->endObjectTarget.Reset(endTarget);
    lm->endList = {MakeLevel("DistanceEnd")};
    lm->startPosItem.Reset(world->CreateObject("StartPosItem"));
    lm->endPosItem.Reset(world->CreateObject("EndPosItem"));
    lm->endPosItem->GetTransform().SetPosition({300, 0, 0});
    lm->itemPool = {MakeLevel("itemA"), MakeLevel("itemB")};
    tutoObj = world->CreateObject("TutoHint");
    tutoObj->SetActive(false);
    lm->tutoObj.Reset(tutoObj);
    lmObj->SetActive(true);
  }

  // Changes the record in memory and neither saves it nor rebuilds the level, so a level already
  // standing stays as it is.
  void SetLevelIndex(int L) { PlayerDataManager::playerData().CommonData.levelIndex = L; }
  int LevelIndex() { return PlayerDataManager::playerData().CommonData.levelIndex; }
  // The placeholder lets a comparison fail with a readable name when no level is built yet,
  // instead of going through a null reference.
  std::string CurrentLevelName() { return lm->currentLevel ? lm->currentLevel->Name() : std::string("<none>"); }
  // Time is counted in steps of 1/60 s, and adding 0.5 before the cast rounds to the nearest step:
  // 0.01 s is 0.6 and gives 1 step, while 0.005 s is 0.3 and gives none.
  void StepSeconds(double s) { Step(static_cast<int>(s * 60.0 + 0.5)); }

  std::vector<std::shared_ptr<bf::Template>> templates;
  Uimanager* ui = nullptr;
  BallonManager* bm = nullptr;
  LevelManager* lm = nullptr;
  bf::SceneObject* endTarget = nullptr;
  bf::SceneObject* tutoObj = nullptr;
};

}  // namespace leveltest
