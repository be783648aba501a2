// Engine core costs: per-frame component dispatch and template instantiation.
#include <benchmark/benchmark.h>

#include "platform/core/World.h"

using namespace bf;

namespace {
struct Spinner : Component {
  float angle = 0.0f;
  void Update() override { angle += Time::DeltaTime(); }
  void LateUpdate() override { angle *= 0.999f; }
};
}  // namespace

// One frame (no physics step) over 10,000 components with Update and LateUpdate.
static void BM_ComponentDispatch10k(benchmark::State& state) {
  World world;
  world.time.fixedDeltaTime = 1e9f;  // keep physics out of the measurement
  for (int i = 0; i < 1000; ++i) {
    std::string name = "o";  // appended: GCC 12 misreads "o" + string&& at -O3 (-Wrestrict)
    name += std::to_string(i);
    SceneObject* o = world.CreateObject(name);
    for (int k = 0; k < 10; ++k) o->AddComponent<Spinner>();
  }
  world.Step(1.0 / 60.0);
  for (auto _ : state) world.Step(1.0 / 60.0);
  state.counters["components"] = 10000;
}
BENCHMARK(BM_ComponentDispatch10k)->Unit(benchmark::kMicrosecond);

// Instantiate and destroy a 30-object template (a figure-sized tree with a component each).
static void BM_TemplateInstantiate30(benchmark::State& state) {
  World world;
  SceneObject* proto = world.CreatePrototype("Figure");
  std::vector<SceneObject*> nodes{proto};
  for (int i = 1; i < 30; ++i) {
    SceneObject* parent = nodes[(i - 1) / 3];
    SceneObject* n = world.CreatePrototype("Bone" + std::to_string(i), parent);
    n->AddComponent<Spinner>();
    n->GetTransform().SetLocalPosition({0, 0.2f, 0});
    nodes.push_back(n);
  }
  for (auto _ : state) {
    SceneObject* copy = world.Instantiate(*proto);
    benchmark::DoNotOptimize(copy);
    world.DestroyImmediate(copy);
  }
}
BENCHMARK(BM_TemplateInstantiate30)->Unit(benchmark::kMicrosecond);
