// Checks the shipped levels against what the level flow and the flight rely on:
//   - the level manager's pools in the main scene are not empty and every entry loads;
//   - every level's first child is its "LevelInfo" with an end target ahead of the start;
//   - every tag in a level is one the game knows;
//   - no kill zone reaches into the start area;
//   - the distance end has its wall at child 0 and its metre tiles at child 5, ordered along +x,
//     and the level plus its end hold the challenge and end triggers;
//   - every kill zone has something to see;
//   - what hangs into the cruising line can be flown under: a figure gets under it only by popping
//     its balloons and falling, and a fall under one drops it about fifteen units, so such a hazard
//     hangs no lower than just under the cruising hips and is no wider than a saw column;
//   - no outfit (Shop/Items) has a negative price or unlock level, and no coin reward of the
//     global configuration is negative.
// Usage: level_validator [assets folder] [--scene scenes/Main]. Exit status 1 when a check fails.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "flight/Fan.h"
#include "flight/Teleporter.h"
#include "level/LevelInfo.h"
#include "level/MetterCount.h"
#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/render/TextLabel3D.h"

namespace fs = std::filesystem;
using bf::SceneObject;
using bf::Vec3;
using Json = nlohmann::json;

namespace {

// The cruising band: the balloons' ceiling is its top + 4, the figure's hips hang near top + 2.8.
// What hangs from above may reach no lower than top + kLowestHang, and unless it stays above the
// cruising head (top + kHeadClear) no wider than kWidestHang.
constexpr float kStraightTop = 15.0f;
constexpr float kLowestHang = 0.5f;
constexpr float kHeadClear = 4.3f;
constexpr float kWidestHang = 3.5f;
// Kill zones may not reach into [start - before, start + after] along x.
constexpr float kStartClearBefore = 10.0f;
constexpr float kStartClearAfter = 25.0f;
// The end target must lie at least this far ahead of the start.
constexpr float kMinLevelLength = 50.0f;

const std::set<std::string> kKnownTags = {"Untagged", "Killzone", "endZone", "Fan", "EndDistanceStart",
                                          "EndDistanceStart2", "end", "end2", "end3", "Coin", "BodyPart"};
const std::set<std::string> kEndTags = {"end", "end2", "end3"};

struct Report {
  int errors = 0;
  int warnings = 0;
  void Error(const std::string& where, const std::string& what) {
    ++errors;
    std::cout << "ERROR " << where << ": " << what << "\n";
  }
  void Warning(const std::string& where, const std::string& what) {
    ++warnings;
    std::cout << "warning " << where << ": " << what << "\n";
  }
};

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string PathOf(const SceneObject* o) {
  std::string p = o->Name();
  for (const SceneObject* q = o->Parent(); q; q = q->Parent()) p = q->Name() + "/" + p;
  return p;
}

void Visit(SceneObject* o, const std::function<void(SceneObject*)>& fn) {
  fn(o);
  for (SceneObject* c : o->Children()) Visit(c, fn);
}

// World-space x extent of an object's colliders (inactive ones too); false when it has none.
bool ColliderXRange(SceneObject* o, float& lo, float& hi) {
  bool any = false;
  lo = 1e30f;
  hi = -1e30f;
  Vec3 scale = o->GetTransform().LossyScale();
  Vec3 pos = o->GetTransform().Position();
  auto take = [&](float cx, float half) {
    lo = std::min(lo, cx - half);
    hi = std::max(hi, cx + half);
    any = true;
  };
  for (auto* b : o->GetComponents<bf::BoxCollider>())
    take(pos.x + b->center.x * scale.x, 0.5f * std::abs(b->size.x * scale.x));
  for (auto* s : o->GetComponents<bf::SphereCollider>())
    take(pos.x + s->center.x * scale.x, s->radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)}));
  for (auto* c : o->GetComponents<bf::CapsuleCollider>())
    take(pos.x + c->center.x * scale.x, 0.5f * std::max(c->height, 2 * c->radius) * std::abs(scale.x));
  return any;
}

struct SceneInfo {
  std::vector<std::string> tutoPool, levelPool, hardPool, itemPool, endList, levelTest;
  float startX = 0.0f;      // the figure's start, in world x
  Vec3 containPos{0.0f};    // where levels are placed
  Vec3 defaultEnd{0.0f};    // endObjectTarget
  float verticalTop = 0.0f; // the level manager's clampMinHeight: the band's top on vertical levels
};

