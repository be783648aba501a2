/*
 * Draws everything from one shared engine with a fixed starting seed, so an extra draw anywhere
 * shifts all later results.
 */
#include "platform/core/Random.h"

namespace bf {

std::mt19937_64& Random::Engine() {
  static std::mt19937_64 engine(12345);
  return engine;
}

void Random::InitState(uint64_t seed) { Engine().seed(seed); }

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // Widened first, since the full int range spans 4294967295, too much for an int.
  const uint64_t n = static_cast<uint64_t>(static_cast<int64_t>(hi) - static_cast<int64_t>(lo));
  return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(UniformBelow(Engine(), n)));
}

float Random::Range(float lo, float hi) {
  if (hi < lo) std::swap(lo, hi);
  // Own mapping instead of uniform_real_distribution so results are identical across libstdc++ versions.
  const double u = static_cast<double>(Engine()() >> 11) * (1.0 / 9007199254740991.0);
  // u stays below 1, but rounding to float can still give hi.
  return static_cast<float>(lo + (hi - lo) * u);
}

float Random::Value() { return Range(0.0f, 1.0f); }

Vec3 Random::InsideUnitSphere() {
  for (;;) {
    Vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
    // Points outside the ball are redrawn, not scaled in, which keeps the density even; about 52%
    // pass.
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec2 Random::InsideUnitCircle() {
  for (;;) {
    Vec2 p(Range(-1.f, 1.f), Range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace bf
