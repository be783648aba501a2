/*
 * Draws from one generator with a fixed starting seed, so the sequence repeats from run to run
 * unless Seed changes it.
 */
#include "audio/AudioRandom.h"

#include <random>

namespace {
std::mt19937& Engine() {
  static std::mt19937 engine(12345u);
  return engine;
}
}  // namespace

int AudioRandom::Roll() { return std::uniform_int_distribution<int>(1, 99)(Engine()); }

// The list must not be empty: size() - 1 would wrap around and at() would throw, so callers check
// first.
const std::string& AudioRandom::Pick(const std::vector<std::string>& clips) {
  return clips.at(std::uniform_int_distribution<std::size_t>(0, clips.size() - 1)(Engine()));
}

void AudioRandom::Seed(unsigned seed) { Engine().seed(seed); }