// Finds "#A/B/C" in the scene file's raw JSON and returns its world position (positions only;
// the scene's containers carry no rotation or scale).
bool ResolvePosition(const Json& objects, const std::string& ref, Vec3& out) {
  if (ref.size() < 2 || ref[0] != '#') return false;
  std::string path = ref.substr(1);
  const Json* list = &objects;
  Vec3 acc(0.0f);
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Json* found = nullptr;
    for (const Json& o : *list)
      if (o.value("name", "") == part) {
        found = &o;
        break;
      }
    if (!found) return false;
    if (found->contains("position")) {
      const Json& p = (*found)["position"];
      acc += Vec3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
    }
    if (slash == std::string::npos) break;
    if (!found->contains("children")) return false;
    list = &(*found)["children"];
    start = slash + 1;
  }
  out = acc;
  return true;
}

bool ReadScene(const fs::path& file, SceneInfo& info, Report& r) {
  std::ifstream in(file);
  if (!in) {
    r.Error(file.string(), "cannot open the main scene");
    return false;
  }
  Json doc;
  try {
    doc = Json::parse(in);
  } catch (const std::exception& e) {
    r.Error(file.string(), e.what());
    return false;
  }
  const Json& objects = doc["objects"];
  const Json* lm = nullptr;
  const Json* bm = nullptr;
  std::function<void(const Json&)> find = [&](const Json& list) {
    for (const Json& o : list) {
      if (o.contains("components"))
        for (const Json& c : o["components"]) {
          if (c.value("type", "") == "LevelManager") lm = &c;
          if (c.value("type", "") == "BallonManager") bm = &c;
        }
      if (o.contains("children")) find(o["children"]);
    }
  };
  find(objects);
  if (!lm) {
    r.Error(file.string(), "no LevelManager");
    return false;
  }
  auto list = [&](const char* key, std::vector<std::string>& out) {
    for (const Json& e : lm->value(key, Json::array()))
      if (e.is_string()) out.push_back(e.get<std::string>());
  };
  list("tutoPool", info.tutoPool);
  list("levelPool", info.levelPool);
  list("hardPool", info.hardPool);
  list("itemPool", info.itemPool);
  list("endList", info.endList);
  list("levelTest", info.levelTest);
  info.verticalTop = lm->value("clampMinHeight", 0.0f);
  Vec3 p;
  if (lm->contains("levelContain") && ResolvePosition(objects, (*lm)["levelContain"].get<std::string>(), p))
    info.containPos = p;
  if (lm->contains("endObjectTarget") && ResolvePosition(objects, (*lm)["endObjectTarget"].get<std::string>(), p))
    info.defaultEnd = p;
  if (bm && bm->contains("startPosition") && ResolvePosition(objects, (*bm)["startPosition"].get<std::string>(), p))
    info.startX = p.x;
  else
    r.Warning(file.string(), "no balloon manager start position; taking x = 0");
  return true;
}

std::shared_ptr<bf::Template> LoadTemplate(const std::string& path, Report& r) {
  std::string error;
  auto asset = bf::World::Current().GetResources().LoadAsset(path, &error);
  auto t = std::dynamic_pointer_cast<bf::Template>(asset);
  if (!t || !t->Root()) r.Error(path, error.empty() ? "not a template" : error);
  return t;
}

struct EndShape {
  std::set<std::string> tags;
};

void CheckEndObject(const std::string& path, SceneObject* root, EndShape& shape, Report& r) {
  SceneObject* wall = root->GetChild(0);
  if (!wall) {
    r.Error(path, "no wall at child 0");
  } else {
    auto bodies = wall->GetComponentsInChildren<bf::Rigidbody>(true);
    if (bodies.empty()) r.Error(path, "the wall (child 0) holds no rigid bodies");
    for (auto* b : bodies)
      if (!b->isKinematic) r.Error(path, PathOf(&b->GameObject()) + ": wall piece does not start kinematic");
  }
  SceneObject* row = root->GetChild(5);
  if (!row || row->ChildCount() == 0) {
    r.Error(path, "no metre tiles at child 5");
  } else {
    float lastX = -1e30f;
    for (SceneObject* tile : row->Children()) {
      std::string where = path + " " + PathOf(tile);
      auto* m = tile->GetComponent<MetterCount>();
      if (!m) r.Error(where, "tile without MetterCount");
      else if (m->countDynamically) r.Error(where, "tile MetterCount must have countDynamically off");
      for (int i = 0; i < 2; ++i)
        if (!tile->GetChild(i) || !tile->GetChild(i)->GetComponent<bf::TextLabel3D>())
          r.Error(where, "child " + std::to_string(i) + " must carry a TextLabel3D");
      if (!tile->GetChild(2) || !tile->GetChild(2)->GetComponent<bf::MeshRenderer>())
        r.Error(where, "child 2 must carry the floor mesh");
      float x = tile->GetTransform().Position().x;
      if (!(x > lastX)) r.Error(where, "tiles are not ordered along +x");
      lastX = x;
    }
  }
  Visit(root, [&](SceneObject* o) {
    shape.tags.insert(o->Tag());
    if (!kKnownTags.count(o->Tag())) r.Error(path + " " + PathOf(o), "unknown tag \"" + o->Tag() + "\"");
  });
}

