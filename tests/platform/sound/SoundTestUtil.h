#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace bf::soundtest {

// RMS of one channel of interleaved stereo, optionally skipping the first frames.
inline double Rms(const std::vector<float>& stereo, int channel, std::size_t skipFrames = 0) {
    double sum = 0.0;
    std::size_t n = 0;
    for (std::size_t i = skipFrames; 2 * i + 1 < stereo.size(); ++i, ++n) sum += double(stereo[2 * i + channel]) * stereo[2 * i + channel];
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

// Negative-to-non-negative transitions of one channel: one per cycle of a tone.
inline int RisingCrossings(const std::vector<float>& data, int stride, int channel) {
    int count = 0;
    for (std::size_t i = static_cast<std::size_t>(stride); i < data.size(); i += static_cast<std::size_t>(stride)) {
        if (data[i - static_cast<std::size_t>(stride) + static_cast<std::size_t>(channel)] < 0.0f &&
            data[i + static_cast<std::size_t>(channel)] >= 0.0f)
            ++count;
    }
    return count;
}

inline float MaxStep(const std::vector<float>& stereo, int channel, float previous) {
    float worst = 0.0f;
    for (std::size_t i = 0; 2 * i + 1 < stereo.size(); ++i) {
        const float v = stereo[2 * i + channel];
        worst = std::max(worst, std::abs(v - previous));
        previous = v;
    }
    return worst;
}

}  // namespace bf::soundtest
