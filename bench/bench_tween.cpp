/*
 * Times one TweenSystem::Tick of a 60 Hz frame while 600 endless tweens run. The world, its
 * objects and the tweens are built before the timed loop, so only Tick and the DoNotOptimize call
 * are measured.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

using namespace bf;

// 600 running tweens, as many as the game reserves: transform tweens (scale, local and world
// position, per-axis, rotation) and getter/setter float tweens, endless so every frame plays all.
static void BM_Tweens600(benchmark::State& state) {
  World world;
  TweenSystem& tweens = *world.GetOrAddSystem<TweenSystem>();
  tweens.SetCapacity(600, 600);
  std::vector<float> values(200, 0.0f);
  const Ease eases[] = {Ease::OutBack, Ease::InOutSine, Ease::OutQuad, Ease::OutBounce, Ease::Linear};
  int n = 0;
  for (int i = 0; i < 100; ++i) {
    SceneObject* parent = world.CreateObject("balloon");
    Transform& t = world.CreateObject("body", parent)->GetTransform();
    const float d = 0.5f + 0.01f * i;
    // Three calls per pass advance n, so pass 0 takes eases 0, 1, 2 and pass 1 takes 3, 4, 0; the
    // rotation stays linear.
    Tweens::ScaleTo(t, 1.2f, d).SetLoops(-1, LoopType::Yoyo).SetEase(eases[n++ % 5]);
    Tweens::LocalMoveTo(parent->GetTransform(), Vec3(i, 2, 0), d).SetLoops(-1, LoopType::Yoyo).SetEase(eases[n++ % 5]);
    Tweens::MoveTo(t, Vec3(0, i, 1), d).SetLoops(-1, LoopType::Restart).SetEase(eases[n++ % 5]);
    Tweens::LocalRotateTo(t, Vec3(0, 0, 360), d).SetLoops(-1, LoopType::Incremental).SetEase(Ease::Linear);
  }
  // The lambdas hold references into values, so the vector must not be resized while these tweens
  // run. They bring the count to 4 * 100 + 200 = 600.
  for (float& v : values)
    Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.7f).SetLoops(-1, LoopType::Yoyo).SetEase(eases[n++ % 5]);
  if (tweens.ActiveCount() != 600) state.SkipWithError("expected 600 tweens");
  for (auto _ : state) {
    tweens.Tick(1.0 / 60.0, 1.0 / 60.0);
    benchmark::DoNotOptimize(values.data());
  }
  state.counters["tweens"] = tweens.ActiveCount();
}
BENCHMARK(BM_Tweens600)->Unit(benchmark::kMicrosecond);
