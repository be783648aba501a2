#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sound/AudioDevice.h"

namespace bf {

// The default output device through SDL2. Use OpenAudioDevice, which falls back to the null
// device when this one cannot open.
class SdlAudioDevice : public AudioDevice {
public:
    // Returns nullptr (after logging why) when SDL audio or the device is unavailable.
    static std::unique_ptr<SdlAudioDevice> Open(Mixer& mixer, int bufferFrames);
    ~SdlAudioDevice() override;

    AudioBackend Backend() const override { return AudioBackend::Sdl; }
    // Flushes captured audio to disk and drops finished sources; playback itself runs on SDL's thread.
    void Advance(double seconds) override;

    bool StartCapture(const std::string& path) override;
    void StopCapture() override;
    bool IsCapturing() const override;

    // Called on SDL's audio thread.
    void Fill(float* out, int frames);

private:
    explicit SdlAudioDevice(Mixer& mixer) : AudioDevice(mixer) {}
    void FlushCapture();

    std::uint32_t device_ = 0;
    mutable std::mutex captureLock_;
    bool capturing_ = false;
    std::vector<float> pending_;  // filled by the callback, drained by Advance
    WavWriter writer_;
};

}  // namespace bf
