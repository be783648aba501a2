// Level files are read with every game type registered and their asset references resolved
// against the shipped assets: no content may crash the reader or leave objects behind, a bad file
// is one line naming the file, and a level that loads can be copied into the scene and removed.
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneFile.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace {

// One world for the whole run, so the shipped templates a level names load once.
bf::World& FuzzWorld() {
  static bf::World* world = [] {
    bf::Log::SetEnabled(false);
    bf::Log::SetEcho(false);
    bf::app::RegisterAllTypes();
    bf::Resources::SetRoot(BF_DEFAULT_ASSETS_DIR);
    return new bf::World();
  }();
  return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bf::World& world = FuzzWorld();
  static bf::SceneObject* shelf = [&] {
    bf::SceneObject* o = world.CreateObject("Shelf");
    o->SetActive(false);  // copies stay asleep: this reads levels, it does not play them
    return o;
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Read the level twice: the first read may load shared templates it names into the cache, the
  // second must leave exactly as many objects as the first.
  size_t after[2] = {0, 0};
  for (size_t& count : after) {
    std::vector<bf::SceneObject*> roots;
    std::string error;
    if (bf::BuildObjectsFromText(world, text, "Levels/Fuzz.json", nullptr, roots, error)) {
      for (bf::SceneObject* r : roots) {
        bf::SceneObject* copy = world.Instantiate(*r, shelf);
        world.DestroyImmediate(copy);
        world.DestroyImmediate(r);
      }
    } else if (error.rfind("Levels/Fuzz.json", 0) != 0 || error.find('\n') != std::string::npos) {
      std::fprintf(stderr, "not one line naming the file: %s\n", error.c_str());
      __builtin_trap();  // a bad file is one line naming it
    }
    count = world.ObjectCount();
  }
  if (after[0] != after[1]) __builtin_trap();
  return 0;
}
