#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace bf {

// Immutable PCM (mono or stereo, interleaved floats) at the mixer rate. Shared between sources.
class AudioClip {
public:
    static constexpr int kSampleRate = 48000;

    // samples are interleaved and already at kSampleRate.
    AudioClip(std::string name, int channels, std::vector<float> samples);

    // Resamples from sampleRate when it differs from the mixer rate.
    static std::shared_ptr<AudioClip> FromPcm(std::string name, int channels, int sampleRate, std::vector<float> samples);
    // Both throw WavError with a readable reason. The clip is named after the file stem.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
    static std::shared_ptr<AudioClip> DecodeWav(std::span<const std::uint8_t> bytes, std::string name);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    std::int64_t SampleCount() const { return frames_; }  // frames, not individual channel values
    double Length() const { return static_cast<double>(frames_) / kSampleRate; }
    const std::vector<float>& Samples() const { return samples_; }
    float Sample(std::int64_t frame, int channel) const {
        return samples_[static_cast<std::size_t>(frame * channels_ + (channels_ == 2 ? channel : 0))];
    }

private:
    std::string name_;
    int channels_;
    std::int64_t frames_;
    std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace bf
