/*
 * Reads the input at evenly spaced fractional positions and blends the four frames around each
 * one, separately per channel. Equal rates, empty input or non-positive arguments return the input
 * unchanged.
 */
#include "platform/sound/Resampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bf {

std::vector<float> Resample(const std::vector<float>& in, int channels, int fromRate, int toRate) {
    if (channels <= 0 || fromRate <= 0 || toRate <= 0 || fromRate == toRate || in.empty()) return in;
    const std::int64_t inFrames = static_cast<std::int64_t>(in.size()) / channels;
    const std::int64_t outFrames =
        std::max<std::int64_t>(1, static_cast<std::int64_t>(std::llround(static_cast<double>(inFrames) * toRate / fromRate)));
    const double step = static_cast<double>(fromRate) / toRate;
    // Neighbours beyond either end repeat the edge frame, so the first and last outputs need no
    // special case.
    auto at = [&](std::int64_t frame, int c) {
        frame = std::clamp<std::int64_t>(frame, 0, inFrames - 1);
        return in[static_cast<std::size_t>(frame * channels + c)];
    };
    std::vector<float> out(static_cast<std::size_t>(outFrames * channels));
    for (std::int64_t i = 0; i < outFrames; ++i) {
        // Computed from i instead of summed, so rounding does not build up. From 24000 to 48000
        // the step is 0.5: output 3 reads position 1.5, giving k = 1 and t = 0.5.
        const double src = static_cast<double>(i) * step;
        const std::int64_t k = static_cast<std::int64_t>(std::floor(src));
        const float t = static_cast<float>(src - static_cast<double>(k));
        for (int c = 0; c < channels; ++c) {
            const float p0 = at(k - 1, c), p1 = at(k, c), p2 = at(k + 1, c), p3 = at(k + 2, c);
            const float v = p1 + 0.5f * t * (p2 - p0 + t * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3 + t * (3.0f * (p1 - p2) + p3 - p0)));
            // The cubic can overshoot between loud samples.
            out[static_cast<std::size_t>(i * channels + c)] = std::clamp(v, -1.0f, 1.0f);
        }
    }
    return out;
}

}  // namespace bf