// World-space bounds in the flight plane of an object's own colliders; false when it has none.
bool ColliderBounds(SceneObject* o, float& x0, float& x1, float& y0, float& y1) {
  bool any = false;
  x0 = y0 = 1e30f;
  x1 = y1 = -1e30f;
  for (bf::Collider* c : o->GetComponents<bf::Collider>()) {
    const bf::ColliderShape s = c->Shape();
    Vec3 half;
    if (s.kind == bf::ColliderShape::Box) {
      half = s.size * 0.5f;
    } else {
      half = Vec3(s.radius);
      if (s.kind == bf::ColliderShape::Capsule) half[s.direction] = std::max(s.radius, s.height * 0.5f);
    }
    const bf::Mat4& m = o->GetTransform().LocalToWorld();
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner = c->center + Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
      const Vec3 w = Vec3(m * bf::Vec4(corner, 1.0f));
      x0 = std::min(x0, w.x);
      x1 = std::max(x1, w.x);
      y0 = std::min(y0, w.y);
      y1 = std::max(y1, w.y);
    }
    any = true;
  }
  return any;
}

bool HasMesh(SceneObject* o) {
  bool found = false;
  Visit(o, [&](SceneObject* q) { found = found || q->GetComponent<bf::MeshRenderer>() != nullptr; });
  return found;
}

// A hazard that reaches into the cruising line from above has to be flown under.
void CheckHazardsFromAbove(const std::string& where, SceneObject* o, float top, Report& r) {
  float x0, x1, y0, y1;
  if (!ColliderBounds(o, x0, x1, y0, y1)) return;
  const float cruiseHips = top + 2.8f;
  if (y0 < 4.0f + (top - kStraightTop) || y1 < cruiseHips - 0.5f || y0 >= top + kHeadClear) return;
  if (y0 < top + kLowestHang)
    r.Error(where, "hangs down to y " + std::to_string(y0) + ": no fall gets under it (lowest " +
                       std::to_string(top + kLowestHang) + ")");
  else if (x1 - x0 > kWidestHang)
    r.Error(where, "hangs into the cruising line " + std::to_string(x1 - x0) + " units wide: a fall under it lands " +
                       "before its end (widest " + std::to_string(kWidestHang) + ")");
}

void CheckLevel(const std::string& path, SceneObject* root, const SceneInfo& scene, const EndShape& end,
                Report& r) {
  // End target.
  SceneObject* first = root->GetChild(0);
  Vec3 offset = scene.containPos;
  float endX = scene.defaultEnd.x;
  if (!first || Lower(first->Name()).find("levelinfo") == std::string::npos) {
    r.Error(path, "first child is not the level's LevelInfo");
  } else if (auto* info = first->GetComponent<LevelInfo>(); !info) {
    r.Error(path, "first child has no LevelInfo component");
  } else if (!info->endTarget) {
    r.Error(path, "LevelInfo has no end target");
  } else {
    endX = info->endTarget->GetTransform().Position().x + offset.x;
  }
  if (endX < scene.startX + kMinLevelLength)
    r.Error(path, "end target at x " + std::to_string(endX) + " is not ahead of the start");

  std::set<std::string> tags = end.tags;
  bool hasCoin = false;
  const LevelInfo* levelInfo = first ? first->GetComponent<LevelInfo>() : nullptr;
  const float top = levelInfo && levelInfo->verticalLevel ? scene.verticalTop : kStraightTop;
  Visit(root, [&](SceneObject* o) {
    std::string where = path + " " + PathOf(o);
    tags.insert(o->Tag());
    if (!kKnownTags.count(o->Tag())) r.Error(where, "unknown tag \"" + o->Tag() + "\"");
    if (o->CompareTag("Killzone")) {
      float lo, hi;
      if (!ColliderXRange(o, lo, hi)) {
        r.Error(where, "kill zone without a collider");
      } else {
        lo += offset.x;
        hi += offset.x;
        if (hi > scene.startX - kStartClearBefore && lo < scene.startX + kStartClearAfter)
          r.Error(where, "kill zone in the start area (x " + std::to_string(lo) + " to " + std::to_string(hi) + ")");
      }
      if (!HasMesh(o)) r.Error(where, "kill zone with nothing to see");
      CheckHazardsFromAbove(where, o, top, r);
    }
    if (o->CompareTag("Coin")) hasCoin = true;
    if (o->CompareTag("Fan")) {
      if (!o->GetComponent<Fan>()) r.Error(where, "\"Fan\" object without a Fan");
    }
    if (auto* f = o->GetComponent<Fan>(); f && !f->directionOjb) r.Error(where, "fan without a direction object");
    if (auto* t = o->GetComponent<Teleporter>(); t && !t->target) r.Error(where, "teleporter without a target");
  });
  for (const char* need : {"EndDistanceStart", "EndDistanceStart2"})
    if (!tags.count(need)) r.Error(path, std::string("no \"") + need + "\" trigger in the level or its end");
  if (std::none_of(kEndTags.begin(), kEndTags.end(), [&](const std::string& t) { return tags.count(t) > 0; }))
    r.Error(path, "no end trigger (\"end\", \"end2\" or \"end3\") in the level or its end");
  if (!hasCoin) r.Warning(path, "no coins");
}

}  // namespace

