#pragma once

#include <cstdint>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace bf {

// Immutable PCM (mono or stereo, interleaved floats) at the mixer rate. Shared between sources.
// A generated clip may make its samples on first use: its length is known up front, so a game
// that only asks how long a sound is (headless, where nothing is mixed) never pays for them.
class AudioClip {
public:
    static constexpr int kSampleRate = 48000;
    // Makes exactly frames * channels interleaved samples.
    using Synth = std::function<std::vector<float>()>;

    // samples are interleaved and already at kSampleRate.
    AudioClip(std::string name, int channels, std::vector<float> samples);
    // A clip of `frames` frames whose samples synth makes on the first call to Samples().
    AudioClip(std::string name, int channels, std::int64_t frames, Synth synth);

    // Resamples from sampleRate when it differs from the mixer rate.
    static std::shared_ptr<AudioClip> FromPcm(std::string name, int channels, int sampleRate, std::vector<float> samples);
    // Both throw WavError with a readable reason. The clip is named after the file stem.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
    static std::shared_ptr<AudioClip> DecodeWav(std::span<const std::uint8_t> bytes, std::string name);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    std::int64_t SampleCount() const { return frames_; }  // frames, not individual channel values
    double Length() const { return static_cast<double>(frames_) / kSampleRate; }
    // Thread-safe; a lazy clip makes its samples here the first time. Call it once on the game
    // thread before a device callback can reach the clip, so the callback never synthesises.
    const std::vector<float>& Samples() const;
    // False while a lazy clip has not made its samples yet.
    bool Synthesised() const { return !lazy_ || madeDone_.load(std::memory_order_acquire); }
    float Sample(std::int64_t frame, int channel) const {
        return Samples()[static_cast<std::size_t>(frame * channels_ + (channels_ == 2 ? channel : 0))];
    }

private:
    std::string name_;
    int channels_;
    std::int64_t frames_;
    mutable std::vector<float> samples_;
    mutable Synth synth_;
    mutable std::once_flag made_;
    mutable std::atomic<bool> madeDone_{false};
    bool lazy_ = false;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace bf
