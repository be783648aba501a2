// Scene and template files come from disk: no input may crash the loader or leak objects.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneFile.h"
#include "platform/core/World.h"

namespace {
struct Probe : bf::Component {
  float speed = 0;
  int count = 0;
  std::string label;
  bf::Vec3 point{0};
  std::vector<int> list;
  bf::Ref<bf::SceneObject> target;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = [] {
    bf::Log::SetEnabled(false);
    bf::Log::SetEcho(false);
    bf::TypeRegistry::RegisterComponent<Probe>("Probe")
        .Field("speed", &Probe::speed)
        .Field("count", &Probe::count)
        .Field("label", &Probe::label)
        .Field("point", &Probe::point)
        .Field("list", &Probe::list)
        .Field("target", &Probe::target);
    return true;
  }();
  (void)once;
  bf::World world;
  std::vector<bf::SceneObject*> roots;
  std::string error;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const bool ok = bf::BuildObjectsFromText(world, text, "fuzz.json", &world.ActiveScene(), roots, error);
  if (!ok && world.ObjectCount() != 0) __builtin_trap();
  // A bad file is one line that names it.
  if (!ok && (error.rfind("fuzz.json: ", 0) != 0 || error.find('\n') != std::string::npos)) __builtin_trap();
  return 0;
}