// Coin amounts the economy reads from data: a negative price pays the buyer, a negative reward
// takes coins away.
void CheckEconomy(const fs::path& assets, Report& r) {
  constexpr long long kMaxCoins = 1'000'000;
  auto check = [&](const std::string& where, const Json& doc, const char* field, long long lo) {
    if (!doc.contains(field)) return;
    const Json& v = doc[field];
    if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > kMaxCoins)
      r.Error(where, std::string(field) + " must be a whole number from " + std::to_string(lo) + " to " +
                         std::to_string(kMaxCoins) + ", not " + v.dump());
  };
  auto read = [&](const fs::path& file, const std::string& where) -> std::optional<Json> {
    std::ifstream in(file);
    Json doc = Json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
      r.Error(where, "not a JSON object");
      return std::nullopt;
    }
    return doc;
  };
  const fs::path items = assets / "Shop/Items";
  if (fs::is_directory(items)) {
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(items))
      if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
      const std::string where = "Shop/Items/" + f.stem().string();
      if (auto doc = read(f, where)) {
        check(where, *doc, "price", 0);
        check(where, *doc, "levelUnlock", 0);
      }
    }
  }
  const fs::path global = assets / "GlobalGameConfig/GlobalGameConfig.json";
  if (fs::is_regular_file(global))
    if (auto doc = read(global, "GlobalGameConfig"))
      for (const char* field : {"RewardForBeginnerLevels", "RewardForPostBeginnerLevels"})
        check("GlobalGameConfig", *doc, field, 0);
}

int main(int argc, char** argv) {
  fs::path assets = BF_DEFAULT_ASSETS_DIR;
  std::string scenePath = "scenes/Main";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--scene" && i + 1 < argc)
      scenePath = argv[++i];
    else
      assets = a;
  }
  bf::Log::SetEnabled(false);
  bf::app::RegisterAllTypes();
  bf::Resources::SetRoot(assets.string());
  bf::World world;

  Report r;
  SceneInfo scene;
  if (!ReadScene(assets / (scenePath + ".json"), scene, r)) return 1;

  struct PoolRef {
    const char* name;
    const std::vector<std::string>* entries;
  } pools[] = {{"tutoPool", &scene.tutoPool}, {"levelPool", &scene.levelPool}, {"hardPool", &scene.hardPool},
               {"itemPool", &scene.itemPool}, {"endList", &scene.endList}};
  for (auto& p : pools)
    if (p.entries->empty()) r.Error(scenePath, std::string("level manager's ") + p.name + " is empty");

  EndShape end;
  if (!scene.endList.empty())
    if (auto t = LoadTemplate(scene.endList[0], r)) CheckEndObject(scene.endList[0], t->Root(), end, r);
  for (auto& item : scene.itemPool) LoadTemplate(item, r);

  std::set<std::string> checked;
  int levels = 0;
  for (auto* pool : {&scene.tutoPool, &scene.levelPool, &scene.hardPool, &scene.levelTest})
    for (auto& path : *pool) {
      if (!checked.insert(path).second) continue;
      if (auto t = LoadTemplate(path, r)) {
        CheckLevel(path, t->Root(), scene, end, r);
        ++levels;
      }
    }
  // Level files that no pool lists are still checked, and pointed out.
  for (const char* folder : {"Levels/Tutorial", "Levels/Normal", "Levels/Hard"}) {
    fs::path dir = assets / folder;
    if (!fs::is_directory(dir)) continue;
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
      std::string path = std::string(folder) + "/" + f.stem().string();
      if (checked.count(path)) continue;
      checked.insert(path);
      r.Warning(path, "not in any pool of the level manager");
      if (auto t = LoadTemplate(path, r)) {
        CheckLevel(path, t->Root(), scene, end, r);
        ++levels;
      }
    }
  }
  CheckEconomy(assets, r);
  std::cout << levels << " levels checked: " << r.errors << " errors, " << r.warnings << " warnings\n";
  return r.errors == 0 ? 0 : 1;
}
