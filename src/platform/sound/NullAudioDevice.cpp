#include "platform/sound/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace bf {

void NullAudioDevice::Advance(double seconds) {
    if (!(seconds > 0.0)) {
        lastMix_.clear();
        return;
    }
    const double exact = carry_ + seconds * Mixer::kSampleRate;
    // The epsilon absorbs rounding in steps like 1/60 s so they come out as exactly 800 frames.
    const double whole = std::floor(exact + 1e-6);
    carry_ = exact - whole;
    if (carry_ < 0.0) carry_ = 0.0;
    // A long frame (a stalled machine, a suspend in a replayed recording) is mixed a second at a
    // time: its buffer stays small and its frame count never overflows.
    double left = whole;
    do {
        const int frames = static_cast<int>(std::min(left, static_cast<double>(Mixer::kSampleRate)));
        AdvanceFrames(frames);
        left -= frames;
    } while (left > 0.0);
}

void NullAudioDevice::AdvanceFrames(int frames) {
    mixer_.ReleaseUnused();
    if (!MakesSamples()) {
        lastMix_.clear();
        if (frames <= 0) return;
        mixer_.Skip(frames);
        framesMixed_ += frames;
        return;
    }
    lastMix_.assign(static_cast<std::size_t>(std::max(frames, 0)) * Mixer::kChannels, 0.0f);
    if (frames <= 0) return;
    mixer_.Mix(lastMix_.data(), frames);
    framesMixed_ += frames;
    writer_.Write(lastMix_.data(), frames);
}

bool NullAudioDevice::StartCapture(const std::string& path) {
    return writer_.Open(path, Mixer::kSampleRate, Mixer::kChannels);
}

void NullAudioDevice::StopCapture() { writer_.Close(); }

}  // namespace bf
