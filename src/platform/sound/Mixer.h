#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sound/AudioSource.h"
#include "platform/sound/LowPassFilter.h"

namespace bf {

// Sums every playing source into interleaved stereo floats at 48 kHz, then applies the master
// volume and the listener's low-pass filter. One mutex guards all source and mixer state: the
// device callback holds it for one buffer, game-thread calls hold it for a field access.
class Mixer {
public:
    static constexpr int kSampleRate = AudioClip::kSampleRate;
    static constexpr int kChannels = 2;

    Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    AudioSourcePtr CreateSource();
    // Stops and drops the source now; handles held elsewhere stay valid but are no longer mixed.
    void DestroySource(const AudioSourcePtr& source);
    // Drops sources that nobody outside the mixer holds any more and that are not playing. Call from the game thread
    // (the devices do it in Advance) so clip memory is never freed inside the audio callback.
    void ReleaseUnused();
    std::size_t SourceCount() const;
    std::size_t PlayingCount() const;

    // Overwrites out with frames * 2 floats, clamped to [-1, 1].
    void Mix(float* out, int frames);
    // Plays frames on as Mix would (positions, loop wraps, clip ends, gain ramps) for output that
    // nobody hears: no sample is made, and the low-pass filter does not run.
    void Skip(int frames);

    void SetMasterVolume(float volume);  // clamped to [0, 1], ramped like source volumes
    float MasterVolume() const;

    // Low-pass on the listener output. <= 0 or >= 22000 Hz bypasses it.
    void SetLowPassCutoff(float hz);
    float LowPassCutoff() const;
    bool LowPassActive() const;

private:
    std::shared_ptr<std::mutex> lock_;
    std::vector<AudioSourcePtr> sources_;
    int nextId_ = 1;
    float masterVolume_ = 1.0f;
    float appliedMaster_ = 1.0f;
    LowPassFilter lowPass_;
};

}  // namespace bf
