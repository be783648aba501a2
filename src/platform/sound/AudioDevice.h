#pragma once

#include <memory>
#include <string>

#include "platform/sound/Mixer.h"
#include "platform/sound/WavWriter.h"

namespace bf {

enum class AudioBackend { Sdl, Null };

struct AudioDeviceOptions {
    AudioBackend backend = AudioBackend::Sdl;
    std::string captureFile;  // when set, the mix is also written there as 16-bit stereo WAV
    int bufferFrames = 1024;  // SDL only
    // Null only: nobody listens (headless), so sources play on without their samples being made
    // or mixed, and generated clips are never synthesised. Capturing mixes regardless.
    bool unheard = false;
};

// Pulls audio from a mixer. The game calls Advance once per frame with the frame's duration:
// the null device mixes exactly that much, the SDL device only does housekeeping (its callback
// pulls in real time). The mixer must outlive the device.
class AudioDevice {
public:
    explicit AudioDevice(Mixer& mixer) : mixer_(mixer) {}
    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    virtual AudioBackend Backend() const = 0;
    virtual void Advance(double seconds) = 0;

    // Starts writing the mix to a WAV file; false when the file cannot be created.
    virtual bool StartCapture(const std::string& path) = 0;
    virtual void StopCapture() = 0;
    virtual bool IsCapturing() const = 0;
    // False while nothing the device plays is heard or written, so no sample needs making.
    virtual bool MakesSamples() const { return true; }

    Mixer& GetMixer() { return mixer_; }

protected:
    Mixer& mixer_;
};

// Opens the requested backend. An SDL device that cannot open is logged and replaced by a
// null device, so the game always gets something that advances playback.
std::unique_ptr<AudioDevice> OpenAudioDevice(Mixer& mixer, const AudioDeviceOptions& options = {});

}  // namespace bf
