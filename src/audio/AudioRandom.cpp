/*
 * Draws chance rolls and clip picks from one shared generator, so each draw shifts the ones after
 * it.
 */
#include "audio/AudioRandom.h"

#include <random>

#include "platform/core/Random.h"

namespace {
std::mt19937& Engine() {
  static std::mt19937 engine(12345u);
  return engine;
}
}  // namespace

// The draw is 0 to 98 before the 1 is added, so in AudioBase::PlayAudio a chance of 100 beats
// every roll.
int AudioRandom::Roll() { return 1 + static_cast<int>(bf::UniformBelow(Engine(), 99)); }

const std::string& AudioRandom::Pick(const std::vector<std::string>& clips) {
  if (clips.empty()) return clips.at(0);  // throws, as before
  return clips[bf::UniformBelow(Engine(), clips.size())];
}

void AudioRandom::Seed(unsigned seed) { Engine().seed(seed); }
