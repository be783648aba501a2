/*
 * Opens the backend named in the options, puts a null device in its place if SDL fails, then
 * starts any requested capture on whichever device resulted.
 */
#include "platform/sound/AudioDevice.h"

#include "platform/sound/NullAudioDevice.h"
#include "platform/sound/SdlAudioDevice.h"
#include "platform/sound/SoundLog.h"

namespace bf {

std::unique_ptr<AudioDevice> OpenAudioDevice(Mixer& mixer, const AudioDeviceOptions& options) {
    std::unique_ptr<AudioDevice> device;
    if (options.backend == AudioBackend::Sdl) {
        device = SdlAudioDevice::Open(mixer, options.bufferFrames);
        if (!device) SoundLog("audio: falling back to the null device");
    }
    // A null device standing in for SDL ignores unheard and still makes samples.
    if (!device) device = std::make_unique<NullAudioDevice>(mixer, options.backend == AudioBackend::Null && options.unheard);
    if (!options.captureFile.empty() && !device->StartCapture(options.captureFile))
        SoundLog("audio: cannot write capture file " + options.captureFile);
    return device;
}

}  // namespace bf
