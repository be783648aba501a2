/*
 * Holds interleaved PCM at one fixed rate, either passed in or made by a synth on first use. WAV
 * input is parsed, then goes through FromPcm, which resamples it if needed and builds the clip
 * with the eager constructor. A lazy clip has its frame count from the start, and Samples fills
 * the buffer later.
 */
#include "platform/sound/AudioClip.h"

#include <filesystem>
#include <stdexcept>

#include "platform/sound/Resampler.h"
#include "platform/sound/WavReader.h"

namespace bf {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), samples_(std::move(samples)) {
    if (channels_ != 1 && channels_ != 2) throw std::invalid_argument("AudioClip needs 1 or 2 channels");
    if (samples_.size() % static_cast<std::size_t>(channels_) != 0)
        throw std::invalid_argument("AudioClip sample count is not a whole number of frames");
    // One frame holds a value per channel: 96000 stereo samples are 48000 frames, which is one
    // second.
    frames_ = static_cast<std::int64_t>(samples_.size()) / channels_;
}

AudioClip::AudioClip(std::string name, int channels, std::int64_t frames, Synth synth)
    : name_(std::move(name)), channels_(channels), frames_(frames), synth_(std::move(synth)), lazy_(true) {
    if (channels_ != 1 && channels_ != 2) throw std::invalid_argument("AudioClip needs 1 or 2 channels");
    if (frames_ < 0 || !synth_) throw std::invalid_argument("AudioClip needs a length and a synth");
}

const std::vector<float>& AudioClip::Samples() const {
    if (lazy_) {
        // Threads that arrive while the synth runs wait here until the samples are complete.
        std::call_once(made_, [this] {
            samples_ = synth_();
            // Frees whatever the synth captured, since it has done its work.
            synth_ = nullptr;
            if (samples_.size() != static_cast<std::size_t>(frames_ * channels_))
                throw std::logic_error("AudioClip " + name_ + ": the synth made the wrong number of samples");
            // Pairs with the acquire load in Synthesised: a thread that reads true also sees the
            // finished samples.
            madeDone_.store(true, std::memory_order_release);
        });
    }
    return samples_;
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
    return FromPcm(std::filesystem::path(path).stem().string(), wav.channels, wav.sampleRate, std::move(wav.samples));
}

}  // namespace bf
