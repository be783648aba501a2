#pragma once
#include <cmath>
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

// Draws made in our own code rather than by <random>'s distributions, whose mappings differ
// between standard libraries (libstdc++ on the desktop, libc++ in the browser build): the same
// seed gives the same run everywhere. They map the engine's numbers as GCC's libstdc++ does, so
// desktop runs and their recordings stay what they were. Engines of 32 or 64 bits.
template <class Engine>
constexpr uint64_t EngineSpan() {  // max - min: 2^32 - 1 or 2^64 - 1
  return static_cast<uint64_t>(Engine::max() - Engine::min());
}

// Uniform in [0, n) for 1 <= n <= 2^32 (32-bit engine) or 2^64 - 1: Lemire's multiply-and-reject.
template <class Engine>
uint64_t UniformBelow(Engine& e, uint64_t n) {
  static_assert(EngineSpan<Engine>() == UINT64_MAX || EngineSpan<Engine>() == UINT32_MAX, "a 32 or 64-bit engine");
  if (n == 0) return 0;
  if (n - 1 == EngineSpan<Engine>()) return static_cast<uint64_t>(e() - Engine::min());
  if constexpr (EngineSpan<Engine>() == UINT64_MAX) {
    unsigned __int128 product = static_cast<unsigned __int128>(static_cast<uint64_t>(e() - Engine::min())) * n;
    uint64_t low = static_cast<uint64_t>(product);
    if (low < n) {
      const uint64_t threshold = (0 - n) % n;
      while (low < threshold) {
        product = static_cast<unsigned __int128>(static_cast<uint64_t>(e() - Engine::min())) * n;
        low = static_cast<uint64_t>(product);
      }
    }
    return static_cast<uint64_t>(product >> 64);
  } else {
    const uint32_t n32 = static_cast<uint32_t>(n);
    uint64_t product = static_cast<uint64_t>(static_cast<uint32_t>(e() - Engine::min())) * n32;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < n32) {
      const uint32_t threshold = (0u - n32) % n32;
      while (low < threshold) {
        product = static_cast<uint64_t>(static_cast<uint32_t>(e() - Engine::min())) * n32;
        low = static_cast<uint32_t>(product);
      }
    }
    return product >> 32;
  }
}

// Uniform in [0, 1): one draw of a 64-bit engine (two of a 32-bit one) over 2^64, kept below 1.
template <class Engine>
double UniformUnit(Engine& e) {
  double sum = static_cast<double>(static_cast<uint64_t>(e() - Engine::min()));
  double scale = 18446744073709551616.0;  // 2^64
  if constexpr (EngineSpan<Engine>() == UINT32_MAX) {
    sum += static_cast<double>(static_cast<uint64_t>(e() - Engine::min())) * 4294967296.0;
  }
  const double u = sum / scale;
  return u >= 1.0 ? std::nextafter(1.0, 0.0) : u;
}

// Uniform float in [0, 1) from one draw of a 32-bit engine.
template <class Engine>
float UniformUnitFloat(Engine& e) {
  static_assert(EngineSpan<Engine>() == UINT32_MAX, "a 32-bit engine");
  const float u = static_cast<float>(static_cast<uint32_t>(e() - Engine::min())) / 4294967296.0f;
  return u >= 1.0f ? std::nextafter(1.0f, 0.0f) : u;
}

// Normal float (the polar method, the pair's second value dropped) from a 32-bit engine.
template <class Engine>
float NormalFloat(Engine& e, float mean, float stddev) {
  float x, y, r2;
  do {
    x = 2.0f * UniformUnitFloat(e) - 1.0f;
    y = 2.0f * UniformUnitFloat(e) - 1.0f;
    r2 = x * x + y * y;
  } while (r2 > 1.0f || r2 == 0.0f);
  const float mult = std::sqrt(-2.0f * std::log(r2) / r2);
  return y * mult * stddev + mean;
}

}  // namespace bf
