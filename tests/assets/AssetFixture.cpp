// Before gtest: the manager has a member named TEST.
#include "flight/BallonManager.h"
// clang-format off
#include "AssetFixture.h"
// clang-format on

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "boot/GameStatics.h"
#include "platform/io/Application.h"
#include "platform/services/Prefs.h"
#include "flight/FlightTypes.h"
#include "level/LevelTypes.h"
#include "platform/canvas/CanvasTypes.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTypes.h"
#include "shop/ShopTypes.h"

namespace fs = std::filesystem;
using namespace bf;

namespace assets_test {

std::vector<std::string> TemplatePaths(const std::string& folder) {
  std::vector<std::string> out;
  const fs::path root = fs::path(Resources::Root());
  for (auto& e : fs::recursive_directory_iterator(root / folder)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    std::ifstream in(e.path());
    // Parsing runs with exceptions off: a malformed file gives a discarded value, which is not an
    // object, so the next line skips it instead of ending the scan.
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object() || !doc.contains("objects")) continue;
    // With the root prefix and extension gone, Models/Player.json under the root becomes
    // "Models/Player", the form that Spawn hands to Resources::Load.
    fs::path rel = fs::relative(e.path(), root);
    rel.replace_extension();
    out.push_back(rel.generic_string());
  }
  // Directory iteration has no guaranteed order, so sorting keeps the result the same on every
  // run.
  std::sort(out.begin(), out.end());
  return out;
}

void AssetFixture::SetUp() {
  // mkdtemp overwrites the six X characters in place, so pattern must be a writable string;
  // afterwards it holds the real folder name.
  std::string pattern = (std::filesystem::temp_directory_path() / "bf-assets-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dataDir = pattern;
  Application::SetPersistentDataPath(dataDir);
  Prefs::Reload();
  GameStatics::ResetAll();
  RegisterPhysicsTypes();
  RegisterRenderTypes();
  RegisterCanvasTypes();
  RegisterFlightTypes();
  RegisterLevelTypes();
  RegisterShopTypes();
  PhysicsSystem::Of(world);
  // Balloons take their colour from the manager when they are made.
  auto* manager = BallonManager::Instance();
  for (const char* c : {"Red", "Blue", "Yellow"})
    manager->listColor.push_back(Resources::Load<Material>(std::string("Materials/Balloons/") + c));
}

void AssetFixture::TearDown() {
  GameStatics::ResetAll();
  Application::SetPersistentDataPath({});
  Prefs::Reload();
  // The error code overload keeps a failed delete from throwing out of the teardown.
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

SceneObject* AssetFixture::Spawn(const std::string& path) {
  auto t = Resources::Load<Template>(path);
  EXPECT_TRUE(t && t->Root()) << path << " does not load";
  // EXPECT_TRUE records the failure but does not return, so the check is repeated here; callers
  // must handle nullptr.
  if (!t || !t->Root()) return nullptr;
  return world.Instantiate(*t->Root());
}

// An empty path returns root itself, and a null root with a non-empty path gives nullptr.
SceneObject* ChildAt(SceneObject* root, const std::vector<int>& path) {
  SceneObject* cur = root;
  for (int i : path) {
    if (!cur || i < 0 || i >= static_cast<int>(cur->Children().size())) return nullptr;
    cur = cur->Children()[static_cast<size_t>(i)];
  }
  return cur;
}

// For "12/3" the first pass pushes 12 and moves start to 3; the second finds no slash, pushes 3
// and sets start to 5, which ends the loop. An empty segment, as in "6//0", makes std::stoi throw.
std::vector<int> ParsePath(const std::string& path) {
  std::vector<int> out;
  size_t start = 0;
  while (start < path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    out.push_back(std::stoi(path.substr(start, slash - start)));
    start = slash + 1;
  }
  return out;
}

// Bones without a body are stepped over, and a body on o itself does not count; o must not be
// null.
Rigidbody* ParentBody(SceneObject* o) {
  for (SceneObject* p = o->Parent(); p; p = p->Parent())
    if (auto* rb = p->GetComponent<Rigidbody>()) return rb;
  return nullptr;
}

}  // namespace assets_test
