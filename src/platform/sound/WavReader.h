#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace bf {

// Thrown for any file we cannot decode; the message says what is wrong with it.
class WavError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decoded PCM at the file's own rate, interleaved, in [-1, 1].
struct WavData {
    int channels = 0;
    int sampleRate = 0;
    std::vector<float> samples;

    std::int64_t Frames() const { return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0; }
};

// Accepts RIFF/WAVE with 8-bit or 16-bit integer PCM or 32-bit float, mono or stereo,
// plain or WAVE_FORMAT_EXTENSIBLE headers. Unknown chunks are skipped.
WavData ParseWav(std::span<const std::uint8_t> bytes);
WavData ReadWavFile(const std::string& path);

}  // namespace bf
