/*
 * Builds clips at the mixer rate from raw samples, WAV bytes or a WAV file. The factories meet in
 * FromPcm, which resamples when the rate differs and leaves the layout checks to the constructor.
 */
#include "platform/sound/AudioClip.h"

#include <filesystem>
#include <stdexcept>

#include "platform/sound/Resampler.h"
#include "platform/sound/WavReader.h"

namespace bf {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), samples_(std::move(samples)) {
    // Checked first because the count is a divisor below, where 0 would be undefined.
    if (channels_ != 1 && channels_ != 2) throw std::invalid_argument("AudioClip needs 1 or 2 channels");
    if (samples_.size() % static_cast<std::size_t>(channels_) != 0)
        throw std::invalid_argument("AudioClip sample count is not a whole number of frames");
    // Set in the body because frames_ is declared before samples_, so an initializer would run
    // before the samples are moved in. 96000 stereo values give 48000 frames, one second.
    frames_ = static_cast<std::int64_t>(samples_.size()) / channels_;
}

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, int channels, int sampleRate, std::vector<float> samples) {
    if (sampleRate != kSampleRate) samples = Resample(samples, channels, sampleRate, kSampleRate);
    return std::make_shared<AudioClip>(std::move(name), channels, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::DecodeWav(std::span<const std::uint8_t> bytes, std::string name) {
    WavData wav = ParseWav(bytes);
    return FromPcm(std::move(name), wav.channels, wav.sampleRate, std::move(wav.samples));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    WavData wav = ReadWavFile(path);
    // A path such as "sounds/click.wav" names the clip "click".
    return FromPcm(std::filesystem::path(path).stem().string(), wav.channels, wav.sampleRate, std::move(wav.samples));
}

}  // namespace bf
