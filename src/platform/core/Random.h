#pragma once
#include <cstdint>
#include <random>

#include "platform/core/Math.h"

namespace bf {

// The engine's one seedable random generator. Game code draws every random number from here so
// that a seed reproduces a run.
class Random {
 public:
  static void InitState(uint64_t seed);
  // Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Uniform float in [min, max].
  static float Range(float min, float max);
  // Uniform float in [0, 1].
  static float Value();
  static Vec3 InsideUnitSphere();
  static Vec2 InsideUnitCircle();
  static std::mt19937_64& Engine();
};

}  // namespace bf
