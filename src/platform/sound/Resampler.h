#pragma once

#include <vector>

namespace bf {

// Converts interleaved PCM between rates with cubic (Catmull-Rom) interpolation; good enough for
// game assets that are already near the mixer rate. The length in seconds is kept.
std::vector<float> Resample(const std::vector<float>& interleaved, int channels, int fromRate, int toRate);

}  // namespace bf
