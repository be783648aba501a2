/*
 * Plays the mixer through SDL, whose audio thread calls Fill whenever it needs a buffer. While
 * capturing, Fill also queues a copy of the mix in pending_, and the game thread writes that queue
 * to the WAV file from Advance. captureLock_ guards the queue and the capturing flag, but is not
 * held during file writes, so the callback does not wait for the disk.
 */
#include "platform/sound/SdlAudioDevice.h"

#include <SDL.h>

#include <string>

#include "platform/sound/QuietAlsa.h"
#include "platform/sound/SoundLog.h"

namespace bf {
namespace {

void Callback(void* user, Uint8* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(user);
    // A stereo frame is two floats, 8 bytes, so 8192 bytes make 1024 frames.
    device->Fill(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * Mixer::kChannels));
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(Mixer& mixer, int bufferFrames) {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SoundLog(std::string("audio: SDL audio init failed: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(mixer));
    SDL_AudioSpec want{};
    want.freq = Mixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kChannels;
    want.samples = static_cast<Uint16>(bufferFrames > 0 ? bufferFrames : 1024);
    want.callback = Callback;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants, so the mixer stays at 48 kHz.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        SoundLog(std::string("audio: cannot open the default output device: ") + SDL_GetError());
        // Balances the successful init above; each init of the subsystem needs its own quit.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->device_ = id;
    const char* driver = SDL_GetCurrentAudioDriver();
    SoundLog(std::string("audio: opened output on driver ") + (driver ? driver : "unknown"));
    // SDL opens devices paused, so the callback first runs after this call.
    SDL_PauseAudioDevice(id, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0) {
        // Closing comes before StopCapture, so no callback can still be using this object and the
        // last queued samples reach the file.
        SDL_CloseAudioDevice(device_);  // waits for a running callback
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    StopCapture();
}

void SdlAudioDevice::Fill(float* out, int frames) {
    mixer_.Mix(out, frames);
    std::lock_guard g(captureLock_);
    if (capturing_) pending_.insert(pending_.end(), out, out + static_cast<std::size_t>(frames) * Mixer::kChannels);
}

void SdlAudioDevice::Advance(double) {
    mixer_.ReleaseUnused();
    FlushCapture();
}

void SdlAudioDevice::FlushCapture() {
    std::vector<float> chunk;
    {
        std::lock_guard g(captureLock_);
        // The swap empties the queue in constant time, keeping the lock brief.
        chunk.swap(pending_);
    }
    if (!chunk.empty()) writer_.Write(chunk.data(), static_cast<int>(chunk.size() / Mixer::kChannels));
}

bool SdlAudioDevice::StartCapture(const std::string& path) {
    // Finishes an earlier capture first, so its queued samples go to its own file.
    StopCapture();
    if (!writer_.Open(path, Mixer::kSampleRate, Mixer::kChannels)) return false;
    std::lock_guard g(captureLock_);
    capturing_ = true;
    return true;
}

void SdlAudioDevice::StopCapture() {
    {
        std::lock_guard g(captureLock_);
        // Cleared before the flush, so that nothing is queued after the final write and carried
        // into a later capture.
        capturing_ = false;
    }
    FlushCapture();
    writer_.Close();
}

bool SdlAudioDevice::IsCapturing() const {
    std::lock_guard g(captureLock_);
    return capturing_;
}

}  // namespace bf
