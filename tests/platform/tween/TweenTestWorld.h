#pragma once
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

namespace bf {

// A fresh world with its tween system; steps frames by hand.
struct TweenTestWorld : ::testing::Test {
  World world;
  TweenSystem& system = *world.GetOrAddSystem<TweenSystem>();

  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }
  Transform& NewTransform(const char* name = "o") { return world.CreateObject(name)->GetTransform(); }

  static Tween FloatTo(float& v, float end, float duration) {
    return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration);
  }
};

}  // namespace bf
