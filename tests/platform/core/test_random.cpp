// The engine's own draws map an engine's numbers as libstdc++'s distributions do, so desktop runs
// recorded before keep their results, and the browser build (libc++) gives the same numbers.
#include <gtest/gtest.h>

#include <random>

#include "platform/core/Random.h"

namespace {

#if defined(__GLIBCXX__)
TEST(RandomDraws, MatchLibstdcxxDistributions) {
  // Ranges that hit the rejection paths (close to a power of two, one past it, huge) and the small
  // ones the game uses.
  const uint64_t ranges[] = {1, 2, 3, 7, 10, 99, 100, 1000, (1u << 31) + 1, 0xFFFFFFFFu, uint64_t(1) << 40,
                             (uint64_t(1) << 63) + 12345};
  for (uint64_t seed : {1u, 42u, 987654321u}) {
    std::mt19937_64 ours64(seed), theirs64(seed);
    std::mt19937 ours32(static_cast<unsigned>(seed)), theirs32(static_cast<unsigned>(seed));
    for (uint64_t n : ranges) {
      for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(bf::UniformBelow(ours64, n), std::uniform_int_distribution<uint64_t>(0, n - 1)(theirs64))
            << "64-bit engine, n " << n;
        if (n <= 0xFFFFFFFFu) {
          ASSERT_EQ(bf::UniformBelow(ours32, n), std::uniform_int_distribution<uint64_t>(0, n - 1)(theirs32))
              << "32-bit engine, n " << n;
        }
      }
    }
    for (int i = 0; i < 2000; ++i) {
      ASSERT_EQ(bf::UniformUnit(ours64), std::uniform_real_distribution<double>(0.0, 1.0)(theirs64));
      ASSERT_EQ(bf::UniformUnit(ours32), std::uniform_real_distribution<double>(0.0, 1.0)(theirs32));
      ASSERT_EQ(bf::NormalFloat(ours32, 0.5f, 2.0f), std::normal_distribution<float>(0.5f, 2.0f)(theirs32));
    }
  }
}
#endif

TEST(RandomDraws, StayInRangeAndCoverIt) {
  bf::Random::InitState(7);
  int seen[5] = {};
  for (int i = 0; i < 5000; ++i) {
    const int v = bf::Random::Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    ++seen[v + 2];
  }
  for (int c : seen) EXPECT_GT(c, 800) << "each of five values about a fifth of the time";
  EXPECT_EQ(bf::Random::Range(5, 5), 5) << "an empty range gives its start";
  EXPECT_EQ(bf::Random::Range(5, 2), 5);
  const int wide = bf::Random::Range(INT32_MIN, INT32_MAX);
  EXPECT_LT(wide, INT32_MAX);
  std::mt19937 e(3);
  for (int i = 0; i < 10000; ++i) {
    const double u = bf::UniformUnit(e);
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
}

}  // namespace
