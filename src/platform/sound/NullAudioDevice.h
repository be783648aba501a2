#pragma once

#include <cstdint>
#include <vector>

#include "platform/sound/AudioDevice.h"

namespace bf {

// Headless output: mixes as many frames as the game's clock advanced (carrying the fraction of a
// frame over), so playing state, loop wraps and clip ends follow game time exactly. Unheard (and
// not capturing), it only plays the sources on without making samples: the game sees the same
// playback, and LastMix stays empty.
class NullAudioDevice : public AudioDevice {
public:
    explicit NullAudioDevice(Mixer& mixer, bool unheard = false) : AudioDevice(mixer), unheard_(unheard) {}
    ~NullAudioDevice() override { StopCapture(); }

    AudioBackend Backend() const override { return AudioBackend::Null; }
    void Advance(double seconds) override;
    void AdvanceFrames(int frames);

    bool StartCapture(const std::string& path) override;
    void StopCapture() override;
    bool IsCapturing() const override { return writer_.IsOpen(); }
    bool MakesSamples() const override { return !unheard_ || IsCapturing(); }

    // The frames produced by the last Advance (the last second of a longer one), interleaved stereo.
    const std::vector<float>& LastMix() const { return lastMix_; }
    std::int64_t FramesMixed() const { return framesMixed_; }

private:
    bool unheard_;
    double carry_ = 0.0;
    std::int64_t framesMixed_ = 0;
    std::vector<float> lastMix_;
    WavWriter writer_;
};

}  // namespace bf
